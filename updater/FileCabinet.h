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

// A relative name that stays inside the folder it is joined to: not empty,
// no drive, ':' or leading separator, no empty, "." or ".." component, no
// NUL or control character. '\' and '/' both separate.
bool IsSafeEntryName(const VeskCommon::WideString& name);

bool ReadFileTable(PatchInflater& inflater, FileCabinet& cabinet);
} // namespace DiffArchive
