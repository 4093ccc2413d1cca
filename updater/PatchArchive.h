// A patch archive (".pca"): the old and new file tables and the add,
// delete and change instructions that turn one content version into the
// next. Load reads and checks it whole; Apply changes an installation so
// that it ends either wholly old or wholly new.
#pragma once

#include <memory>
#include <vector>

#include "updater/DiffInstruction.h"
#include "updater/FileCabinet.h"

namespace DiffArchive
{
class InstallationState;

enum ApplyResult
{
    APPLY_OK = 0,
    APPLY_FAILED = 1,
    APPLY_VERIFY_FAILED = 2,
};

// Default caps: the archive file and its inflated body.
const size_t kDefaultMaxArchiveBytes = size_t(1) << 30;
const size_t kDefaultMaxBodyBytes = size_t(1) << 30;

class PatchArchive
{
public:
    PatchArchive();
    PatchArchive(const PatchArchive&) = delete;
    PatchArchive& operator=(const PatchArchive&) = delete;
    ~PatchArchive();

    bool Load(const VeskCommon::WideString& path, size_t maxBodyBytes = kDefaultMaxBodyBytes);
    // The same from bytes already in memory (a file read once and checked).
    bool LoadBytes(const uint8_t* bytes, size_t size, size_t maxBodyBytes = kDefaultMaxBodyBytes);
    void Clear();
    ApplyResult Apply(const VeskCommon::WideString& target);

    const FileCabinet& OldFiles() const { return mOldFiles; }
    const FileCabinet& NewFiles() const { return mNewFiles; }
    size_t InstructionCount() const { return mInstructions.size(); }

private:
    ApplyResult ApplyLocked(InstallationState& state);
    bool Inflate(const uint8_t* bytes, size_t size, size_t maxBodyBytes);
    bool ReadBody(PatchInflater& inflater);

    FileCabinet mOldFiles;
    FileCabinet mNewFiles;
    std::vector<std::unique_ptr<DiffInstruction>> mInstructions;
};

// Reads a whole file into memory, refusing one above maxBytes.
bool ReadWholeFile(const VeskCommon::WideString& path, size_t maxBytes, std::vector<uint8_t>& out);
} // namespace DiffArchive
