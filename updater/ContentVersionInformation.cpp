#include "updater/ContentVersionInformation.h"

namespace Nimbrel
{
namespace
{
BSTR MakeBstr(const VeskCommon::WideString& text)
{
    return SysAllocStringLen(text.c_str(), UINT(text.size()));
}
} // namespace

ContentVersionInformation::ContentVersionInformation(const VeskCommon::WideString& latestVersion,
                                                     const VeskCommon::WideString& uri,
                                                     const VeskCommon::WideString& uriSignature,
                                                     int32_t size,
                                                     const VeskCommon::WideString& fileSignature)
    : mLatestVersion(MakeBstr(latestVersion)), mURI(MakeBstr(uri)),
      mURISignature(MakeBstr(uriSignature)), mSize(size), mFileSignature(MakeBstr(fileSignature))
{
}

ContentVersionInformation::~ContentVersionInformation()
{
    SysFreeString(mLatestVersion);
    SysFreeString(mURI);
    SysFreeString(mURISignature);
    SysFreeString(mFileSignature);
}
} // namespace Nimbrel
