// The music module's stream decoders: WAV samples as the mixer receives them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/modules/bass/BassSource.h"

namespace
{
void PutU16(std::vector<uint8_t>& theBytes, unsigned theValue)
{
    theBytes.push_back(theValue & 0xFF);
    theBytes.push_back(theValue >> 8 & 0xFF);
}

void PutU32(std::vector<uint8_t>& theBytes, unsigned theValue)
{
    PutU16(theBytes, theValue & 0xFFFF);
    PutU16(theBytes, theValue >> 16);
}

// A PCM WAV written from the RIFF layout.
std::string WriteWav(const std::string& theName, int theChannels, int theBits, const std::vector<uint8_t>& theData)
{
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    PutU32(file, 36 + static_cast<unsigned>(theData.size()));
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(file, 16);
    PutU16(file, 1);
    PutU16(file, theChannels);
    PutU32(file, 8000);
    PutU32(file, 8000 * theChannels * theBits / 8);
    PutU16(file, theChannels * theBits / 8);
    PutU16(file, theBits);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    PutU32(file, static_cast<unsigned>(theData.size()));
    file.insert(file.end(), theData.begin(), theData.end());
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/bass-source-" + theName + ".wav";
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return path;
}

TEST(BassWavSource, EightBitSamplesAreCentredAndScaled)
{
    std::string path = WriteWav("u8", 1, 8, {0, 1, 127, 128, 129, 255});
    std::unique_ptr<BassSource> source = OpenStreamSource(path);
    std::remove(path.c_str());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Channels(), 1);
    EXPECT_EQ(source->LengthFrames(), 6u);
    int16_t frames[8] = {};
    ASSERT_EQ(source->Read(frames, 8), 6);
    const int16_t expected[] = {-32768, -32512, -256, 0, 256, 32512};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(frames[i], expected[i]) << i;
    EXPECT_EQ(source->Read(frames, 8), 0);
}

TEST(BassWavSource, SixteenBitStereoFramesAreInterleaved)
{
    std::string path = WriteWav("s16", 2, 16, {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00, 0xFF, 0xFF});
    std::unique_ptr<BassSource> source = OpenStreamSource(path);
    std::remove(path.c_str());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Channels(), 2);
    int16_t frames[4] = {};
    ASSERT_EQ(source->Read(frames, 2), 2);
    EXPECT_EQ(frames[0], -32768);
    EXPECT_EQ(frames[1], 32767);
    EXPECT_EQ(frames[2], 1);
    EXPECT_EQ(frames[3], -1);
}
} // namespace
