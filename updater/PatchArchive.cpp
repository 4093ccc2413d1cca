#include "updater/PatchArchive.h"

#include <cstdio>
#include <new>

#include "updater/PatchInflater.h"
#include "win32/WinCrtFiles.h"

namespace DiffArchive
{
namespace
{
const uint32_t kMagicDiff = 0x46464944; // "DIFF"
const uint32_t kMagicArch = 0x48435241; // "ARCH"
const uint32_t kTagAdd = 0x20444441;    // "ADD "
const uint32_t kTagDelete = 0x454C4544; // "DELE"
const uint32_t kTagChange = 0x474E4843; // "CHNG"
const size_t kReadPiece = 65536;

uint32_t LittleEndian(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
} // namespace

PatchArchive::PatchArchive() = default;

PatchArchive::~PatchArchive()
{
    Clear();
}

void PatchArchive::Clear()
{
    mInstructions.clear();
    mOldFiles.Clear();
    mNewFiles.Clear();
}

bool ReadWholeFile(const VeskCommon::WideString& path, size_t maxBytes, std::vector<uint8_t>& out)
{
    out.clear();
    FILE* file = _wfopen(path.c_str(), u"rb");
    if (file == nullptr)
        return false;
    bool ok = true;
    // Sized once from the file's length (a hint: the reads decide).
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        long length = std::ftell(file);
        if (length > 0 && size_t(length) <= maxBytes)
            out.reserve(size_t(length));
        std::rewind(file);
    }
    uint8_t piece[kReadPiece];
    for (;;)
    {
        size_t n = std::fread(piece, 1, sizeof(piece), file);
        if (n > maxBytes - out.size())
        {
            ok = false;
            break;
        }
        out.insert(out.end(), piece, piece + n);
        if (n < sizeof(piece))
        {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    if (!ok)
        out.clear();
    return ok;
}

bool PatchArchive::Load(const VeskCommon::WideString& path, size_t maxBodyBytes)
{
    Clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, kDefaultMaxArchiveBytes, bytes))
        return false;
    return LoadBytes(bytes.data(), bytes.size(), maxBodyBytes);
}

bool PatchArchive::LoadBytes(const uint8_t* bytes, size_t size, size_t maxBodyBytes)
{
    Clear();
    if (size < 12 || LittleEndian(bytes) != kMagicDiff || LittleEndian(bytes + 4) != kMagicArch ||
        LittleEndian(bytes + 8) != 0)
        return false;
    // Every count is bounded before allocation; an allocation that still
    // fails (a process near its memory limit) is a failed load.
    try
    {
        return Inflate(bytes, size, maxBodyBytes);
    }
    catch (const std::bad_alloc&)
    {
        Clear();
        return false;
    }
}

bool PatchArchive::Inflate(const uint8_t* bytes, size_t size, size_t maxBodyBytes)
{
    PatchInflater inflater(maxBodyBytes);
    for (size_t at = 12; at < size; at += kReadPiece)
    {
        size_t n = std::min(kReadPiece, size - at);
        if (inflater.Feed(bytes + at, n) < n)
            return false;
    }
    inflater.Flush();
    // A stream cut before its end (and its checksum) is a damaged file,
    // even when the data that did arrive parses.
    if (inflater.Failed() || !inflater.Ended())
        return false;
    return ReadBody(inflater);
}

bool PatchArchive::ReadBody(PatchInflater& inflater)
{
    if (!ReadFileTable(inflater, mOldFiles) || !ReadFileTable(inflater, mNewFiles))
        return false;
    // An instruction takes at least 8 bytes and a change block 16: counts
    // are checked against the body and the fixed caps before anything is
    // made for them.
    uint32_t count;
    if (!inflater.ReadU32(count) || count > kMaxInstructions || count > inflater.Available() / 8)
        return false;
    mInstructions.reserve(count);
    uint32_t blocksLeft = kMaxChangeBlocks;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t tag;
        if (!inflater.ReadU32(tag))
            return false;
        if (tag == kTagAdd)
        {
            uint32_t id, length;
            std::vector<uint8_t> data;
            if (!inflater.ReadU32(id) || !inflater.ReadU32(length))
                return false;
            const CabinetEntry* entry = mNewFiles.FindById(id);
            if (entry == nullptr || !inflater.ReadBytes(length, data))
                return false;
            mInstructions.emplace_back(new AddFileInstruction(entry, std::move(data)));
        }
        else if (tag == kTagDelete)
        {
            uint32_t id;
            if (!inflater.ReadU32(id))
                return false;
            const CabinetEntry* entry = mOldFiles.FindById(id);
            if (entry == nullptr)
                return false;
            mInstructions.emplace_back(new RemoveFileInstruction(entry));
        }
        else if (tag == kTagChange)
        {
            uint32_t oldId, newId, blocks;
            if (!inflater.ReadU32(oldId) || !inflater.ReadU32(newId) || !inflater.ReadU32(blocks))
                return false;
            const CabinetEntry* oldEntry = mOldFiles.FindById(oldId);
            const CabinetEntry* newEntry = mNewFiles.FindById(newId);
            if (oldEntry == nullptr || newEntry == nullptr || blocks > blocksLeft ||
                blocks > inflater.Available() / 16)
                return false;
            blocksLeft -= blocks;
            std::unique_ptr<ChangeFileInstruction> change(new ChangeFileInstruction(oldEntry, newEntry));
            change->ReserveBlocks(blocks);
            for (uint32_t b = 0; b < blocks; ++b)
            {
                ChangeBlock block;
                uint32_t length;
                if (!inflater.ReadU32(block.mCopyTo) || !inflater.ReadU32(block.mSkip) ||
                    !inflater.ReadU32(block.mReserved) || !inflater.ReadU32(length) ||
                    !inflater.ReadBytes(length, block.mData))
                    return false;
                change->AddBlock(std::move(block));
            }
            mInstructions.push_back(std::move(change));
        }
        else
        {
            return false;
        }
    }
    return inflater.Available() == 0;
}
} // namespace DiffArchive
