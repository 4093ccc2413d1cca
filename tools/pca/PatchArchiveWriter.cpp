#include "tools/pca/PatchArchiveWriter.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "updater/Sha256.h"
#include "win32/Utf16Text.h"

namespace PatchArchiveWriter
{
namespace
{
void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

void PutTable(std::string& out, const std::vector<TableEntry>& table)
{
    Put32(out, uint32_t(table.size()));
    for (const TableEntry& e : table)
    {
        Put32(out, e.mId);
        Put32(out, e.mAttributes);
        out += e.mDigest;
        Put32(out, uint32_t(e.mName.size()));
        for (char16_t c : e.mName)
        {
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
    }
}

std::map<std::string, std::string> Files(const std::string& root)
{
    std::map<std::string, std::string> files;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}
} // namespace

std::u16string Utf16FromUtf8(const std::string& text)
{
    // A name that does not come back whole was not UTF-8 (the conversion
    // turns broken sequences into U+FFFD).
    std::u16string wide = Win32Host::WideFromUtf8(text.c_str());
    if (Win32Host::Utf8FromWide(wide.c_str()) != text)
        throw std::runtime_error("not UTF-8: " + text);
    return wide;
}

std::string Digest(const std::string& bytes)
{
    Nimbrel::Sha256Context context;
    Nimbrel::Sha256Init(context);
    Nimbrel::Sha256Update(bytes.data(), uint32_t(bytes.size()), context);
    uint8_t digest[32];
    Nimbrel::Sha256Final(digest, context);
    return std::string(reinterpret_cast<char*>(digest), 32);
}

std::string Body(const Archive& archive)
{
    std::string out;
    PutTable(out, archive.mOld);
    PutTable(out, archive.mNew);
    Put32(out, uint32_t(archive.mInstructions.size()));
    for (const Instruction& in : archive.mInstructions)
    {
        out += in.mTag;
        if (in.mTag == "ADD ")
        {
            Put32(out, in.mNewId);
            Put32(out, uint32_t(in.mData.size()));
            out += in.mData;
        }
        else if (in.mTag == "DELE")
        {
            Put32(out, in.mOldId);
        }
        else if (in.mTag == "CHNG")
        {
            Put32(out, in.mOldId);
            Put32(out, in.mNewId);
            Put32(out, uint32_t(in.mBlocks.size()));
            for (const Block& b : in.mBlocks)
            {
                Put32(out, b.mCopyTo);
                Put32(out, b.mSkip);
                Put32(out, b.mReserved);
                Put32(out, uint32_t(b.mData.size()));
                out += b.mData;
            }
        }
    }
    return out;
}

std::string FileOf(const std::string& body)
{
    std::string out = "DIFFARCH";
    Put32(out, 0);
    uLongf size = compressBound(uLong(body.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(body.data()),
              uLong(body.size()), 6);
    packed.resize(size);
    return out + packed;
}

Archive Diff(const std::string& oldRoot, const std::string& newRoot)
{
    std::map<std::string, std::string> before = Files(oldRoot), after = Files(newRoot);
    Archive archive;
    uint32_t id = 1;
    std::map<std::string, uint32_t> oldIds;
    for (const auto& f : before)
    {
        oldIds[f.first] = id;
        archive.mOld.push_back({id++, 0x80, Digest(f.second), Utf16FromUtf8(f.first)});
    }
    for (const auto& f : after)
    {
        uint32_t newId = id++;
        archive.mNew.push_back({newId, 0x80, Digest(f.second), Utf16FromUtf8(f.first)});
        auto old = before.find(f.first);
        Instruction in;
        in.mNewId = newId;
        if (old == before.end())
        {
            in.mTag = "ADD ";
            in.mData = f.second;
        }
        else
        {
            if (old->second == f.second)
                continue;
            // One block: keep the common head and tail, replace the middle.
            const std::string& a = old->second;
            const std::string& b = f.second;
            size_t head = 0;
            while (head < a.size() && head < b.size() && a[head] == b[head])
                ++head;
            size_t tail = 0;
            while (tail < a.size() - head && tail < b.size() - head &&
                   a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
                ++tail;
            in.mTag = "CHNG";
            in.mOldId = oldIds[f.first];
            in.mBlocks.push_back({uint32_t(head), uint32_t(a.size() - head - tail), 0,
                                  b.substr(head, b.size() - head - tail)});
        }
        archive.mInstructions.push_back(in);
    }
    for (const auto& f : before)
    {
        if (after.count(f.first) == 0)
        {
            Instruction in;
            in.mTag = "DELE";
            in.mOldId = oldIds[f.first];
            archive.mInstructions.push_back(in);
        }
    }
    return archive;
}
} // namespace PatchArchiveWriter
