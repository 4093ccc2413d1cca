// One file table of a patch archive: entries indexed by upper-cased name
// and by id, both unique within the table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "updater/Sha256.h"
#include "updater/WideCommon.h"

namespace DiffArchive
{
class PatchInflater;

struct CabinetEntry
{
    VeskCommon::WideString mName;
    uint8_t mDigest[Nimbrel::kSha256DigestSize] = {};
    uint32_t mAttributes = 0;
    uint32_t mId = 0;
};

class FileCabinet
{
public:
    FileCabinet() = default;
    FileCabinet(const FileCabinet&) = delete;
    FileCabinet& operator=(const FileCabinet&) = delete;
    virtual ~FileCabinet() = default;

    bool AddEntry(const VeskCommon::WideString& name, CabinetEntry** out);
    bool SetEntryId(CabinetEntry* entry, uint32_t id);
    CabinetEntry* FindByName(const VeskCommon::WideString& name) const;
    CabinetEntry* FindById(uint32_t id) const;
    void Clear();
    size_t Count() const { return mEntries.size(); }

private:
    std::vector<std::unique_ptr<CabinetEntry>> mEntries;
    std::map<VeskCommon::WideString, CabinetEntry*> mByName;
    std::map<uint32_t, CabinetEntry*> mById;
};

// The library's own entry inside an installation (lock, journal, staging,
// backups): never content, and no archive name may reach into it.
extern const char16_t kStateEntryName[];

// Limits on names, within what file systems hold anyway; they also keep
// the folder bookkeeping of an apply small.
const size_t kMaxNameUnits = 1024;
const size_t kMaxComponentUnits = 255;
const size_t kMaxNameDepth = 64;
// Limits on what one archive may hold, so the objects made for it stay
// bounded whatever its body claims.
const uint32_t kMaxTableEntries = 1u << 20;
const uint32_t kMaxInstructions = 1u << 21;
const uint32_t kMaxChangeBlocks = 1u << 22; // over all change instructions

// A relative name that stays inside the folder it is joined to: not empty,
// no drive, ':' or leading separator, no empty, "." or ".." component, no
// NUL or control character, no lone surrogate, within the limits above,
// not inside the library's own entry. '\' and '/' both separate.
bool IsSafeEntryName(const VeskCommon::WideString& name);
// The key two names share exactly when the installation holds them as one
// file: upper-cased, both separators alike.
VeskCommon::WideString NameKey(const VeskCommon::WideString& name);

bool ReadFileTable(PatchInflater& inflater, FileCabinet& cabinet);
} // namespace DiffArchive
