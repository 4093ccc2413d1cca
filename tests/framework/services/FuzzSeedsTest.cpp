// The fuzz targets' checked-in seeds are made here, by the same writers the
// tests use, so they stay valid inputs as the formats evolve. A mismatch
// fails; QUOBBLE_UPDATE_SEEDS=1 writes them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/pak/PakWriter.h"

namespace
{
struct Seed
{
    std::string mTarget;
    std::string mName;
    std::string mBytes;
};

std::string Utf16le(const std::string& theAscii)
{
    std::string out;
    for (char c : theAscii)
        out += std::string(1, c) + '\0';
    return out;
}

std::vector<Seed> Seeds()
{
    std::vector<Seed> seeds;

    PakWriter twoFiles;
    twoFiles.AddFile("images\\logo.png", std::string("\x89PNG\r\n\x1a\n", 8), {0x12345678, 0x01D00000});
    twoFiles.AddFile("a.txt", "hello\r\nworld\n");
    seeds.push_back({"pak", "two-files.pak", twoFiles.Archive()});
    PakWriter duplicate;
    duplicate.AddFile("a.txt", "first");
    duplicate.AddFile("A.TXT", "second");
    seeds.push_back({"pak", "duplicate.pak", duplicate.Archive()});
    seeds.push_back({"pak", "empty-directory.pak", PakWriter().Archive()});
    std::string cut = twoFiles.Archive();
    seeds.push_back({"pak", "cut.pak", cut.substr(0, cut.size() - 5)});

    // The XML target reads byte 0 as the way in: 0 a file, 1 a 16-bit text.
    const std::string document =
        "<?xml version=\"1.0\"?>\n<!-- sample -->\n<Properties>\n"
        "  <String id=\"TITLE\">Hello &amp; welcome</String>\n"
        "  <Boolean id=\"Windowed\"> yes </Boolean>\n"
        "  <img src=a.png/>\n  <a x=\"1\" y=2 z>text \"quoted <b>\" here</a>\n"
        "</Properties>\n";
    seeds.push_back({"xml", "file.xml", std::string(1, '\0') + document});
    seeds.push_back({"xml", "file-bom.xml", std::string(1, '\0') + "\xEF\xBB\xBF" + document});
    seeds.push_back({"xml", "file-utf16.xml", std::string(1, '\0') + "\xFF\xFE" + Utf16le(document)});
    seeds.push_back({"xml", "text.xml", std::string(1, '\1') + Utf16le(document)});

    seeds.push_back({"properties", "every-kind.xml",
                     "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Properties>\n"
                     "  <String id=\"TITLE\">Hello &amp; welcome</String>\n"
                     "  <String id=\"split\">a<!-- x -->b</String>\n"
                     "  <Boolean id=\"Windowed\"> on </Boolean>\n"
                     "  <Integer id=\"n\">0x10</Integer>\n  <Double id=\"d\">-2.5</Double>\n"
                     "  <StringArray id=\"list\"><String>one</String><String>two</String></StringArray>\n"
                     "</Properties>\n"});
    seeds.push_back({"properties", "bad-boolean.xml", "<Properties><Boolean id=\"a\">maybe</Boolean></Properties>"});
    seeds.push_back({"properties", "cut-utf8.xml", "<Properties><String id=\"a\">x</Str\xFFing></Properties>"});
    return seeds;
}
}

TEST(FuzzSeeds, MatchTheWriters)
{
    bool update = std::getenv("QUOBBLE_UPDATE_SEEDS") != nullptr;
    for (const Seed& seed : Seeds())
    {
        std::filesystem::path path =
            std::filesystem::path(QUOBBLE_SOURCE_DIR) / "fuzz" / seed.mTarget / "seeds" / seed.mName;
        if (update)
        {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << seed.mBytes;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, seed.mBytes) << path;
    }
}
