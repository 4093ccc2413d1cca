#include "updater/ContentUpdateChecker.h"

#include <vector>

#include "updater/ContentUpdateInformation.h"
#include "updater/ContentUpdateManager.h"
#include "updater/ContentUpdateManifestParser.h"
#include "updater/PackageSignature.h"

namespace Nimbrel
{
using VeskCommon::WideString;

namespace
{
bool IsBlank(WCHAR c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
} // namespace

bool IsSafeAddressPart(const WideString& text)
{
    if (text.empty())
        return false;
    for (WCHAR c : text)
    {
        bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                  c == u'.' || c == u'_' || c == u'-';
        if (!ok)
            return false;
    }
    return true;
}

bool IsVersionNewer(const WideString& candidate, const WideString& current)
{
    if (candidate == current)
        return false;
    size_t a = 0, b = 0;
    for (;;)
    {
        if (a > candidate.size())
            return false;
        if (b > current.size())
            return true;
        size_t aEnd = candidate.find(u'.', a);
        size_t bEnd = current.find(u'.', b);
        if (aEnd == WideString::npos)
            aEnd = candidate.size();
        if (bEnd == WideString::npos)
            bEnd = current.size();
        int x = 0, y = 0;
        if (!VeskCommon::ParseWideInt(candidate.substr(a, aEnd - a), x) ||
            !VeskCommon::ParseWideInt(current.substr(b, bEnd - b), y))
            return false;
        if (x != y)
            return x > y;
        a = aEnd + 1;
        b = bEnd + 1;
    }
}

ContentUpdateChecker::ContentUpdateChecker(BSTR baseAddress, BSTR product, BSTR currentVersion,
                                           const WCHAR* language)
    : mProductName(VeskCommon::WideFromBstr(product)),
      mCurrentVersion(VeskCommon::WideFromBstr(currentVersion)),
      mLanguage(language != nullptr ? WideString(language) : WideString()),
      mBaseAddress(VeskCommon::WideFromBstr(baseAddress)), mDownload(nullptr), mState(CHECK_IDLE),
      mPhase(CHECK_PHASE_LATEST)
{
}

ContentUpdateChecker::~ContentUpdateChecker()
{
    if (mDownload != nullptr)
        mDownload->Release();
}

WideString ContentUpdateChecker::LatestAddress() const
{
    return VeskCommon::StripTrailingSlash(mBaseAddress) + u"/latest.txt";
}

WideString ContentUpdateChecker::ManifestAddress() const
{
    return VeskCommon::StripTrailingSlash(mBaseAddress) + u"/" + mCurrentVersion + u"/" + mLanguage +
           u"/manifest.xml";
}

WideString ContentUpdateChecker::GlobalManifestAddress() const
{
    return VeskCommon::StripTrailingSlash(mBaseAddress) + u"/global/" + mLanguage + u"/manifest.xml";
}

void ContentUpdateChecker::StartFetch(const WideString& address)
{
    BSTR text = SysAllocStringLen(address.c_str(), UINT(address.size()));
    mDownload->Start(text);
    SysFreeString(text);
}

void ContentUpdateChecker::StartLatestFetch(IContentDownload* download)
{
    if (download != nullptr)
        download->AddRef();
    if (mDownload != nullptr)
        mDownload->Release();
    mDownload = download;
    mPhase = CHECK_PHASE_LATEST;
    mState = CHECK_RUNNING;
    // A version or language that could change the address fails the check
    // before anything is fetched.
    if (mDownload == nullptr || !IsSafeAddressPart(mCurrentVersion) || !IsSafeAddressPart(mLanguage))
    {
        mState = CHECK_LATEST_FAILED;
        return;
    }
    StartFetch(LatestAddress());
}

void ContentUpdateChecker::StartManifestFetch()
{
    mDownload->Cancel();
    StartFetch(ManifestAddress());
    mPhase = CHECK_PHASE_MANIFEST;
    mState = CHECK_RUNNING;
}

void ContentUpdateChecker::StartGlobalManifestFetch()
{
    mDownload->Cancel();
    StartFetch(GlobalManifestAddress());
    mPhase = CHECK_PHASE_GLOBAL;
    mState = CHECK_RUNNING;
}

WideString ContentUpdateChecker::ResponseText()
{
    BSTR text = mDownload->GetResponseText();
    size_t length = SysStringLen(text);
    if (text == nullptr || length > kMaxResponseText)
        return WideString();
    return WideString(text, length);
}

CheckerState ContentUpdateChecker::Poll()
{
    if (mState != CHECK_RUNNING)
        return mState;
    mDownload->Update();
    int status = mDownload->GetStatus();
    if (status == 0)
    {
        WideString text = ResponseText();
        switch (mPhase)
        {
        case CHECK_PHASE_LATEST:
            // A server's trailing blanks and line end are not part of it.
            while (!text.empty() && IsBlank(text.back()))
                text.pop_back();
            mLatestVersion = text;
            if (IsSafeAddressPart(mLatestVersion) && IsVersionNewer(mLatestVersion, mCurrentVersion))
                StartManifestFetch();
            else
                mState = CHECK_NO_UPDATE;
            break;
        case CHECK_PHASE_MANIFEST:
            mManifestText = text;
            mState = CHECK_MANIFEST_READY;
            break;
        case CHECK_PHASE_GLOBAL:
            mManifestText = text;
            mState = CHECK_GLOBAL_MANIFEST_READY;
            break;
        }
    }
    else if (status != 2)
    {
        switch (mPhase)
        {
        case CHECK_PHASE_LATEST: mState = CHECK_LATEST_FAILED; break;
        case CHECK_PHASE_MANIFEST: StartGlobalManifestFetch(); break;
        case CHECK_PHASE_GLOBAL: mState = CHECK_GLOBAL_FAILED; break;
        }
    }
    return mState;
}

void ContentUpdateChecker::ProcessManifest(ContentUpdateManager& manager)
{
    const bool versioned = mState == CHECK_MANIFEST_READY;
    ContentUpdateManifestParser parser;
    if (!parser.Parse(mManifestText))
        return;
    if (parser.GetLanguage() != mLanguage || parser.GetProdName() != mProductName)
        return;
    if (versioned && parser.GetYourVersion() != mCurrentVersion)
        return;
    std::vector<IContentVersionInformation*> entries;
    parser.GetPlatform(u"Windows", entries);
    bool globalStarted = false;
    for (IContentVersionInformation* entry : entries)
    {
        if (VeskCommon::WideFromBstr(entry->GetLatestVersion()) == mLatestVersion)
        {
            ContentUpdateInformation* information = new ContentUpdateInformation(
                mProductName, parser.GetYourVersion(), parser.GetLanguage(), entry);
            information->AddRef();
            if (CheckURISignature(*information))
                manager.RecordUpdate(information);
            information->Release();
        }
        else if (versioned && !globalStarted)
        {
            // Every further start would cancel this one and fetch the same
            // address again.
            StartGlobalManifestFetch();
            globalStarted = true;
        }
    }
    for (IContentVersionInformation* entry : entries)
        entry->Release();
}
} // namespace Nimbrel
