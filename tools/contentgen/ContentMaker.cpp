#include "tools/contentgen/ContentMaker.h"

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/DataPictures.h"
#include "tools/contentgen/FontSheet.h"
#include "tools/contentgen/PictureCatalog.h"
#include "tools/contentgen/SoundSynth.h"

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// Runs the jobs on a few threads; the first failure is kept.
bool RunJobs(const std::vector<std::function<void()>>& theJobs, std::string& theError)
{
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::string error;
    auto worker = [&] {
        for (size_t i; (i = next++) < theJobs.size();)
        {
            try
            {
                theJobs[i]();
            }
            catch (const std::exception& e)
            {
                std::lock_guard<std::mutex> hold(lock);
                if (error.empty())
                    error = e.what();
            }
        }
    };
    unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();
    theError = error;
    return error.empty();
}
} // namespace

bool ContentMaker::MakeAll(ContentSet& content, std::string& theError)
{
    // The shared face first, so that a missing font is one clear error.
    try
    {
        Canvas::Face();
    }
    catch (const std::exception& e)
    {
        theError = e.what();
        return false;
    }
    std::vector<std::function<void()>> jobs;
    static const std::vector<PictureSpec> pictures = PictureCatalog::All();
    for (const PictureSpec& spec : pictures)
        jobs.push_back([&content, &spec] { content.Add(spec.mName + ".png", PictureCatalog::Draw(spec)->Png()); });

    jobs.push_back([&content] {
        for (const DataPicture& picture : DataPictures::All())
            content.Add(picture.mName + ".png", Canvas::EncodePng(picture.mWidth, picture.mHeight, picture.mPixels));
    });
    jobs.push_back([&content] {
        for (const FontSpec& font : FontSheetMaker::Fonts())
        {
            const std::string stem = font.mStem;
            FontSheet sheet = FontSheetMaker::Make(font);
            content.Add(std::string("fonts/") + stem + ".txt", sheet.mDescriptor);
            content.Add(std::string("fonts/") + stem + ".png", Canvas::EncodePng(sheet.mWidth, sheet.mHeight, sheet.mPixels));
        }
    });
    for (const SoundSpec& sound : SoundSynth::Sounds())
        jobs.push_back([&content, &sound] { content.Add("sounds/" + sound.mFile + ".wav", SoundSynth::MakeWav(sound.mId)); });
    jobs.push_back([&content] { content.Add("properties/resources.xml", SoundSynth::Manifest()); });
    return RunJobs(jobs, theError);
}
