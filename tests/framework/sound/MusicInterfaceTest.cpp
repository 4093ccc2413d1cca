// The BASS music back end against a recording stand-in of the library,
// registered as the built-in "bass.dll" of each generation.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "framework/sound/BassMusicInterface.h"
#include "win32/HostModules.h"

using Vesk::BassMusicInterface;

namespace
{
std::vector<std::string> gCalls;
DWORD gNextHandle = 100;

void Log(const char* theFormat, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* theFormat, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, theFormat);
    std::vsnprintf(text, sizeof(text), theFormat, arguments);
    va_end(arguments);
    gCalls.push_back(text);
}

BOOL FakeInit(int theDevice, DWORD theRate, DWORD, HWND, const GUID*)
{
    Log("Init(%d,%u)", theDevice, theRate);
    return 1;
}
BOOL FakeInitOld(int theDevice, DWORD theRate, DWORD, HWND)
{
    Log("InitOld(%d,%u)", theDevice, theRate);
    return 1;
}
DWORD FakeMusicLoad(BOOL, const void*, DWORD, DWORD, DWORD theFlags, DWORD)
{
    Log("MusicLoad(%u)", theFlags);
    return gNextHandle++;
}
DWORD FakeMusicLoadOld(BOOL, const void*, DWORD, DWORD, DWORD theFlags)
{
    Log("MusicLoadOld(%u)", theFlags);
    return gNextHandle++;
}
DWORD FakeStreamCreateFile(BOOL, const void* theFile, uint64_t, uint64_t, DWORD)
{
    std::string name = static_cast<const char*>(theFile);
    if (name.find("missing") != std::string::npos)
        return 0;
    Log("StreamCreateFile(%s)", name.c_str());
    return gNextHandle++;
}
DWORD FakeSetConfig(DWORD theOption, DWORD theValue)
{
    Log("SetConfig(%u,%u)", theOption, theValue);
    return theValue;
}
BOOL FakeSetGlobalVolumes(int theMusic, int theSamples, int theStreams)
{
    Log("SetGlobalVolumes(%d,%d,%d)", theMusic, theSamples, theStreams);
    return 1;
}
BOOL FakeChannelSetAttributes(DWORD theChannel, int theRate, int theVolume, int thePan)
{
    Log("SetAttributes(%u,%d,%d,%d)", theChannel, theRate, theVolume, thePan);
    return 1;
}
BOOL FakeChannelStop(DWORD theChannel)
{
    Log("Stop(%u)", theChannel);
    return 1;
}
BOOL FakeChannelPlay(DWORD theChannel, BOOL theRestart)
{
    Log("Play(%u,%d)", theChannel, theRestart);
    return 1;
}
BOOL FakeChannelSetPosition(DWORD theChannel, uint64_t thePosition)
{
    Log("SetPosition(%u,%llx)", theChannel, static_cast<unsigned long long>(thePosition));
    return 1;
}
BOOL FakeChannelSetFlags(DWORD theChannel, DWORD theFlags)
{
    Log("SetFlags(%u,%u)", theChannel, theFlags);
    return 1;
}
void FakeStreamFree(DWORD theChannel) { Log("StreamFree(%u)", theChannel); }
BOOL FakeMusicFree(DWORD theChannel)
{
    Log("MusicFree(%u)", theChannel);
    return 1;
}
INT_PTR FakeOther() { return 0; }

using Win32Host::AsExport;
const char* const kOtherNames[] = {
    "BASS_Free", "BASS_Stop", "BASS_Start", "BASS_GetVolume", "BASS_GetInfo", "BASS_GetVersion",
    "BASS_ChannelPause", "BASS_ChannelGetAttributes", "BASS_ChannelGetPosition", "BASS_ChannelIsActive",
    "BASS_ChannelSlideAttributes", "BASS_ChannelIsSliding", "BASS_ChannelGetLevel", "BASS_ChannelSetSync",
    "BASS_ChannelRemoveSync", "BASS_ChannelGetData", "BASS_FXSetParameters", "BASS_FXGetParameters",
    "BASS_ChannelSetFX", "BASS_ChannelRemoveFX", "BASS_MusicGetAttribute", "BASS_MusicSetAttribute",
    "BASS_MusicGetOrders", "BASS_MusicGetOrderPosition", "BASS_SampleLoad", "BASS_SampleFree",
    "BASS_SampleSetInfo", "BASS_SampleGetInfo", "BASS_SampleGetChannel", "BASS_SampleStop", "BASS_ErrorGetCode"};

