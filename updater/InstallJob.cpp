#include "updater/InstallJob.h"

#include <new>
#include <vector>

#include "updater/PackageSignature.h"
#include "updater/PatchArchive.h"

namespace Nimbrel
{
InstallJob::InstallJob(uint32_t updateID, const VeskCommon::WideString& archivePath,
                       const VeskCommon::WideString& targetFolder,
                       const VeskCommon::WideString& fileSignature)
    : mUpdateID(updateID), mArchivePath(archivePath), mTargetFolder(targetFolder),
      mFileSignature(fileSignature), mResult(INSTALL_PENDING)
{
}

bool InstallJob::Start()
{
    // Without a note (no temporary folder) the install still runs: a commit
    // it leaves half done is then recovered by the next apply to the folder.
    mNote.Create(mTargetFolder, mArchivePath);
    try
    {
        mThread = std::thread(InstallThreadMain, this);
    }
    catch (...)
    {
        mNote.Remove();
        return false;
    }
    return true;
}

void InstallJob::Join()
{
    if (mThread.joinable())
        mThread.join();
}

void InstallJob::InstallThreadMain(InstallJob* job)
{
    job->mResult.store(INSTALL_RUNNING, std::memory_order_relaxed);
    InstallResult outcome = INSTALL_FAILED;
    try
    {
        // The package is read once; its signature is checked on exactly the
        // bytes that are then loaded.
        std::vector<uint8_t> bytes;
        if (DiffArchive::ReadWholeFile(job->mArchivePath, DiffArchive::kDefaultMaxArchiveBytes, bytes))
        {
            Sha256Context context;
            Sha256Init(context);
            for (size_t at = 0; at < bytes.size(); at += 1u << 30)
                Sha256Update(bytes.data() + at, uint32_t(std::min<size_t>(bytes.size() - at, 1u << 30)), context);
            uint8_t digest[kSha256DigestSize];
            Sha256Final(digest, context);
            DiffArchive::PatchArchive archive;
            if (VerifySignature(FILE_SIGNATURE_KEY, DigestHexText(digest), job->mFileSignature) &&
                archive.LoadBytes(bytes.data(), bytes.size()) &&
                archive.Apply(job->mTargetFolder) == DiffArchive::APPLY_OK)
                outcome = INSTALL_SUCCEEDED;
        }
    }
    catch (const std::bad_alloc&)
    {
        outcome = INSTALL_FAILED; // a package too large for this process
    }
    job->mResult.store(outcome, std::memory_order_release);
}
} // namespace Nimbrel
