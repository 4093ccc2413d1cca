// One update a check found: its state, product, versions, language, the
// downloaded package's path and the manifest entry it came from.
#pragma once

#include "updater/ComObject.h"
#include "updater/WideCommon.h"

namespace Nimbrel
{
// file lies inside folder: both made canonical (separators, "." and "..",
// letter case), the folder followed by a separator.
bool IsInsideFolder(const VeskCommon::WideString& file, const VeskCommon::WideString& folder);

class ContentUpdateInformation
    : public ComObject<IContentUpdateInformation, &IID_IContentUpdateInformation>
{
public:
    // Takes a reference on versionInformation.
    ContentUpdateInformation(const VeskCommon::WideString& productName,
                             const VeskCommon::WideString& yourVersion,
                             const VeskCommon::WideString& language,
                             IContentVersionInformation* versionInformation);
    ~ContentUpdateInformation() override;

    UpdateState GetState() override { return mState; }
    BSTR GetProductName() override { return mProductName; }
    BSTR GetYourVersion() override { return mYourVersion; }
    BSTR GetLanguage() override { return mLanguage; }
    BSTR GetDownloadedFile() override { return mDownloadedFile; }
    IContentVersionInformation* GetVersionInformation() override { return mVersionInformation; }

    void SetState(UpdateState state) { mState = state; }
    bool SetDownloadedFile(const VeskCommon::WideString& path);
    void ClearDownloadedFile();
    // The package lies inside folder: canonical paths compared, upper-cased,
    // with a separator after the folder.
    bool IsInsideDownloadFolder(const VeskCommon::WideString& folder) const;

private:
    UpdateState mState;
    BSTR mProductName;
    BSTR mYourVersion;
    BSTR mLanguage;
    BSTR mDownloadedFile;
    IContentVersionInformation* mVersionInformation;
};
} // namespace Nimbrel
