// The three instructions of a patch archive. An apply works on a staging
// view (ApplyStage): checks read the installation's current files, applies
// write new files into the temporary folder, verifications digest them; the
// installation itself is only changed by the commit.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "updater/FileCabinet.h"

namespace DiffArchive
{
// What an apply has decided for one installation path so far.
struct StagedFile
{
    bool mDeleted = false;
    // Digest of the bytes written to the staged file, taken as they were
    // written, so a verification needs no second read.
    bool mDigestKnown = false;
    uint8_t mDigest[Nimbrel::kSha256DigestSize] = {};
    VeskCommon::WideString mStagedPath; // the new contents, when not deleted
    // Contents an add carries whole: the commit writes them in place, so a
    // new file costs one creation instead of a staged file and a rename.
    const std::vector<uint8_t>* mContents = nullptr;
    VeskCommon::WideString mName;       // as the archive names it
    uint32_t mAttributes = 0;           // Windows attribute bits for the new file
};

struct ApplyStage
{
    VeskCommon::WideString mTarget;
    VeskCommon::WideString mTempFolder;
    std::map<VeskCommon::WideString, StagedFile> mFiles; // by NameKey
    unsigned mNextStaged = 0;

    // Where the current contents of name are: a staged file (contents held
    // in memory are written to one first), the target's file, or empty when
    // the apply has deleted it or the staged file cannot be written.
    VeskCommon::WideString CurrentPath(const VeskCommon::WideString& name);
    bool IsDeleted(const VeskCommon::WideString& name) const;
    VeskCommon::WideString NewStagedPath();
};

// A numbered file inside folder, spread over subfolders of 256; with make
// set, the first number of a subfolder creates it.
VeskCommon::WideString SpreadPath(const VeskCommon::WideString& folder, unsigned number, bool make);

struct ChangeBlock
{
    uint32_t mCopyTo = 0;
    uint32_t mSkip = 0;
    uint32_t mReserved = 0;
    std::vector<uint8_t> mData;
};

bool FileDigestMatches(const VeskCommon::WideString& path, const CabinetEntry& entry);
// The staged contents of the entry's name carry the entry's digest.
bool StagedDigestMatches(ApplyStage& stage, const CabinetEntry& entry);
// Writes bytes to a new file at path; false (the file removed) on failure.
bool WriteWholeFile(const VeskCommon::WideString& path, const std::vector<uint8_t>& bytes,
                    uint8_t digest[Nimbrel::kSha256DigestSize] = nullptr);

class DiffInstruction
{
public:
    virtual ~DiffInstruction() = default;
    virtual void Apply(ApplyStage& stage) = 0;
    virtual bool Check(ApplyStage& stage) = 0;
    virtual bool Verify(ApplyStage& stage) = 0;
};

class AddFileInstruction : public DiffInstruction
{
public:
    AddFileInstruction(const CabinetEntry* entry, std::vector<uint8_t>&& data);
    void Apply(ApplyStage& stage) override;
    bool Check(ApplyStage&) override { return true; }
    bool Verify(ApplyStage& stage) override;

private:
    const CabinetEntry* mEntry;
    std::vector<uint8_t> mData;
};

class RemoveFileInstruction : public DiffInstruction
{
public:
    explicit RemoveFileInstruction(const CabinetEntry* entry) : mEntry(entry) {}
    void Apply(ApplyStage& stage) override;
    bool Check(ApplyStage&) override { return true; }
    bool Verify(ApplyStage& stage) override;

private:
    const CabinetEntry* mEntry;
};

class ChangeFileInstruction : public DiffInstruction
{
public:
    ChangeFileInstruction(const CabinetEntry* oldEntry, const CabinetEntry* newEntry)
        : mOldEntry(oldEntry), mNewEntry(newEntry)
    {
    }
    void ReserveBlocks(size_t count) { mBlocks.reserve(count); }
    void AddBlock(ChangeBlock&& block) { mBlocks.push_back(std::move(block)); }
    void Apply(ApplyStage& stage) override;
    bool Check(ApplyStage& stage) override;
    bool Verify(ApplyStage& stage) override;
    // The installation's own file this change reads, when it reads one.
    const CabinetEntry* OldEntry() const { return mOldEntry; }
    bool ReadsInstalledFile() const { return mReadsInstalled; }

private:
    bool Rebuild(const VeskCommon::WideString& source, const VeskCommon::WideString& destination,
                 uint8_t digest[Nimbrel::kSha256DigestSize]);

    const CabinetEntry* mOldEntry;
    const CabinetEntry* mNewEntry;
    std::vector<ChangeBlock> mBlocks;
    bool mReadsInstalled = false;
};
} // namespace DiffArchive
