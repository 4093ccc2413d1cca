// One Platform entry of an update manifest: the version a package brings,
// its address, its size and the two signature texts. Never changes.
#pragma once

#include "updater/ComObject.h"
#include "updater/WideCommon.h"

namespace Nimbrel
{
class ContentVersionInformation
    : public ComObject<IContentVersionInformation, &IID_IContentVersionInformation>
{
public:
    ContentVersionInformation(const VeskCommon::WideString& latestVersion,
                              const VeskCommon::WideString& uri,
                              const VeskCommon::WideString& uriSignature, int32_t size,
                              const VeskCommon::WideString& fileSignature);
    ~ContentVersionInformation() override;

    BSTR GetLatestVersion() override { return mLatestVersion; }
    BSTR GetURI() override { return mURI; }
    BSTR GetURISignature() override { return mURISignature; }
    int32_t GetSize() override { return mSize; }
    BSTR GetFileSignature() override { return mFileSignature; }

private:
    BSTR mLatestVersion;
    BSTR mURI;
    BSTR mURISignature;
    int32_t mSize;
    BSTR mFileSignature;
};
} // namespace Nimbrel
