// The tests' own patch-archive writer, written from the byte layout alone
// (apart from the project's writer, so a fault shared by both cannot hide):
// names are given as UTF-16 units exactly as they go into the file.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "updater/Sha256.h"

namespace ArchiveBytes
{
inline void U32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

inline std::string Sha(const std::string& bytes)
{
    Nimbrel::Sha256Context context;
    Nimbrel::Sha256Init(context);
    Nimbrel::Sha256Update(bytes.data(), uint32_t(bytes.size()), context);
    uint8_t digest[32];
    Nimbrel::Sha256Final(digest, context);
    return std::string(reinterpret_cast<char*>(digest), 32);
}

struct File
{
    uint32_t mId;
    std::u16string mName;
    std::string mContents; // only its digest is written
    uint32_t mAttributes = 0x80;
};

inline std::string Table(const std::vector<File>& files)
{
    std::string out;
    U32(out, uint32_t(files.size()));
    for (const File& f : files)
    {
        U32(out, f.mId);
        U32(out, f.mAttributes);
        out += Sha(f.mContents);
        U32(out, uint32_t(f.mName.size()));
        for (char16_t unit : f.mName)
        {
            out += char(unit & 0xFF);
            out += char(unit >> 8);
        }
    }
    return out;
}

inline std::string Add(uint32_t newId, const std::string& data)
{
    std::string out = "ADD ";
    U32(out, newId);
    U32(out, uint32_t(data.size()));
    return out + data;
}

inline std::string Delete(uint32_t oldId)
{
    std::string out = "DELE";
    U32(out, oldId);
    return out;
}

struct Block
{
    uint32_t mCopyTo, mSkip;
    std::string mData;
};

inline std::string Change(uint32_t oldId, uint32_t newId, const std::vector<Block>& blocks)
{
    std::string out = "CHNG";
    U32(out, oldId);
    U32(out, newId);
    U32(out, uint32_t(blocks.size()));
    for (const Block& b : blocks)
    {
        U32(out, b.mCopyTo);
        U32(out, b.mSkip);
        U32(out, 0);
        U32(out, uint32_t(b.mData.size()));
        out += b.mData;
    }
    return out;
}

inline std::string Body(const std::vector<File>& oldFiles, const std::vector<File>& newFiles,
                        const std::vector<std::string>& instructions)
{
    std::string out = Table(oldFiles) + Table(newFiles);
    U32(out, uint32_t(instructions.size()));
    for (const std::string& in : instructions)
        out += in;
    return out;
}

// Header "DIFF" "ARCH" version 0, then the body as one zlib stream.
inline std::string Archive(const std::string& body)
{
    std::string out = "DIFFARCH";
    U32(out, 0);
    uLongf size = compressBound(uLong(body.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(body.data()),
              uLong(body.size()), 9);
    packed.resize(size);
    return out + packed;
}
} // namespace ArchiveBytes
