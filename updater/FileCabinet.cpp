#include "updater/FileCabinet.h"

#include <cstring>

#include "updater/PatchInflater.h"

namespace DiffArchive
{
bool FileCabinet::AddEntry(const VeskCommon::WideString& name, CabinetEntry** out)
{
    VeskCommon::WideString key = NameKey(name);
    if (mByName.count(key) != 0)
        return false;
    mEntries.emplace_back(new CabinetEntry);
    CabinetEntry* entry = mEntries.back().get();
    entry->mName = name;
    mByName[key] = entry;
    *out = entry;
    return true;
}

bool FileCabinet::SetEntryId(CabinetEntry* entry, uint32_t id)
{
    if (FindByName(entry->mName) != entry || mById.count(id) != 0)
        return false;
    mById[id] = entry;
    entry->mId = id;
    return true;
}

CabinetEntry* FileCabinet::FindByName(const VeskCommon::WideString& name) const
{
    auto found = mByName.find(NameKey(name));
    return found == mByName.end() ? nullptr : found->second;
}

CabinetEntry* FileCabinet::FindById(uint32_t id) const
{
    auto found = mById.find(id);
    return found == mById.end() ? nullptr : found->second;
}

void FileCabinet::Clear()
{
    mByName.clear();
    mById.clear();
    mEntries.clear();
}

const char16_t kStateEntryName[] = u".nimbrel-update";

VeskCommon::WideString NameKey(const VeskCommon::WideString& name)
{
    VeskCommon::WideString key = VeskCommon::UppercaseWideText(name);
    for (WCHAR& c : key)
    {
        if (c == u'\\')
            c = u'/';
    }
    return key;
}

bool IsSafeEntryName(const VeskCommon::WideString& name)
{
    if (name.empty() || name.size() > kMaxNameUnits)
        return false;
    static const VeskCommon::WideString reserved = NameKey(kStateEntryName);
    size_t start = 0, depth = 0;
    for (size_t i = 0; i <= name.size(); ++i)
    {
        WCHAR c = i < name.size() ? name[i] : u'/';
        if (c < 0x20 || c == 0x7F || c == u':')
            return false;
        // A lone surrogate would reach the disk as U+FFFD, one file for
        // several names.
        if (c >= 0xD800 && c <= 0xDBFF && !(i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF))
            return false;
        if (c >= 0xDC00 && c <= 0xDFFF && !(i > 0 && name[i - 1] >= 0xD800 && name[i - 1] <= 0xDBFF))
            return false;
        if (c == u'\\' || c == u'/')
        {
            VeskCommon::WideString part = name.substr(start, i - start);
            if (part.empty() || part == u"." || part == u".." || part.size() > kMaxComponentUnits ||
                ++depth > kMaxNameDepth || (depth == 1 && NameKey(part) == reserved))
                return false;
            start = i + 1;
        }
    }
    return true;
}

bool ReadFileTable(PatchInflater& inflater, FileCabinet& cabinet)
{
    // Each entry takes at least 44 bytes of the body; the fixed cap bounds
    // the memory of the index whatever the body holds.
    uint32_t count;
    if (!inflater.ReadU32(count) || count > kMaxTableEntries || count > inflater.Available() / 44)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id, attributes, length;
        uint8_t digest[Nimbrel::kSha256DigestSize];
        if (!inflater.ReadU32(id) || !inflater.ReadU32(attributes) ||
            inflater.ReadItems(1, sizeof(digest), digest) != 1 || !inflater.ReadU32(length))
            return false;
        if (inflater.Available() / 2 < length)
            return false; // before any memory is reserved for the name
        std::vector<uint8_t> raw;
        inflater.ReadBytes(size_t(length) * 2, raw);
        VeskCommon::WideString name(length, 0);
        for (uint32_t k = 0; k < length; ++k)
            name[k] = WCHAR(raw[2 * k] | (raw[2 * k + 1] << 8));
        CabinetEntry* entry = nullptr;
        if (!IsSafeEntryName(name) || !cabinet.AddEntry(name, &entry))
            return false;
        entry->mAttributes = attributes;
        std::memcpy(entry->mDigest, digest, sizeof(digest));
        if (!cabinet.SetEntryId(entry, id))
            return false;
    }
    return true;
}
} // namespace DiffArchive