// The exports of a library generation, less one name when theMissing is set.
std::vector<Win32Host::ModuleExport> FakeExports(bool theConfigApi, const char* theMissing = nullptr)
{
    std::vector<Win32Host::ModuleExport> exports = {
        {"BASS_StreamCreateFile", AsExport(&FakeStreamCreateFile)},
        {"BASS_ChannelSetAttributes", AsExport(&FakeChannelSetAttributes)},
        {"BASS_ChannelStop", AsExport(&FakeChannelStop)},
        {"BASS_ChannelPlay", AsExport(&FakeChannelPlay)},
        {"BASS_ChannelSetPosition", AsExport(&FakeChannelSetPosition)},
        {"BASS_ChannelSetFlags", AsExport(&FakeChannelSetFlags)},
        {"BASS_StreamFree", AsExport(&FakeStreamFree)},
        {"BASS_MusicFree", AsExport(&FakeMusicFree)},
        {"BASS_SetGlobalVolumes", AsExport(&FakeSetGlobalVolumes)},
    };
    if (theConfigApi)
    {
        exports.push_back({"BASS_Init", AsExport(&FakeInit)});
        exports.push_back({"BASS_MusicLoad", AsExport(&FakeMusicLoad)});
        exports.push_back({"BASS_SetConfig", AsExport(&FakeSetConfig)});
    }
    else
    {
        exports.push_back({"BASS_Init", AsExport(&FakeInitOld)});
        exports.push_back({"BASS_MusicLoad", AsExport(&FakeMusicLoadOld)});
    }
    for (const char* name : kOtherNames)
        exports.push_back({name, AsExport(&FakeOther)});
    if (theMissing != nullptr)
    {
        for (auto it = exports.begin(); it != exports.end(); ++it)
            if (std::string(it->mName) == theMissing)
            {
                exports.erase(it);
                break;
            }
    }
    return exports;
}

class BassMusicTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        mExports = FakeExports(GetParam());
        Win32Host::RegisterBuiltinModule("bass.dll", mExports.data(), mExports.size());
        mFolder = SoundFixtures::ScratchFolder(std::string("bass") + (GetParam() ? "New" : "Old"));
        SoundFixtures::WriteFile(mFolder + "tune.mod", {1, 2, 3});
        mMusic = std::make_unique<BassMusicInterface>(SoundFixtures::FakeWindow());
        gCalls.clear();
    }
    void TearDown() override { mMusic.reset(); }

    // Loads a stream under theId and returns its channel handle.
    DWORD LoadStream(int theId)
    {
        DWORD handle = gNextHandle;
        EXPECT_TRUE(mMusic->LoadSong(theId, mFolder + "tune.ogg"));
        gCalls.clear();
        return handle;
    }
    std::string Volume(DWORD theChannel, int theVolume)
    {
        return "SetAttributes(" + std::to_string(theChannel) + ",-1," + std::to_string(theVolume) + ",-101)";
    }

    std::vector<Win32Host::ModuleExport> mExports;
    std::string mFolder;
    std::unique_ptr<BassMusicInterface> mMusic;
};

TEST_P(BassMusicTest, InitialisesTheGeneration)
{
    mMusic.reset();
    gCalls.clear();
    mMusic = std::make_unique<BassMusicInterface>(SoundFixtures::FakeWindow());
    std::vector<std::string> expected =
        GetParam() ? std::vector<std::string>{"Init(1,44100)", "SetConfig(0,2000)"} : std::vector<std::string>{"InitOld(-1,44100)"};
    EXPECT_EQ(gCalls, expected);
}

