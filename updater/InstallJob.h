// One installation, shared between the manager and its worker thread. The
// only value both touch is mResult: the worker stores its final value with
// release ordering as its last access, the manager loads it with acquire.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "updater/PackageNote.h"
#include "updater/WideCommon.h"

namespace Nimbrel
{
enum InstallResult : int32_t
{
    INSTALL_PENDING = 0,
    INSTALL_RUNNING = 1,
    INSTALL_FAILED = 2,
    INSTALL_SUCCEEDED = 3,
};

class InstallJob
{
public:
    InstallJob(uint32_t updateID, const VeskCommon::WideString& archivePath,
               const VeskCommon::WideString& targetFolder, const VeskCommon::WideString& fileSignature);
    InstallJob(const InstallJob&) = delete;
    InstallJob& operator=(const InstallJob&) = delete;

    // Notes the job for recovery after a crash and starts the worker; false
    // when the thread could not be made.
    bool Start();
    // Waits for the worker to end.
    void Join();
    InstallResult Result() const { return mResult.load(std::memory_order_acquire); }

    const uint32_t mUpdateID;
    const VeskCommon::WideString mArchivePath;
    const VeskCommon::WideString mTargetFolder;
    // Checked by the worker on the very bytes it loads.
    const VeskCommon::WideString mFileSignature;

private:
    static void InstallThreadMain(InstallJob* job);

    std::atomic<InstallResult> mResult;
    std::thread mThread;
    PackageNote mNote;
};
} // namespace Nimbrel
