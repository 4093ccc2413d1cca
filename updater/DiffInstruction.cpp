#include "updater/DiffInstruction.h"

#include <cstdio>
#include <cstring>

#include "updater/ApplyFaults.h"
#include "win32/WinCrtFiles.h"
#include "win32/WinFiles.h"

namespace DiffArchive
{
namespace
{
const size_t kPiece = 65536;

bool CopyRange(FILE* from, FILE* to, uint64_t count, std::vector<uint8_t>& buffer)
{
    while (count > 0)
    {
        size_t take = size_t(std::min<uint64_t>(count, kPiece));
        if (std::fread(buffer.data(), 1, take, from) != take)
            return false;
        if (std::fwrite(buffer.data(), 1, take, to) != take)
            return false;
        count -= take;
    }
    return true;
}

// Moves forward by count bytes; false when the file ends first.
bool SkipForward(FILE* file, uint64_t count, std::vector<uint8_t>& buffer)
{
    while (count > 0)
    {
        size_t take = size_t(std::min<uint64_t>(count, kPiece));
        if (std::fread(buffer.data(), 1, take, file) != take)
            return false;
        count -= take;
    }
    return true;
}
} // namespace

VeskCommon::WideString ApplyStage::CurrentPath(const VeskCommon::WideString& name) const
{
    auto found = mFiles.find(VeskCommon::UppercaseWideText(name));
    if (found == mFiles.end())
        return VeskCommon::ResolveWidePath(name, mTarget);
    return found->second.mDeleted ? VeskCommon::WideString() : found->second.mStagedPath;
}

VeskCommon::WideString ApplyStage::NewStagedPath()
{
    return VeskCommon::ResolveWidePath(VeskCommon::FormatWideText(u"s%u", mNextStaged++), mTempFolder);
}

bool FileDigestMatches(const VeskCommon::WideString& path, const CabinetEntry& entry)
{
    uint8_t digest[Nimbrel::kSha256DigestSize];
    if (path.empty() || !Nimbrel::FileDigest(path, digest))
        return false;
    return std::memcmp(digest, entry.mDigest, sizeof(digest)) == 0;
}

AddFileInstruction::AddFileInstruction(const CabinetEntry* entry, std::vector<uint8_t>&& data)
    : mEntry(entry), mData(std::move(data))
{
}

void AddFileInstruction::Apply(ApplyStage& stage)
{
    StagedFile& staged = stage.mFiles[VeskCommon::UppercaseWideText(mEntry->mName)];
    staged.mDeleted = false;
    staged.mName = mEntry->mName;
    staged.mStagedPath = stage.NewStagedPath();
    FILE* file = ApplyFileStepAllowed() ? _wfopen(staged.mStagedPath.c_str(), u"wb") : nullptr;
    if (file == nullptr)
        return; // the verification fails
    bool ok = mData.empty() || std::fwrite(mData.data(), 1, mData.size(), file) == mData.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        DeleteFileW(staged.mStagedPath.c_str());
}

bool AddFileInstruction::Verify(ApplyStage& stage)
{
    return FileDigestMatches(stage.CurrentPath(mEntry->mName), *mEntry);
}

void RemoveFileInstruction::Apply(ApplyStage& stage)
{
    StagedFile& staged = stage.mFiles[VeskCommon::UppercaseWideText(mEntry->mName)];
    staged.mDeleted = true;
    staged.mName = mEntry->mName;
    staged.mStagedPath.clear();
}

bool RemoveFileInstruction::Verify(ApplyStage& stage)
{
    return stage.CurrentPath(mEntry->mName).empty();
}

bool ChangeFileInstruction::Check(ApplyStage& stage)
{
    VeskCommon::WideString source = stage.CurrentPath(mOldEntry->mName);
    mReadsInstalled = stage.mFiles.count(VeskCommon::UppercaseWideText(mOldEntry->mName)) == 0;
    return FileDigestMatches(source, *mOldEntry);
}

bool ChangeFileInstruction::Rebuild(const VeskCommon::WideString& source,
                                    const VeskCommon::WideString& destination)
{
    FILE* in = _wfopen(source.c_str(), u"rb");
    if (in == nullptr)
        return false;
    FILE* out = ApplyFileStepAllowed() ? _wfopen(destination.c_str(), u"wb") : nullptr;
    if (out == nullptr)
    {
        std::fclose(in);
        return false;
    }
    std::vector<uint8_t> buffer(kPiece);
    uint64_t position = 0;
    bool ok = true;
    for (const ChangeBlock& block : mBlocks)
    {
        if (position < block.mCopyTo)
        {
            ok = CopyRange(in, out, block.mCopyTo - position, buffer);
            position = block.mCopyTo;
        }
        if (ok && !block.mData.empty())
            ok = std::fwrite(block.mData.data(), 1, block.mData.size(), out) == block.mData.size();
        // Skipping past the end is as wrong as copying past it.
        if (ok)
            ok = SkipForward(in, block.mSkip, buffer);
        position += block.mSkip;
        if (!ok)
            break;
    }
    while (ok)
    {
        size_t n = std::fread(buffer.data(), 1, kPiece, in);
        if (n > 0 && std::fwrite(buffer.data(), 1, n, out) != n)
            ok = false;
        if (n < kPiece)
        {
            ok = ok && std::ferror(in) == 0;
            break;
        }
    }
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

void ChangeFileInstruction::Apply(ApplyStage& stage)
{
    VeskCommon::WideString source = stage.CurrentPath(mOldEntry->mName);
    VeskCommon::WideString destination = stage.NewStagedPath();
    bool rebuilt = !source.empty() && Rebuild(source, destination);
    if (!rebuilt)
        DeleteFileW(destination.c_str());
    // A change under a new name leaves nothing under the old one.
    if (VeskCommon::UppercaseWideText(mOldEntry->mName) != VeskCommon::UppercaseWideText(mNewEntry->mName))
    {
        StagedFile& old = stage.mFiles[VeskCommon::UppercaseWideText(mOldEntry->mName)];
        old.mDeleted = true;
        old.mName = mOldEntry->mName;
        old.mStagedPath.clear();
    }
    StagedFile& staged = stage.mFiles[VeskCommon::UppercaseWideText(mNewEntry->mName)];
    staged.mDeleted = false;
    staged.mName = mNewEntry->mName;
    staged.mStagedPath = rebuilt ? destination : VeskCommon::WideString();
}

bool ChangeFileInstruction::Verify(ApplyStage& stage)
{
    return FileDigestMatches(stage.CurrentPath(mNewEntry->mName), *mNewEntry);
}
} // namespace DiffArchive
