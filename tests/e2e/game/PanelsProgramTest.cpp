// The real program on the sample content with a new profile in
// profiles.dat: Play and the map's Play start level 0 behind the story intro; a
// press inside the intro's first 100 frames is ignored, a later one skips
// it; the first hint shows and a scripted shot, then its landed fill, move
// it on. Followed through the state log; frames of the intro and the hint
// are captured and checked by colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/game/HeldScript.h"

namespace
{
// One state-log line's fields by name.
std::vector<std::map<std::string, std::string>> Lines(const std::string& theLog)
{
    std::vector<std::map<std::string, std::string>> lines;
    std::istringstream in(theLog);
    std::string text;
    while (std::getline(in, text))
    {
        std::map<std::string, std::string> fields;
        std::istringstream words(text);
        std::string word;
        while (words >> word)
        {
            size_t eq = word.find('=');
            if (eq != std::string::npos)
                fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        lines.push_back(fields);
    }
    return lines;
}

void Put(std::string& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = (char)(((uint32_t)value >> (8 * i)) & 0xFF);
}

// Eight profile records: one new profile "Kiki", current and in use.
std::string NewProfileFile()
{
    std::string file;
    for (int i = 0; i < 8; ++i)
    {
        std::string record(144, '\0');
        if (i == 0)
        {
            record.replace(0, 4, "Kiki");
            Put(record, 32, 1);
            Put(record, 36, 1);
        }
        for (int k = 0; k < 3; ++k)
            Put(record, 44 + 4 * k, -1);
        Put(record, 60, 6);
        Put(record, 64, 2);
        file += record;
    }
    return file;
}

// Pixels of the picture near a colour.
int Near(const GameProgram::Picture& thePicture, int r, int g, int b)
{
    int count = 0;
    for (int y = 0; y < thePicture.mHeight; ++y)
        for (int x = 0; x < thePicture.mWidth; ++x)
        {
            int pr, pg, pb;
            thePicture.At(x, y, pr, pg, pb);
            count += std::abs(pr - r) < 24 && std::abs(pg - g) < 24 && std::abs(pb - b) < 24 ? 1 : 0;
        }
    return count;
}
} // namespace

TEST(PanelsProgram, NewProfileIntroSkippedThenTheHintMovesOn)
{
    if (GameProgram::ScriptedRunsSkipped())
        GTEST_SKIP() << "scripted runs of the program are left out (QUOBBLE_SKIP_SCRIPTED_RUNS)";
    std::string root = GameProgram::MakeRoot("quobble-panels");
    std::string userdata = root + "/data/Kelvex Entertainment Inc/Quobble/userdata";
    std::filesystem::create_directories(userdata);
    std::ofstream(userdata + "/profiles.dat", std::ios::binary) << NewProfileFile();
    {
        // Through the real menu: Play, then Play on the section map; a
        // press 30 frames into the intro, one 900 frames in; then the mouse
        // over lattice point (10, 15) and a shot.
        GameProgram::HeldScript s(root);
        ASSERT_TRUE(s.Start({}, {"QUOBBLE_CAPTURE=" + root + "/captures"}, "state.log"));
        ASSERT_TRUE(s.WaitFor([](const GameProgram::StateLine& l) {
            return l.Int("widget") == 3 && l.Text("screen") == "doors:0";
        }, 100, 60000));
        s.Step(2500);
        s.Step(3000, {{0, "move 374 188"}, {100, "click left 374 188"}});
        s.Step(100, {{0, "move 358 268"}, {100, "click left 358 268"}});
        ASSERT_TRUE(s.WaitFor([](const GameProgram::StateLine& l) { return l.Has("level"); }, 10, 10000));
        s.Step(1300, {{300, "down left 300 300"}, {350, "up left 300 300"}});
        s.Step(8000, {{7700, "down left 300 300"}, {7750, "up left 300 300"}, {7200, "capture intro"}});
        std::vector<std::pair<int, std::string>> aim;
        for (int t = 6700; t <= 7700; t += 100)
            aim.push_back({t, "move 159 251"});
        aim.push_back({7200, "capture hint"});
        aim.push_back({7800, "down left 159 251"});
        aim.push_back({7850, "up left 159 251"});
        s.Step(14000, aim);
        std::string output;
        ASSERT_EQ(s.End("0 close\n", output), 0) << output;
    }
    auto lines = Lines(GameProgram::ReadFile(root + "/state.log"));
    int levelStart = -1, skipped = -1, played = -1, shot = -1, filled = -1;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        auto& l = lines[i];
        if (!l.count("level"))
            continue;
        if (levelStart < 0)
            levelStart = (int)i;
        if (skipped < 0 && l["intro"] == "3")
            skipped = (int)i;
        if (played < 0 && l["level"] == "2" && l["hint"] == "1")
            played = (int)i;
        if (played >= 0 && shot < 0 && l["hint"] == "0")
            shot = (int)i;
        if (shot >= 0 && filled < 0 && l["hint"] == "2")
            filled = (int)i;
    }
    ASSERT_GE(levelStart, 0) << "the menu's clicks started no level";
    EXPECT_EQ(lines[levelStart]["intro"], "0");
    // The early press did nothing: the skip came with the second one.
    EXPECT_GT(skipped - levelStart, 800);
    EXPECT_LT(skipped - levelStart, 1000);
    EXPECT_GT(played, skipped);
    EXPECT_GT(shot, played) << "the shot moved the hint on";
    EXPECT_GT(filled, shot) << "the landed fill moved it on again";

    GameProgram::Picture intro, hint;
    ASSERT_TRUE(intro.Read(root + "/captures/capture-intro.png"));
    ASSERT_TRUE(hint.Read(root + "/captures/capture-hint.png"));
    EXPECT_GT(Near(intro, 178, 122, 64), 300) << "the banana cart";
    EXPECT_GT(Near(hint, 255, 248, 225), 2000) << "the hint bubble";
    GameProgram::RemoveRoot(root);
}
