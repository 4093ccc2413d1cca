#include "updater/ContentUpdateManager.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "updater/ContentUpdateChecker.h"
#include "updater/GenericIteratorImpl.h"
#include "updater/InstallationState.h"
#include "updater/PatchArchive.h"
#include "updater/PackageSignature.h"
#include "win32/WinCrtFiles.h"
#include "win32/WinFiles.h"
#include "win32/WinWideFiles.h"

namespace Nimbrel
{
using VeskCommon::WideString;

namespace
{
enum DownloadStatus
{
    DOWNLOAD_FINISHED = 0,
    DOWNLOAD_RUNNING = 1,
    DOWNLOAD_RUNNING_TEXT = 2,
    DOWNLOAD_FAILED = 3,
};

// The size the manifest gives must be the downloaded file's, and no
// package above the archive cap is ever worth a download or an install.
bool PackageSizeFits(const WideString& path, int64_t expected)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool known = GetFileSizeEx(file, &size) != FALSE;
    CloseHandle(file);
    return known && size.QuadPart <= int64_t(DiffArchive::kDefaultMaxArchiveBytes) &&
           (expected < 0 || size.QuadPart == expected);
}
} // namespace

ContentUpdateDownloader::ContentUpdateDownloader(uint32_t updateID, IContentDownload* download)
    : mUpdateID(updateID), mDownload(download), mOrphaned(false)
{
    mDownload->AddRef();
}

ContentUpdateDownloader::~ContentUpdateDownloader()
{
    mDownload->Release();
}

ContentUpdateManager::ContentUpdateManager(INimbrelSystem* system)
    : mNextUpdateID(0), mNextCheckTime(0), mCheckInterval(0), mRetryDelay(0), mSystem(system)
{
    mSystem->AddRef();
    // Nothing may read an installation a dead apply left half done.
    PackageNote::RecoverAbandoned();
}

