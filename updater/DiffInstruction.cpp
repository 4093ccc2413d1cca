#include "updater/DiffInstruction.h"

#include <cstdio>
#include <cstring>

#include "updater/ApplyFaults.h"
#include "win32/WinCrtFiles.h"
#include "win32/WinFiles.h"
#include "win32/WinWideFiles.h"

namespace DiffArchive
{
namespace
{
const size_t kPiece = 65536;

bool WriteHashed(FILE* to, const uint8_t* bytes, size_t count, Nimbrel::Sha256Context& digest)
{
    Nimbrel::Sha256Update(bytes, uint32_t(count), digest);
    return count == 0 || std::fwrite(bytes, 1, count, to) == count;
}

bool CopyRange(FILE* from, FILE* to, uint64_t count, std::vector<uint8_t>& buffer, Nimbrel::Sha256Context& digest)
{
    while (count > 0)
    {
        size_t take = size_t(std::min<uint64_t>(count, kPiece));
        if (std::fread(buffer.data(), 1, take, from) != take)
            return false;
        if (!WriteHashed(to, buffer.data(), take, digest))
            return false;
        count -= take;
    }
    return true;
}

// Moves forward by count bytes; a skip past the end leaves the file at its
// end, so nothing of it follows.
void SkipForward(FILE* file, uint64_t count, std::vector<uint8_t>& buffer)
{
    while (count > 0)
    {
        size_t take = size_t(std::min<uint64_t>(count, kPiece));
        if (std::fread(buffer.data(), 1, take, file) != take)
            return;
        count -= take;
    }
}
} // namespace

VeskCommon::WideString ApplyStage::CurrentPath(const VeskCommon::WideString& name)
{
    auto found = mFiles.find(NameKey(name));
    if (found == mFiles.end())
        return VeskCommon::ResolveWidePath(name, mTarget);
    StagedFile& staged = found->second;
    if (staged.mDeleted)
        return VeskCommon::WideString();
    if (staged.mContents != nullptr)
    {
        // A later change reads what an add wrote.
        VeskCommon::WideString path = NewStagedPath();
        if (!WriteWholeFile(path, *staged.mContents))
            return VeskCommon::WideString();
        staged.mStagedPath = path;
        staged.mContents = nullptr;
    }
    return staged.mStagedPath;
}

bool ApplyStage::IsDeleted(const VeskCommon::WideString& name) const
{
    auto found = mFiles.find(NameKey(name));
    return found != mFiles.end() && found->second.mDeleted;
}

bool WriteWholeFile(const VeskCommon::WideString& path, const std::vector<uint8_t>& bytes,
                    uint8_t digest[Nimbrel::kSha256DigestSize])
{
    FILE* file = ApplyFileStepAllowed() ? _wfopen(path.c_str(), u"wb") : nullptr;
    if (file == nullptr)
        return false;
    Nimbrel::Sha256Context context;
    Nimbrel::Sha256Init(context);
    bool ok = digest != nullptr ? WriteHashed(file, bytes.data(), bytes.size(), context)
                                : bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        DeleteFileW(path.c_str());
    else if (digest != nullptr)
        Nimbrel::Sha256Final(digest, context);
    return ok;
}

VeskCommon::WideString ApplyStage::NewStagedPath()
{
    return SpreadPath(mTempFolder, mNextStaged++, true);
}

VeskCommon::WideString SpreadPath(const VeskCommon::WideString& folder, unsigned number, bool make)
{
    // A few hundred names a folder: a name that misses is looked up again
    // by scanning its folder, which must stay short.
    VeskCommon::WideString group = VeskCommon::ResolveWidePath(VeskCommon::FormatWideText(u"%u", number >> 8), folder);
    if (make && (number & 0xFF) == 0 && ApplyFileStepAllowed())
        CreateDirectoryW(group.c_str(), nullptr);
    return VeskCommon::ResolveWidePath(VeskCommon::FormatWideText(u"%u", number), group);
}

bool StagedDigestMatches(ApplyStage& stage, const CabinetEntry& entry)
{
    auto found = stage.mFiles.find(NameKey(entry.mName));
    if (found == stage.mFiles.end() || found->second.mDeleted)
        return FileDigestMatches(stage.CurrentPath(entry.mName), entry);
    const StagedFile& staged = found->second;
    return staged.mDigestKnown && (staged.mContents != nullptr || !staged.mStagedPath.empty()) &&
           std::memcmp(staged.mDigest, entry.mDigest, sizeof(staged.mDigest)) == 0;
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
    StagedFile& staged = stage.mFiles[NameKey(mEntry->mName)];
    staged.mDeleted = false;
    staged.mName = mEntry->mName;
    staged.mAttributes = mEntry->mAttributes;
    staged.mStagedPath.clear();
    staged.mContents = &mData;
    Nimbrel::Sha256Context digest;
    Nimbrel::Sha256Init(digest);
    for (size_t at = 0; at < mData.size(); at += kPiece)
        Nimbrel::Sha256Update(mData.data() + at, uint32_t(std::min(kPiece, mData.size() - at)), digest);
    Nimbrel::Sha256Final(staged.mDigest, digest);
    staged.mDigestKnown = true;
}

bool AddFileInstruction::Verify(ApplyStage& stage)
{
    return StagedDigestMatches(stage, *mEntry);
}

void RemoveFileInstruction::Apply(ApplyStage& stage)
{
    StagedFile& staged = stage.mFiles[NameKey(mEntry->mName)];
    staged.mDeleted = true;
    staged.mName = mEntry->mName;
    staged.mStagedPath.clear();
    staged.mContents = nullptr;
}

bool RemoveFileInstruction::Verify(ApplyStage& stage)
{
    return stage.IsDeleted(mEntry->mName);
}

bool ChangeFileInstruction::Check(ApplyStage& stage)
{
    VeskCommon::WideString source = stage.CurrentPath(mOldEntry->mName);
    mReadsInstalled = stage.mFiles.count(NameKey(mOldEntry->mName)) == 0;
    return FileDigestMatches(source, *mOldEntry);
}

bool ChangeFileInstruction::Rebuild(const VeskCommon::WideString& source,
                                    const VeskCommon::WideString& destination,
                                    uint8_t result[Nimbrel::kSha256DigestSize])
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
    Nimbrel::Sha256Context digest;
    Nimbrel::Sha256Init(digest);
    uint64_t position = 0;
    bool ok = true;
    for (const ChangeBlock& block : mBlocks)
    {
        if (position < block.mCopyTo)
        {
            ok = CopyRange(in, out, block.mCopyTo - position, buffer, digest);
            position = block.mCopyTo;
        }
        if (ok)
            ok = WriteHashed(out, block.mData.data(), block.mData.size(), digest);
        if (ok)
            SkipForward(in, block.mSkip, buffer);
        position += block.mSkip;
        if (!ok)
            break;
    }
    while (ok)
    {
        size_t n = std::fread(buffer.data(), 1, kPiece, in);
        if (!WriteHashed(out, buffer.data(), n, digest))
            ok = false;
        if (n < kPiece)
        {
            ok = ok && std::ferror(in) == 0;
            break;
        }
    }
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    if (ok)
        Nimbrel::Sha256Final(result, digest);
    return ok;
}

