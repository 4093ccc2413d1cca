// A picture file opened through the pak layer, read a field at a time; used
// by the TGA and GIF decoders. Closes its file when destroyed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/services/PakFile.h"

namespace ImageLib
{

class ImageFileReader
{
public:
    PakHandle* mFile;
    bool mFailed; // a read came up short

public:
    explicit ImageFileReader(const std::string& theFileName)
        : mFile(PakFileOpen(theFileName.c_str(), "rb")), mFailed(mFile == nullptr)
    {
    }
    ~ImageFileReader()
    {
        if (mFile != nullptr)
            PakFileClose(mFile);
    }
    ImageFileReader(const ImageFileReader&) = delete;
    ImageFileReader& operator=(const ImageFileReader&) = delete;

    bool IsOpen() const { return mFile != nullptr; }

    // False (and mFailed set) when fewer than theCount bytes arrive.
    bool Read(void* theBuffer, size_t theCount)
    {
        if (mFailed)
            return false;
        size_t aDone = 0;
        while (aDone < theCount)
        {
            size_t aStep = std::min<size_t>(theCount - aDone, 1 << 30);
            int aRead = PakFileRead(static_cast<unsigned char*>(theBuffer) + aDone, 1,
                                    static_cast<int>(aStep), mFile);
            if (aRead <= 0)
            {
                mFailed = true;
                return false;
            }
            aDone += static_cast<size_t>(aRead);
        }
        return true;
    }

    // -1 at the end of the file.
    int ReadByte()
    {
        unsigned char aByte;
        return Read(&aByte, 1) ? aByte : -1;
    }

    unsigned ReadU8()
    {
        int aByte = ReadByte();
        return aByte < 0 ? 0 : static_cast<unsigned>(aByte);
    }

    unsigned ReadU16()
    {
        unsigned aLow = ReadU8();
        return aLow | (ReadU8() << 8);
    }

    bool Skip(size_t theCount)
    {
        unsigned char aBuffer[256];
        while (theCount > 0)
        {
            size_t aStep = std::min(theCount, sizeof(aBuffer));
            if (!Read(aBuffer, aStep))
                return false;
            theCount -= aStep;
        }
        return true;
    }

    // The bytes left after the read position.
    long long Remaining()
    {
        if (mFile == nullptr)
            return 0;
        int aHere = PakFileTell(mFile);
        if (aHere < 0 || PakFileSeek(mFile, 0, SEEK_END) != 0)
            return 0;
        int anEnd = PakFileTell(mFile);
        PakFileSeek(mFile, aHere, SEEK_SET);
        return anEnd > aHere ? anEnd - aHere : 0;
    }
};

} // namespace ImageLib