ContentUpdateManager::~ContentUpdateManager()
{
    Update();
    mCheckers.clear();
    // A download stopped here never finished: its partial file goes.
    for (auto& record : mDownloads)
    {
        record->mDownload->Cancel();
        DeleteFileW(record->mPath.c_str());
    }
    mDownloads.clear();
    while (!mInstallJobs.empty())
    {
        PollInstalls();
        if (!mInstallJobs.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mSystem->Release();
    for (auto& entry : mUpdates)
        entry.second->Release();
    mUpdates.clear();
    mProductUpdates.clear();
}

void ContentUpdateManager::Update()
{
    PollCheckers();
    PollDownloads();
    PollInstalls();
}

void ContentUpdateManager::PollCheckers()
{
    for (auto it = mCheckers.begin(); it != mCheckers.end();)
    {
        ContentUpdateChecker& checker = **it;
        CheckerState state = checker.Poll();
        if (state == CHECK_IDLE || state == CHECK_RUNNING)
        {
            ++it;
            continue;
        }
        int64_t now = _time64(nullptr);
        uint32_t delay;
        if (state == CHECK_MANIFEST_READY || state == CHECK_GLOBAL_MANIFEST_READY ||
            state == CHECK_NO_UPDATE)
        {
            if (state != CHECK_NO_UPDATE)
                checker.ProcessManifest(*this);
            uint32_t low = mCheckInterval / 2;
            delay = RandomDelay(low, mCheckInterval + low);
        }
        else
        {
            delay = mRetryDelay;
        }
        int64_t candidate = now + int64_t(delay);
        if (candidate < mNextCheckTime || mNextCheckTime < now)
            mNextCheckTime = candidate;
        if (checker.Poll() == state)
            it = mCheckers.erase(it);
        else
            ++it;
    }
}

uint32_t ContentUpdateManager::RandomDelay(uint32_t low, uint32_t high)
{
    IContentUpdateHost* host = mSystem->GetHost();
    double r = host != nullptr ? host->Random01() : 0.0;
    if (!(r >= 0.0) || r >= 1.0)
        r = 0.0; // a host outside [0, 1) must not push the delay past high
    double span = double(uint32_t(high - low + 1));
    return uint32_t(uint64_t(r * span + double(low)));
}

void ContentUpdateManager::PollDownloads()
{
    for (auto it = mDownloads.begin(); it != mDownloads.end();)
    {
        ContentUpdateDownloader& record = **it;
        record.mDownload->Update();
        int status = record.mDownload->GetStatus();
        if (status == DOWNLOAD_RUNNING || status == DOWNLOAD_RUNNING_TEXT)
        {
            ++it;
            continue;
        }
        if (record.mOrphaned)
        {
            DeleteFileW(record.mPath.c_str());
        }
        else if (status == DOWNLOAD_FINISHED)
        {
            ContentUpdateInformation* information = Find(record.mUpdateID);
            if (information != nullptr &&
                !PackageSizeFits(record.mPath, information->GetVersionInformation()->GetSize()))
            {
                // A file of another size than announced is a failed download.
                RemoveUpdate(record.mUpdateID);
                DeleteFileW(record.mPath.c_str());
                if (IContentUpdateHost* host = mSystem->GetHost())
                    host->ReportDownloadFailure(int(mRetryDelay));
            }
            else if (information != nullptr)
            {
                if (CheckFileSignature(*information))
                    information->SetState(UPDATE_DOWNLOADED);
                else
                    RemoveUpdate(record.mUpdateID);
            }
        }
        else
        {
            if (status == DOWNLOAD_FAILED)
            {
                // The file is deleted below as the record's own.
                RemoveUpdate(record.mUpdateID);
            }
            else if (ContentUpdateInformation* information = Find(record.mUpdateID))
            {
                // The update goes back to available, its partial file away.
                information->SetState(UPDATE_AVAILABLE);
                information->ClearDownloadedFile();
            }
            DeleteFileW(record.mPath.c_str());
            if (IContentUpdateHost* host = mSystem->GetHost())
                host->ReportDownloadFailure(int(mRetryDelay));
        }
        if (record.mOrphaned)
            DeleteFileW(record.mPath.c_str()); // removed while it was being checked
        it = mDownloads.erase(it);
    }
}

void ContentUpdateManager::PollInstalls()
{
    for (auto it = mInstallJobs.begin(); it != mInstallJobs.end();)
    {
        InstallJob& job = **it;
        InstallResult result = job.Result();
        if (result == INSTALL_PENDING || result == INSTALL_RUNNING)
        {
            ++it;
            continue;
        }
        job.Join();
        if (ContentUpdateInformation* information = Find(job.mUpdateID))
        {
            if (result == INSTALL_SUCCEEDED)
            {
                information->SetState(UPDATE_INSTALLED);
                if (DeleteFileW(job.mArchivePath.c_str()))
                    information->ClearDownloadedFile();
            }
            else
            {
                // The package stays for another try.
                information->SetState(UPDATE_INSTALL_FAILED);
            }
        }
        else if (IsInsideFolder(job.mArchivePath, mDownloadFolder))
        {
            DeleteFileW(job.mArchivePath.c_str()); // removed while it was installing
        }
        it = mInstallJobs.erase(it);
    }
}

bool ContentUpdateManager::CheckForUpdates(BSTR baseAddress, BSTR product, BSTR currentVersion,
                                           const WCHAR* language)
{
    IContentUpdateHost* host = mSystem->GetHost();
    if (host == nullptr || language == nullptr)
        return false;
    // A check compares with the installed version: recover first.
    PackageNote::RecoverAbandoned();
    std::unique_ptr<ContentUpdateChecker> checker(
        new (std::nothrow) ContentUpdateChecker(baseAddress, product, currentVersion, language));
    if (!checker)
        return false;
    IContentDownload* download = nullptr;
    if (!host->CreateDownload(&download) || download == nullptr)
        return false;
    checker->StartLatestFetch(download);
    mCheckers.push_back(std::move(checker));
    return true;
}

bool ContentUpdateManager::StartDownload(uint32_t id)
{
    ContentUpdateInformation* information = Find(id);
    if (information == nullptr || information->GetState() != UPDATE_AVAILABLE)
        return false;
    IContentUpdateHost* host = mSystem->GetHost();
    if (host == nullptr)
        return false;
    VeskCommon::MakeFolderPath(mDownloadFolder);
    WideString path;
    do
    {
        WideString name;
        for (int i = 0; i < 16; ++i)
        {
            int letter = host->RandomInt(25);
            name += WCHAR(u'A' + std::min(std::max(letter, 0), 25));
        }
        path = VeskCommon::ResolveWidePath(name + u".pca", mDownloadFolder);
    } while (VeskCommon::FileExists(path));

    IContentDownload* download = nullptr;
    if (!host->CreateDownload(&download) || download == nullptr)
        return false;
    std::unique_ptr<ContentUpdateDownloader> record(new ContentUpdateDownloader(id, download));
    record->mPath = path;
    record->mNote.Create(VeskCommon::WideString(), path);
    BSTR destination = SysAllocStringLen(path.c_str(), UINT(path.size()));
    record->mDownload->SetDestinationFile(destination);
    SysFreeString(destination);
    record->mDownload->Start(information->GetVersionInformation()->GetURI());
    mDownloads.push_back(std::move(record));
    information->SetState(UPDATE_DOWNLOADING);
    information->SetDownloadedFile(path);
    return true;
}

void ContentUpdateManager::CancelDownload(uint32_t id)
{
    for (auto& record : mDownloads)
    {
        if (record->mUpdateID == id)
        {
            record->mDownload->Cancel();
            return;
        }
    }
}

bool ContentUpdateManager::InstallRunningInto(const WideString& target) const
{
    WideString key = VeskCommon::UppercaseWideText(target);
    for (const auto& job : mInstallJobs)
    {
        if (VeskCommon::UppercaseWideText(job->mTargetFolder) == key)
            return true;
    }
    return false;
}

bool ContentUpdateManager::Install(uint32_t id, BSTR targetFolder)
{
    ContentUpdateInformation* information = Find(id);
    if (information == nullptr)
        return false;
    UpdateState state = information->GetState();
    if (state != UPDATE_DOWNLOADED && state != UPDATE_INSTALL_FAILED)
        return false;
    // One spelling per folder, for the busy set and for the apply's lock.
    WideString target = DiffArchive::InstallationState::CanonicalFolder(VeskCommon::WideFromBstr(targetFolder));
    if (target.empty() || InstallRunningInto(target))
        return false;
    WideString archive = VeskCommon::WideFromBstr(information->GetDownloadedFile());
    if (!PackageSizeFits(archive, -1) || !CheckFileSignature(*information))
    {
        if (!archive.empty())
            DeleteFileW(archive.c_str());
        RemoveUpdate(id);
        return false;
    }
    std::unique_ptr<InstallJob> job(new InstallJob(
        id, archive, target,
        VeskCommon::WideFromBstr(information->GetVersionInformation()->GetFileSignature())));
    if (!job->Start())
        return false; // nothing started; the update stays downloaded
    information->SetState(UPDATE_INSTALLING);
    mInstallJobs.push_back(std::move(job));
    return true;
}

IContentUpdateIDIterator* ContentUpdateManager::GetUpdateIDs(BSTR product)
{
    WideString name = VeskCommon::WideFromBstr(product);
    std::vector<uint32_t> ids;
    auto range = mProductUpdates.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        ids.push_back(it->second);
    if (ids.empty())
        return nullptr;
    UpdateIDIterator* iterator = new (std::nothrow) UpdateIDIterator(ids);
    if (iterator == nullptr)
        return nullptr;
    iterator->AddRef();
    return iterator;
}

IContentUpdateProductIterator* ContentUpdateManager::GetProducts()
{
    std::vector<VeskCommon::temp_BSTR> names;
    for (auto it = mProductUpdates.begin(); it != mProductUpdates.end();
         it = mProductUpdates.upper_bound(it->first))
        names.emplace_back(it->first);
    if (names.empty())
        return nullptr;
    ProductIterator* iterator = new (std::nothrow) ProductIterator(names);
    if (iterator == nullptr)
        return nullptr;
    iterator->AddRef();
    return iterator;
}

IContentUpdateInformation* ContentUpdateManager::GetUpdateInformation(uint32_t id)
{
    return Find(id);
}

ContentUpdateInformation* ContentUpdateManager::Find(uint32_t id)
{
    auto found = mUpdates.find(id);
    return found == mUpdates.end() ? nullptr : found->second;
}

bool ContentUpdateManager::RemoveUpdate(uint32_t id)
{
    ContentUpdateInformation* information = Find(id);
    if (information == nullptr)
        return false;
    bool downloading = false;
    for (auto& record : mDownloads)
    {
        if (record->mUpdateID == id && !record->mOrphaned)
        {
            // The host may still be writing: the file goes when it stops.
            record->mDownload->Cancel();
            record->mOrphaned = true;
            downloading = true;
        }
    }
    bool installing = false;
    for (auto& job : mInstallJobs)
        installing = installing || job->mUpdateID == id;
    WideString file = VeskCommon::WideFromBstr(information->GetDownloadedFile());
    if (!downloading && !installing && !file.empty() &&
        information->IsInsideDownloadFolder(mDownloadFolder))
        DeleteFileW(file.c_str());
    WideString product = VeskCommon::WideFromBstr(information->GetProductName());
    auto range = mProductUpdates.equal_range(product);
    for (auto it = range.first; it != range.second;)
    {
        if (it->second == id)
            it = mProductUpdates.erase(it);
        else
            ++it;
    }
    mUpdates.erase(id);
    information->Release();
    return true;
}

void ContentUpdateManager::SetIntervals(uint32_t retryDelay, uint32_t checkInterval)
{
    mRetryDelay = retryDelay;
    mCheckInterval = checkInterval;
}

void ContentUpdateManager::SetDownloadFolder(BSTR folder)
{
    mDownloadFolder = VeskCommon::WideFromBstr(folder);
}

void ContentUpdateManager::RecordUpdate(ContentUpdateInformation* information)
{
    information->AddRef();
    uint32_t id = mNextUpdateID++;
    mUpdates[id] = information;
    mProductUpdates.emplace(VeskCommon::WideFromBstr(information->GetProductName()), id);
}
} // namespace Nimbrel