TEST_P(BassMusicTest, ExtensionChoosesStreamOrModule)
{
    struct Case
    {
        std::string mName;
        bool mLoads;
        bool mStream;
    } cases[] = {
        {mFolder + "tune.OGG", true, true},  {mFolder + "tune.mp3", true, true},
        {mFolder + "tune.mod", true, false}, {mFolder + "missing.ogg", false, true},
        {mFolder + "tune.og", false, false}, {mFolder + "tune", false, false},
    };
    int id = 0;
    for (const Case& c : cases)
    {
        gCalls.clear();
        EXPECT_EQ(mMusic->LoadSong(id, c.mName), c.mLoads) << c.mName;
        bool stream = !gCalls.empty() && gCalls[0].rfind("StreamCreateFile", 0) == 0;
        if (c.mLoads)
        {
            EXPECT_EQ(stream, c.mStream) << c.mName;
        }
        EXPECT_EQ(mMusic->mSongs.count(id), c.mLoads ? 1u : 0u) << c.mName;
        ++id;
    }
    // module music loads with loop and, in the newer generation, ramping
    gCalls.clear();
    mMusic->LoadSong(50, mFolder + "tune.mod");
    EXPECT_EQ(gCalls[0], GetParam() ? "MusicLoad(516)" : "MusicLoadOld(4)");
}

TEST_P(BassMusicTest, TakenIdKeepsTheFirstSongAndFreesTheNewChannel)
{
    DWORD first = LoadStream(1);
    DWORD second = gNextHandle;
    EXPECT_TRUE(mMusic->LoadSong(1, mFolder + "other.wav"));
    EXPECT_EQ(mMusic->mSongs[1].mStreamHandle, first);
    EXPECT_EQ(gCalls.back(), "StreamFree(" + std::to_string(second) + ")");
}

TEST_P(BassMusicTest, FadesStepByTheSpeed)
{
    DWORD channel = LoadStream(1);
    mMusic->FadeInSong(1, 0, 0.25, false);
    double expectedIn[] = {0.25, 0.5, 0.75, 1.0, 1.0};
    for (int step = 0; step < 5; ++step)
    {
        mMusic->StepFades();
        EXPECT_DOUBLE_EQ(mMusic->mSongs[1].mVolume, expectedIn[step]) << step;
        EXPECT_EQ(mMusic->mSongs[1].mFadeSpeed != 0, step < 4) << "the fade ends on the 5th step";
    }
    EXPECT_EQ(gCalls.back(), Volume(channel, 100));

    mMusic->FadeOutSong(1, true, 0.25);
    for (int step = 0; step < 4; ++step)
        mMusic->StepFades();
    EXPECT_DOUBLE_EQ(mMusic->mSongs[1].mVolume, 0.0);
    EXPECT_NE(gCalls.back(), "Stop(" + std::to_string(channel) + ")") << "exactly 0 keeps the fade running";
    mMusic->StepFades();
    EXPECT_EQ(gCalls[gCalls.size() - 2], "Stop(" + std::to_string(channel) + ")");
    EXPECT_EQ(mMusic->mSongs[1].mFadeSpeed, 0);

    // at volume 0 no fade starts, but the stop flag is recorded
    mMusic->mSongs[1].mStopWhenFaded = false;
    mMusic->FadeOutSong(1, true, 0.5);
    EXPECT_EQ(mMusic->mSongs[1].mFadeSpeed, 0);
    EXPECT_TRUE(mMusic->mSongs[1].mStopWhenFaded);
}

TEST_P(BassMusicTest, CapSongLevel)
{
    DWORD channel = LoadStream(1);
    mMusic->SetSongLevel(1, 0.8);
    mMusic->CapSongLevel(1, 0.5);
    EXPECT_EQ(mMusic->mSongs[1].mVolume, 0.5);
    EXPECT_EQ(gCalls.back(), Volume(channel, 50));
    mMusic->SetSongLevel(1, 0.3);
    mMusic->CapSongLevel(1, 0.5);
    EXPECT_EQ(mMusic->mSongs[1].mVolume, 0.3);
    mMusic->FadeInSong(1, -1, 0.3, false);
    mMusic->StepFades();
    mMusic->StepFades();
    EXPECT_EQ(mMusic->mSongs[1].mVolume, 0.5) << "fade-ins stop at the cap";
}

