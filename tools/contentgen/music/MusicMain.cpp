// contentgen-music: writes the game's music tracks as Ogg Vorbis below
// <program folder>/sounds, where the music library opens them by name. A
// program of its own: the Vorbis encoder must not share a process with the
// game code's integer Vorbis decoder, whose symbols clash with it.
#include "tools/contentgen/FileWriter.h"
#include "tools/contentgen/music/MusicComposer.h"

#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "--out")
    {
        std::fprintf(stderr, "usage: contentgen-music --out <program folder>\n");
        return 2;
    }
    const std::string folder = argv[2];
    const std::vector<TrackSpec>& tracks = MusicComposer::Tracks();
    std::vector<std::string> encoded(tracks.size());
    std::vector<std::string> errors(tracks.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < tracks.size(); ++i)
        threads.emplace_back([&, i] {
            try
            {
                const int rate = 22050;
                encoded[i] = MusicComposer::EncodeOgg(MusicComposer::Compose(tracks[i], rate), rate,
                                                      static_cast<int>(i) + 1);
            }
            catch (const std::exception& e)
            {
                errors[i] = e.what();
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        std::string error = errors[i];
        if (error.empty())
            WriteFileAtomically(folder + "/" + tracks[i].mFile, encoded[i], error);
        if (!error.empty())
        {
            std::fprintf(stderr, "contentgen-music: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
