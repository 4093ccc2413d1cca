// One check for one product: fetches latest.txt, and when the published
// version is newer the manifest of the installed version and language,
// falling back to the language-wide manifest. Runs on the launcher's
// thread, advanced by the manager's Update.
#pragma once

#include "updater/NimbrelInterfaces.h"
#include "updater/WideCommon.h"

namespace Nimbrel
{
class ContentUpdateManager;

enum CheckerState : int32_t
{
    CHECK_IDLE = 0,
    CHECK_RUNNING = 1,
    CHECK_LATEST_FAILED = 2,
    CHECK_NO_UPDATE = 3,
    CHECK_MANIFEST_READY = 4,
    CHECK_GLOBAL_MANIFEST_READY = 5,
    CHECK_GLOBAL_FAILED = 6,
};

enum CheckerPhase : int32_t
{
    CHECK_PHASE_LATEST = 0,
    CHECK_PHASE_MANIFEST = 1,
    CHECK_PHASE_GLOBAL = 2,
};

// Longest response text a check accepts (latest.txt or a manifest).
const size_t kMaxResponseText = 1 << 20;

// Versions and languages become part of an address: [0-9A-Za-z._-]+ only.
bool IsSafeAddressPart(const VeskCommon::WideString& text);
// Dotted lists of whole numbers compared component by component.
bool IsVersionNewer(const VeskCommon::WideString& candidate, const VeskCommon::WideString& current);

class ContentUpdateChecker
{
public:
    ContentUpdateChecker(BSTR baseAddress, BSTR product, BSTR currentVersion,
                         const WCHAR* language);
    ContentUpdateChecker(const ContentUpdateChecker&) = delete;
    ContentUpdateChecker& operator=(const ContentUpdateChecker&) = delete;
    virtual ~ContentUpdateChecker();

    void StartLatestFetch(IContentDownload* download);
    void StartManifestFetch();
    void StartGlobalManifestFetch();
    CheckerState Poll();
    void ProcessManifest(ContentUpdateManager& manager);

    VeskCommon::WideString LatestAddress() const;
    VeskCommon::WideString ManifestAddress() const;
    VeskCommon::WideString GlobalManifestAddress() const;

private:
    void StartFetch(const VeskCommon::WideString& address);
    VeskCommon::WideString ResponseText();

    VeskCommon::WideString mProductName;
    VeskCommon::WideString mCurrentVersion;
    VeskCommon::WideString mLanguage;
    VeskCommon::WideString mBaseAddress;
    IContentDownload* mDownload;
    CheckerState mState;
    CheckerPhase mPhase;
    VeskCommon::WideString mLatestVersion;
    VeskCommon::WideString mManifestText;
};
} // namespace Nimbrel