TEST_P(BassMusicTest, SetMusicLevel)
{
    mMusic->SetMusicLevel(0.75);
    std::vector<std::string> expected = GetParam() ? std::vector<std::string>{"SetConfig(6,75)", "SetConfig(5,75)"}
                                                   : std::vector<std::string>{"SetGlobalVolumes(30,30,30)"};
    EXPECT_EQ(gCalls, expected);
}

TEST_P(BassMusicTest, PlaySongStartsStreamsAndModules)
{
    DWORD stream = LoadStream(1);
    std::string s = std::to_string(stream);
    mMusic->PlaySong(1, -1, false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{Volume(stream, 100), "Stop(" + s + ")", "SetFlags(" + s + ",4)",
                                                 "Play(" + s + ",0)"}))
        << "offset -1 continues where it was";
    gCalls.clear();
    mMusic->PlaySong(1, 0, true);
    EXPECT_EQ(gCalls.back(), "Play(" + s + ",1)") << "offset 0 restarts";
    EXPECT_EQ(gCalls[2], "SetFlags(" + s + ",0)");

    DWORD module = gNextHandle;
    ASSERT_TRUE(mMusic->LoadSong(2, mFolder + "tune.mod"));
    std::string m = std::to_string(module);
    gCalls.clear();
    mMusic->PlaySong(2, 0x12345, false);
    EXPECT_EQ(gCalls[3], "SetPosition(" + m + ",ffffffff80002345)");
    EXPECT_EQ(gCalls[4], "SetFlags(" + m + "," + (GetParam() ? "33284" : "4") + ")");
    gCalls.clear();
    mMusic->FadeInSong(2, 3, 0.1, true);
    EXPECT_EQ(gCalls[4], "SetFlags(" + m + "," + (GetParam() ? "512" : "0") + ")");
}

TEST_P(BassMusicTest, UnloadFreesTheRightKind)
{
    DWORD stream = LoadStream(1);
    DWORD module = gNextHandle;
    ASSERT_TRUE(mMusic->LoadSong(2, mFolder + "tune.mod"));
    mMusic->UnloadSong(1);
    EXPECT_EQ(gCalls.back(), "StreamFree(" + std::to_string(stream) + ")");
    mMusic->UnloadAllSongs();
    EXPECT_EQ(gCalls.back(), "MusicFree(" + std::to_string(module) + ")");
    EXPECT_TRUE(mMusic->mSongs.empty());
    mMusic->PlaySong(1, 0, false); // ids not loaded are ignored
}

INSTANTIATE_TEST_SUITE_P(Generations, BassMusicTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& theInfo) {
                             return theInfo.param ? "WithSetConfig" : "Older";
                         });

TEST(BassLibraryFailure, MissingLibraryOrEntryEndsWithAFailureCode)
{
    struct Case
    {
        const char* mMissing;
        const char* mMessage;
    } cases[] = {
        {nullptr, "Error: Can't find bass.dll."},
        {"BASS_ChannelSetFlags", "Error: BASS_ChannelSetFlags function not found in bass.dll"},
        {"BASS_SetGlobalVolumes", "Error: Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EXIT(
            {
                std::vector<Win32Host::ModuleExport> exports = FakeExports(true, c.mMissing);
                Win32Host::RegisterBuiltinModule("bass.dll", exports.data(), exports.size());
                if (c.mMissing == nullptr)
                    setenv("QUOBBLE_HIDE_MODULES", "bass.dll", 1);
                BassMusicInterface music(SoundFixtures::FakeWindow());
            },
            ::testing::ExitedWithCode(1), c.mMessage);
    }
}
}
