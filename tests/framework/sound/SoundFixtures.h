// Small sound files built in memory for the tests, and a scratch folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/directx/mixer/AudioMixer.h"

namespace SoundFixtures
{
typedef std::vector<uint8_t> Bytes;

inline void PutU16(Bytes& theOut, uint32_t theValue)
{
    theOut.push_back(static_cast<uint8_t>(theValue));
    theOut.push_back(static_cast<uint8_t>(theValue >> 8));
}

inline void PutU32(Bytes& theOut, uint32_t theValue)
{
    PutU16(theOut, theValue & 0xFFFF);
    PutU16(theOut, theValue >> 16);
}

inline void PutU32BigEndian(Bytes& theOut, uint32_t theValue)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        theOut.push_back(static_cast<uint8_t>(theValue >> shift));
}

inline void PutTag(Bytes& theOut, const char* theTag) { theOut.insert(theOut.end(), theTag, theTag + 4); }

// A "fmt " chunk; theExtra bytes follow the 16 standard ones.
inline Bytes FmtChunk(uint16_t theTag, uint16_t theChannels, uint32_t theRate, uint16_t theBits, int theExtra = 0)
{
    Bytes chunk;
    PutTag(chunk, "fmt ");
    PutU32(chunk, 16 + theExtra);
    PutU16(chunk, theTag);
    PutU16(chunk, theChannels);
    PutU32(chunk, theRate);
    uint32_t aBlock = static_cast<uint32_t>(theChannels) * theBits / 8; // hostile formats reach 2^32
    PutU32(chunk, theRate * aBlock);
    PutU16(chunk, static_cast<uint16_t>(aBlock));
    PutU16(chunk, theBits);
    chunk.insert(chunk.end(), theExtra, 0);
    return chunk;
}

inline Bytes DataChunk(const Bytes& theSamples, uint32_t theDeclaredSize)
{
    Bytes chunk;
    PutTag(chunk, "data");
    PutU32(chunk, theDeclaredSize);
    chunk.insert(chunk.end(), theSamples.begin(), theSamples.end());
    return chunk;
}

inline Bytes Wave(const std::vector<Bytes>& theChunks)
{
    Bytes file;
    PutTag(file, "RIFF");
    PutU32(file, 0);
    PutTag(file, "WAVE");
    for (const Bytes& chunk : theChunks)
        file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// 16-bit mono samples of the given values.
inline Bytes Samples16(const std::vector<int16_t>& theValues)
{
    Bytes bytes;
    for (int16_t value : theValues)
        PutU16(bytes, static_cast<uint16_t>(value));
    return bytes;
}

inline Bytes SunAudio(uint32_t theEncoding, uint32_t theRate, uint32_t theChannels, const Bytes& theData,
                      uint32_t theDeclaredSize, uint32_t theOffset = 24, bool thePadToOffset = true)
{
    Bytes file;
    PutTag(file, ".snd");
    PutU32BigEndian(file, theOffset);
    PutU32BigEndian(file, theDeclaredSize);
    PutU32BigEndian(file, theEncoding);
    PutU32BigEndian(file, theRate);
    PutU32BigEndian(file, theChannels);
    if (thePadToOffset && theOffset > file.size())
        file.resize(theOffset, 0);
    file.insert(file.end(), theData.begin(), theData.end());
    return file;
}

inline void WriteFile(const std::string& thePath, const Bytes& theBytes)
{
    FILE* file = std::fopen(thePath.c_str(), "wb");
    std::fwrite(theBytes.data(), 1, theBytes.size(), file);
    std::fclose(file);
}

inline Bytes ReadFile(const std::string& thePath)
{
    Bytes bytes;
    FILE* file = std::fopen(thePath.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    int value;
    while ((value = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<uint8_t>(value));
    std::fclose(file);
    return bytes;
}

// A fresh scratch folder below the test's working folder, with '/' at the end.
// CTest runs each test in a process of its own and in parallel, so the folder
// carries the running test's name as well as the fixture's.
inline std::string ScratchFolder(const std::string& theName)
{
    std::string folder = std::string(QUOBBLE_BINARY_DIR) + "/sound-scratch/" + theName;
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        folder += std::string("-") + info->name();
    folder += "/";
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    return folder;
}

inline HWND FakeWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234)); }

// Mixes theFrames frames as the device would, for tests that listen.
inline std::vector<int16_t> Render(int theFrames)
{
    std::vector<int16_t> out(static_cast<size_t>(theFrames) * 2);
    AudioHost::RenderFrames(out.data(), theFrames);
    return out;
}
}
