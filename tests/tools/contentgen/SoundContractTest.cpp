// The sounds: the manifest's "SoundFX" group names all 98 game sounds in
// the game's numbering, every sound file is a PCM WAV that plays, and every
// music track is Ogg Vorbis that the game's decoder reads.
#include "ContentFixture.h"

#include "framework/services/XMLParser.h"

#include <tremor/ivorbisfile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
struct ManifestSound
{
    std::string mId;
    std::string mPath;
};

std::vector<ManifestSound> ReadManifest(std::string& theError)
{
    std::vector<ManifestSound> sounds;
    Vesk::XMLParser parser;
    if (!ContentFixture::OpenArchive() || !parser.Open("properties/resources.xml"))
    {
        theError = "no manifest";
        return sounds;
    }
    std::string folder, prefix, group;
    Vesk::XMLItem item;
    while (parser.ReadNext(item))
    {
        if (item.mKind != Vesk::XMLITEM_OPEN)
            continue;
        const std::string& element = item.mValue;
        if (element == "Resources")
            group = item.mAttributes["id"];
        else if (element == "SetDefaults")
        {
            if (item.mAttributes.count("path"))
                folder = item.mAttributes["path"] + "/";
            if (item.mAttributes.count("idprefix"))
                prefix = item.mAttributes["idprefix"];
        }
        else if (element == "Sound" && group == "SoundFX")
            sounds.push_back({prefix + item.mAttributes["id"], folder + item.mAttributes["path"]});
        else if (element != "ResourceManifest")
            theError = "unexpected element " + element;
    }
    if (parser.Failed())
        theError = "XML error";
    return sounds;
}

// Numbers the game plays by role, and the sound each must be.
const std::pair<int, const char*> kNumbered[] = {
    {1, "SOUND_DART"},         {2, "SOUND_MONKEYHIT"},  {3, "SOUND_DRUM_A"},      {6, "SOUND_DRUM_G"},
    {7, "SOUND_BUGKILL1"},     {15, "SOUND_BUGKILL9"},  {16, "SOUND_FILL1"},      {17, "SOUND_COCOEXPLO"},
    {24, "SOUND_ARROWSHOOT"},  {26, "SOUND_ROPESNAP"},  {38, "SOUND_POPCORN"},    {43, "SOUND_BUZZER"},
    {57, "SOUND_MONEY"},       {58, "SOUND_MOUSECLICK"}, {75, "SOUND_STAMP"},     {77, "SOUND_DOORSHUT"},
    {79, "SOUND_SLOTROLL"},    {80, "SOUND_SLOTROLLSTOP"}, {81, "SOUND_SLOTWIN"}, {82, "SOUND_SLOTWINBIG"},
    {87, "SOUND_RAIN"},        {88, "SOUND_HURRICANE"}, {89, "SOUND_EARTHQUAKE"}, {90, "SOUND_DISCOSONG"},
    {91, "SOUND_MAPUNFOLD"},   {92, "SOUND_FXSTART"},
};

// The names the game looks up, all of which must exist.
const char* const kGameNames[] = {
    "APPEAR", "AREAFILLED", "ARROWHIT", "ARROWSHOOT", "BEEWINDUP", "BOLT", "BONUSCOIN", "BONUSGET", "BUGFLY1",
    "BUGKILL1", "BUGKILL2", "BUGKILL3", "BUGKILL4", "BUGKILL5", "BUGKILL6", "BUGKILL7", "BUGKILL8", "BUGKILL9",
    "BUZZER", "CANNON", "COCOEXPLO", "COCOLETGO", "COIN", "CONSTRUCT", "COOCOO", "DART", "DISAPPEAR", "DISCOSONG",
    "DOORSHUT", "DRUM_A", "DRUM_C", "DRUM_E", "DRUM_G", "EARTHQUAKE", "FILL1", "FIREWORKS_EXPLO1",
    "FIREWORKS_EXPLO2", "FIREWORKS_LAUNCH", "FIREWORKS_WHISTLE", "FLYFALL1", "FLYFLY", "FLYSWAT", "FXEND", "FXSTART",
    "GEARGET", "HELI", "HURRICANE", "INTROHUM", "INTROIDOL", "INTROMONKEY", "INTROYELP", "LEAVES", "MAPUNFOLD",
    "MISSILE", "MONEY", "MONKEYFALL", "MONKEYHIT", "MONKEY_HEEEK", "MONKEY_OOK", "MONKEY_EEP", "MONKEY_OHH1",
    "MONKEY_OHH2", "MONKEY_WHOHAH", "MOUSECLICK", "OVERBUG0", "OVERBUG1", "OVERBUG2", "OVERBUG3", "PARROTCAW",
    "PARROTHIT", "PEA", "PIPE", "PISTONSHOOT", "POPCORN", "RAIN", "ROLLYSTART", "ROPESNAP", "SCOREBOARD", "SLOTROLL",
    "SLOTROLLSTOP", "SLOTWIN", "SLOTWINBIG", "SPLAT1", "STAMP", "STATS", "STATSCLICK", "TARZAN1", "TARZAN2",
    "TARZAN3", "TEXTPOPIN", "TORCHLITE", "WINDUP", "WINFLUTE", "ZAPPER", "PLOON", "PLOONCLICK", "PLOONLETGO",
    "PLOONSHOOT"};

