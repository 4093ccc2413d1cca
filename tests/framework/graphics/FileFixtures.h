// Writers of small picture files for the decoder tests: TGA and GIF built
// byte by byte, and a scratch folder for them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

namespace TestFiles
{

typedef std::vector<unsigned char> Bytes;

inline void WriteFile(const std::string& thePath, const Bytes& theBytes)
{
    FILE* aFile = win_fopen(thePath.c_str(), "wb");
    if (aFile == nullptr)
        return;
    if (!theBytes.empty())
        fwrite(theBytes.data(), 1, theBytes.size(), aFile);
    fclose(aFile);
}

inline Bytes ReadFile(const std::string& thePath)
{
    Bytes aBytes;
    FILE* aFile = win_fopen(thePath.c_str(), "rb");
    if (aFile == nullptr)
        return aBytes;
    int c;
    while ((c = fgetc(aFile)) != EOF)
        aBytes.push_back(static_cast<unsigned char>(c));
    fclose(aFile);
    return aBytes;
}

inline void Put16(Bytes& theBytes, unsigned theValue)
{
    theBytes.push_back(theValue & 0xFF);
    theBytes.push_back((theValue >> 8) & 0xFF);
}

struct TgaHeader
{
    unsigned mIdLength = 0, mColorMapType = 0, mImageType = 2, mColorMapLength = 0,
             mColorMapBits = 0, mWidth = 0, mHeight = 0, mBitsPerPixel = 32,
             mDescriptor = 0x28;
};

inline Bytes MakeTga(const TgaHeader& theHeader, const std::vector<uint32_t>& thePixels)
{
    Bytes aBytes = {static_cast<unsigned char>(theHeader.mIdLength),
                    static_cast<unsigned char>(theHeader.mColorMapType),
                    static_cast<unsigned char>(theHeader.mImageType)};
    Put16(aBytes, 0);
    Put16(aBytes, theHeader.mColorMapLength);
    aBytes.push_back(static_cast<unsigned char>(theHeader.mColorMapBits));
    Put16(aBytes, 0);
    Put16(aBytes, 0);
    Put16(aBytes, theHeader.mWidth);
    Put16(aBytes, theHeader.mHeight);
    aBytes.push_back(static_cast<unsigned char>(theHeader.mBitsPerPixel));
    aBytes.push_back(static_cast<unsigned char>(theHeader.mDescriptor));
    for (unsigned i = 0; i < theHeader.mIdLength; i++)
        aBytes.push_back('i');
    for (unsigned i = 0; i < theHeader.mColorMapLength * ((theHeader.mColorMapBits + 7) / 8); i++)
        aBytes.push_back(0xCC);
    for (uint32_t aPixel : thePixels)
        for (int b = 0; b < 4; b++)
            aBytes.push_back((aPixel >> (8 * b)) & 0xFF);
    return aBytes;
}

// A plain LZW encoder for GIF image data, codes packed least significant
// bit first and cut into sub-blocks.
inline Bytes LzwSubBlocks(const std::vector<int>& theIndices, int theMinCodeSize)
{
    std::vector<int> aCodes;
    std::vector<int> aWidths;
    const int aClear = 1 << theMinCodeSize;
    int aWidth = theMinCodeSize + 1;
    int aNext = aClear + 2;
    std::map<std::pair<int, int>, int> aTable;
    aCodes.push_back(aClear);
    aWidths.push_back(aWidth);
    int aPrefix = -1;
    for (int anIndex : theIndices)
    {
        if (aPrefix < 0)
        {
            aPrefix = anIndex;
            continue;
        }
        auto aFound = aTable.find({aPrefix, anIndex});
        if (aFound != aTable.end())
        {
            aPrefix = aFound->second;
            continue;
        }
        aCodes.push_back(aPrefix);
        aWidths.push_back(aWidth);
        if (aNext < 4096)
        {
            aTable[{aPrefix, anIndex}] = aNext++;
            if (aNext > (1 << aWidth) && aWidth < 12)
                aWidth++;
        }
        aPrefix = anIndex;
    }
    if (aPrefix >= 0)
    {
        aCodes.push_back(aPrefix);
        aWidths.push_back(aWidth);
        // The decoder adds an entry for this code too before the end code.
        if (aNext < 4096 && ++aNext > (1 << aWidth) && aWidth < 12)
            aWidth++;
    }
    aCodes.push_back(aClear + 1);
    aWidths.push_back(aWidth);

    Bytes aData;
    uint32_t aBits = 0;
    int aCount = 0;
    for (size_t i = 0; i < aCodes.size(); i++)
    {
        aBits |= static_cast<uint32_t>(aCodes[i]) << aCount;
        aCount += aWidths[i];
        while (aCount >= 8)
        {
            aData.push_back(aBits & 0xFF);
            aBits >>= 8;
            aCount -= 8;
        }
    }
    if (aCount > 0)
        aData.push_back(aBits & 0xFF);
    Bytes aBlocks;
    for (size_t i = 0; i < aData.size(); i += 255)
    {
        size_t aSize = std::min<size_t>(255, aData.size() - i);
        aBlocks.push_back(static_cast<unsigned char>(aSize));
        aBlocks.insert(aBlocks.end(), aData.begin() + i, aData.begin() + i + aSize);
    }
    aBlocks.push_back(0);
    return aBlocks;
}

struct GifImage
{
    unsigned mWidth = 0, mHeight = 0;
    bool mInterlaced = false;
    std::vector<uint32_t> mLocalTable; // RGB entries, power-of-two size or empty
    std::vector<int> mIndices;
    int mMinCodeSize = 8;
    int mTransparent = -1; // a graphic control block before the image
};

inline void PutTable(Bytes& theBytes, const std::vector<uint32_t>& theTable)
{
    for (uint32_t aColor : theTable)
    {
        theBytes.push_back((aColor >> 16) & 0xFF);
        theBytes.push_back((aColor >> 8) & 0xFF);
        theBytes.push_back(aColor & 0xFF);
    }
}

inline unsigned TableBits(size_t theSize)
{
    unsigned n = 0;
    while ((size_t(2) << n) < theSize)
        n++;
    return n;
}

inline Bytes MakeGif(const std::vector<uint32_t>& theGlobalTable,
                     const std::vector<GifImage>& theImages, bool withComment = true)
{
    Bytes aBytes = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(aBytes, theImages.empty() ? 1 : theImages[0].mWidth);
    Put16(aBytes, theImages.empty() ? 1 : theImages[0].mHeight);
    aBytes.push_back(theGlobalTable.empty() ? 0 : 0x80 | TableBits(theGlobalTable.size()));
    aBytes.push_back(0);
    aBytes.push_back(0);
    PutTable(aBytes, theGlobalTable);
    if (withComment)
    {
        Bytes aComment = {0x21, 0xFE, 3, 'a', 'b', 'c', 0};
        aBytes.insert(aBytes.end(), aComment.begin(), aComment.end());
        Bytes aLoop = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                       3, 1, 0, 0, 0};
        aBytes.insert(aBytes.end(), aLoop.begin(), aLoop.end());
    }
    for (const GifImage& anImage : theImages)
    {
        if (anImage.mTransparent >= 0)
        {
            Bytes aControl = {0x21, 0xF9, 4, 1, 0, 0,
                              static_cast<unsigned char>(anImage.mTransparent), 0};
            aBytes.insert(aBytes.end(), aControl.begin(), aControl.end());
        }
        aBytes.push_back(0x2C);
        Put16(aBytes, 0);
        Put16(aBytes, 0);
        Put16(aBytes, anImage.mWidth);
        Put16(aBytes, anImage.mHeight);
        unsigned aFlags = anImage.mInterlaced ? 0x40 : 0;
        if (!anImage.mLocalTable.empty())
            aFlags |= 0x80 | TableBits(anImage.mLocalTable.size());
        aBytes.push_back(static_cast<unsigned char>(aFlags));
        PutTable(aBytes, anImage.mLocalTable);
        aBytes.push_back(static_cast<unsigned char>(anImage.mMinCodeSize));
        Bytes aData = LzwSubBlocks(anImage.mIndices, anImage.mMinCodeSize);
        aBytes.insert(aBytes.end(), aData.begin(), aData.end());
    }
    aBytes.push_back(0x3B);
    return aBytes;
}

// An empty folder of its own per test, under the test's working folder
// (with its "_" twin for alpha companions named before the folder).
inline std::string ScratchFolder(const std::string& theName)
{
    std::string aFolder = "scratch_" + theName;
    std::filesystem::remove_all(aFolder);
    std::filesystem::remove_all("_" + aFolder);
    std::filesystem::create_directory(aFolder);
    return aFolder + "/";
}

} // namespace TestFiles
