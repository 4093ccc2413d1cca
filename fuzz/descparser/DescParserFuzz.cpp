// Font descriptors over arbitrary input: the bytes are written as a
// descriptor beside a small white glyph sheet "sheet.png", read into an
// ImageFont, which then measures and draws a text at two point sizes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/app/VeskAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"

namespace
{
// Errors are counted, not shown: a box per input would drown the run.
class QuietApp : public Vesk::VeskAppBase
{
public:
    int mErrors = 0;
    void ShowError(const std::string&) override { ++mErrors; }
};

QuietApp* App()
{
    static QuietApp* app = new QuietApp();
    return app;
}

const std::string& Folder()
{
    static const std::string folder = [] {
        const char* base = getenv("TMPDIR");
        std::string made = std::string(base != nullptr ? base : "/tmp") + "/quobble-descfuzz-" +
                           std::to_string(getpid());
        mkdir(made.c_str(), 0700);
        ImageLib::Image sheet(64, 16);
        for (int i = 0; i < 64 * 16; ++i)
            sheet.mBits[i] = 0xFFFFFFFF;
        ImageLib::SavePNG(made + "/sheet.png", &sheet);
        static std::string sFolder = made;
        std::atexit([] {
            unlink((sFolder + "/sheet.png").c_str());
            rmdir(sFolder.c_str());
        });
        return made;
    }();
    return folder;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    std::string path = Folder() + "/font.txt";
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    fwrite(theData, 1, theSize, file);
    fclose(file);

    Vesk::ImageFont font(App(), path);
    std::string text = "AVa b" + std::string(reinterpret_cast<const char*>(theData), theSize < 8 ? theSize : 8);
    font.TextWidth(text);
    font.GetDefine("A");
    Vesk::MemoryImage canvas;
    canvas.CreateEmpty(32, 32);
    Vesk::Graphics g(&canvas);
    font.DrawText(&g, 2, 20, text, Vesk::Color(255, 255, 255), Vesk::Rect(0, 0, 32, 32));
    font.SetPointSize(theSize > 0 ? theData[0] % 64 : 9);
    font.AddTag("bold");
    int width = 0;
    font.DrawTextCore(&g, 2, 20, text, Vesk::Color(200, 100, 50, 128), Vesk::Rect(), nullptr, &width);
    unlink(path.c_str());
    return 0;
}