uint32_t Little(const std::string& s, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

TEST(SoundManifest, NamesEveryGameSoundInTheNumbering)
{
    std::string error;
    std::vector<ManifestSound> sounds = ReadManifest(error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(sounds.size(), 98u);
    std::set<std::string> ids;
    for (const ManifestSound& s : sounds)
        EXPECT_TRUE(ids.insert(s.mId).second) << "twice: " << s.mId;
    for (const char* name : kGameNames)
        EXPECT_TRUE(ids.count(std::string("SOUND_") + name)) << name;
    for (const auto& [number, id] : kNumbered)
        EXPECT_EQ(sounds[number].mId, id) << "sound " << number;
}

TEST(SoundManifest, EverySoundIsAShortPcmWav)
{
    std::string error;
    std::set<std::string> contents;
    for (const ManifestSound& s : ReadManifest(error))
    {
        std::string wav;
        ASSERT_TRUE(ContentFixture::ReadFile(s.mPath + ".wav", wav)) << s.mPath;
        ASSERT_GE(wav.size(), 44u) << s.mPath;
        EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
        EXPECT_EQ(wav.compare(8, 8, "WAVEfmt "), 0);
        EXPECT_EQ(Little(wav, 20, 2), 1u) << s.mPath << ": not PCM";
        EXPECT_EQ(Little(wav, 22, 2), 1u) << s.mPath << ": not mono";
        EXPECT_EQ(Little(wav, 24, 4), 22050u) << s.mPath;
        EXPECT_EQ(Little(wav, 34, 2), 16u) << s.mPath;
        EXPECT_EQ(wav.compare(36, 4, "data"), 0);
        uint32_t size = Little(wav, 40, 4);
        EXPECT_EQ(size + 44, wav.size()) << s.mPath;
        EXPECT_GT(size, 22050u * 2 / 50) << s.mPath << ": shorter than 20 ms";
        EXPECT_LT(size, 22050u * 2 * 4) << s.mPath << ": longer than 4 s";
        // Silence would play as nothing.
        int peak = 0;
        for (size_t i = 44; i + 1 < wav.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int16_t>(Little(wav, i, 2))));
        EXPECT_GT(peak, 8000) << s.mPath;
        EXPECT_TRUE(contents.insert(wav).second) << s.mPath << " sounds like another";
    }
}

size_t ReadMemory(void* ptr, size_t size, size_t count, void* source)
{
    auto* s = static_cast<std::pair<const std::string*, size_t>*>(source);
    size_t want = size * count, left = s->first->size() - s->second;
    size_t n = std::min(want, left);
    std::memcpy(ptr, s->first->data() + s->second, n);
    s->second += n;
    return size ? n / size : 0;
}

TEST(Music, EveryTrackIsVorbisOfTwentyToSixtySeconds)
{
    const char* tracks[] = {"music1", "music2", "music3", "music4", "meta_music", "mainmenu",
                            "statsriff", "victorymusic", "music_intro", "statsriff2", "music5"};
    for (const char* track : tracks)
    {
        std::string path = ContentFixture::ProgramFolder() + "/sounds/" + track + ".ogg";
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        std::string bytes;
        char chunk[65536];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
            bytes.append(chunk, got);
        std::fclose(file);
        // Music is opened by name beside the archive, never from it.
        EXPECT_FALSE(ContentFixture::InArchive(std::string("sounds/") + track + ".ogg")) << track;

        std::pair<const std::string*, size_t> source{&bytes, 0};
        ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
        OggVorbis_File vf;
        ASSERT_EQ(ov_open_callbacks(&source, &vf, nullptr, 0, callbacks), 0) << track;
        vorbis_info* info = ov_info(&vf, -1);
        ASSERT_NE(info, nullptr);
        long frames = 0;
        int section = 0;
        char pcm[8192];
        long n;
        while ((n = ov_read(&vf, pcm, sizeof(pcm), &section)) > 0)
            frames += n / (2 * info->channels);
        EXPECT_EQ(n, 0) << track << ": decoding error";
        double seconds = double(frames) / info->rate;
        EXPECT_GE(seconds, 20) << track;
        EXPECT_LE(seconds, 60) << track;
        ov_clear(&vf);
    }
}
} // namespace