void ChangeFileInstruction::Apply(ApplyStage& stage)
{
    VeskCommon::WideString source = stage.CurrentPath(mOldEntry->mName);
    VeskCommon::WideString destination = stage.NewStagedPath();
    uint8_t digest[Nimbrel::kSha256DigestSize];
    bool rebuilt = !source.empty() && Rebuild(source, destination, digest);
    if (!rebuilt)
        DeleteFileW(destination.c_str());
    // A change under a new name leaves nothing under the old one.
    if (NameKey(mOldEntry->mName) != NameKey(mNewEntry->mName))
    {
        StagedFile& old = stage.mFiles[NameKey(mOldEntry->mName)];
        old.mDeleted = true;
        old.mName = mOldEntry->mName;
        old.mStagedPath.clear();
        old.mContents = nullptr;
    }
    StagedFile& staged = stage.mFiles[NameKey(mNewEntry->mName)];
    staged.mDeleted = false;
    staged.mName = mNewEntry->mName;
    staged.mAttributes = mNewEntry->mAttributes;
    staged.mStagedPath = rebuilt ? destination : VeskCommon::WideString();
    staged.mContents = nullptr;
    staged.mDigestKnown = rebuilt;
    if (rebuilt)
        std::memcpy(staged.mDigest, digest, sizeof(digest));
}

bool ChangeFileInstruction::Verify(ApplyStage& stage)
{
    return StagedDigestMatches(stage, *mNewEntry);
}
} // namespace DiffArchive
