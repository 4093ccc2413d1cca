// The update manager a launcher drives from one thread: it runs checks,
// keeps the updates they found under numeric ids, runs package downloads
// through the host's download objects and installs packages on worker
// threads. Nothing advances without Update.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "updater/ComObject.h"
#include "updater/ContentUpdateInformation.h"
#include "updater/InstallJob.h"
#include "updater/PackageNote.h"
#include "updater/WideCommon.h"

namespace Nimbrel
{
class ContentUpdateChecker;

// One running package download; holds a reference on the download object.
class ContentUpdateDownloader
{
public:
    ContentUpdateDownloader(uint32_t updateID, IContentDownload* download);
    ContentUpdateDownloader(const ContentUpdateDownloader&) = delete;
    ContentUpdateDownloader& operator=(const ContentUpdateDownloader&) = delete;
    virtual ~ContentUpdateDownloader();

    uint32_t mUpdateID;
    IContentDownload* mDownload;
    // The package file this download writes.
    VeskCommon::WideString mPath;
    // RemoveUpdate cancelled it: its file is deleted once it has stopped.
    bool mOrphaned;
    // Lets the next manager remove the file should this process die.
    PackageNote mNote;
};

class ContentUpdateManager : public ComObject<IContentUpdateManager, &IID_IContentUpdateManager>
{
public:
    explicit ContentUpdateManager(INimbrelSystem* system);
    ~ContentUpdateManager() override;

    void Update() override;
    bool CheckForUpdates(BSTR baseAddress, BSTR product, BSTR currentVersion,
                         const WCHAR* language) override;
    bool StartDownload(uint32_t id) override;
    void CancelDownload(uint32_t id) override;
    bool Install(uint32_t id, BSTR targetFolder) override;
    IContentUpdateIDIterator* GetUpdateIDs(BSTR product) override;
    IContentUpdateProductIterator* GetProducts() override;
    IContentUpdateInformation* GetUpdateInformation(uint32_t id) override;
    bool RemoveUpdate(uint32_t id) override;
    bool IsChecking() override { return !mCheckers.empty(); }
    uint32_t GetNextCheckTime() override { return uint32_t(mNextCheckTime); }
    INimbrelSystem* GetSystem() override { return mSystem; }
    void SetIntervals(uint32_t retryDelay, uint32_t checkInterval) override;
    void SetDownloadFolder(BSTR folder) override;

    // Used by the checker: records an update (one reference taken).
    void RecordUpdate(ContentUpdateInformation* information);
    uint32_t RandomDelay(uint32_t low, uint32_t high);

private:
    void PollCheckers();
    void PollDownloads();
    void PollInstalls();
    ContentUpdateInformation* Find(uint32_t id);
    bool InstallRunningInto(const VeskCommon::WideString& target) const;

    std::list<std::unique_ptr<ContentUpdateChecker>> mCheckers;
    std::list<std::unique_ptr<ContentUpdateDownloader>> mDownloads;
    std::list<std::unique_ptr<InstallJob>> mInstallJobs;
    std::multimap<VeskCommon::WideString, uint32_t> mProductUpdates;
    std::map<uint32_t, ContentUpdateInformation*> mUpdates;
    uint32_t mNextUpdateID;
    int64_t mNextCheckTime;
    uint32_t mCheckInterval;
    uint32_t mRetryDelay;
    INimbrelSystem* mSystem;
    VeskCommon::WideString mDownloadFolder;
};
} // namespace Nimbrel
