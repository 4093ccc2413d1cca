#include "updater/ContentUpdateInformation.h"

#include <vector>

namespace Nimbrel
{
namespace
{
BSTR MakeBstr(const VeskCommon::WideString& text)
{
    return SysAllocStringLen(text.c_str(), UINT(text.size()));
}

// Components of a path with "." dropped and ".." applied, upper-cased; a
// leading separator or drive stays as the first component.
std::vector<VeskCommon::WideString> CanonicalParts(const VeskCommon::WideString& path)
{
    std::vector<VeskCommon::WideString> parts;
    VeskCommon::WideString upper = VeskCommon::UppercaseWideText(path);
    size_t start = 0;
    if (!upper.empty() && (upper[0] == u'/' || upper[0] == u'\\'))
    {
        parts.push_back(u"/");
        start = 1;
    }
    while (start <= upper.size())
    {
        size_t end = upper.find_first_of(u"\\/", start);
        if (end == VeskCommon::WideString::npos)
            end = upper.size();
        VeskCommon::WideString part = upper.substr(start, end - start);
        if (part == u"..")
        {
            if (!parts.empty() && parts.back() != u"/" && parts.back() != u"..")
                parts.pop_back();
            else if (parts.empty() || parts.back() == u"..")
                parts.push_back(part);
        }
        else if (!part.empty() && part != u".")
        {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}
} // namespace

ContentUpdateInformation::ContentUpdateInformation(const VeskCommon::WideString& productName,
                                                   const VeskCommon::WideString& yourVersion,
                                                   const VeskCommon::WideString& language,
                                                   IContentVersionInformation* versionInformation)
    : mState(UPDATE_AVAILABLE), mProductName(MakeBstr(productName)),
      mYourVersion(MakeBstr(yourVersion)), mLanguage(MakeBstr(language)), mDownloadedFile(nullptr),
      mVersionInformation(versionInformation)
{
    if (mVersionInformation != nullptr)
        mVersionInformation->AddRef();
}

ContentUpdateInformation::~ContentUpdateInformation()
{
    if (mVersionInformation != nullptr)
        mVersionInformation->Release();
    SysFreeString(mProductName);
    SysFreeString(mYourVersion);
    SysFreeString(mLanguage);
    SysFreeString(mDownloadedFile);
}

bool ContentUpdateInformation::SetDownloadedFile(const VeskCommon::WideString& path)
{
    return VeskCommon::AssignBstr(&mDownloadedFile, path);
}

void ContentUpdateInformation::ClearDownloadedFile()
{
    SysFreeString(mDownloadedFile);
    mDownloadedFile = nullptr;
}

bool IsInsideFolder(const VeskCommon::WideString& file, const VeskCommon::WideString& folder)
{
    if (file.empty() || folder.empty())
        return false;
    std::vector<VeskCommon::WideString> folderParts = CanonicalParts(folder);
    std::vector<VeskCommon::WideString> fileParts = CanonicalParts(file);
    if (fileParts.size() <= folderParts.size())
        return false;
    for (size_t i = 0; i < folderParts.size(); ++i)
    {
        if (folderParts[i] != fileParts[i] || folderParts[i] == u"..")
            return false;
    }
    return true;
}

bool ContentUpdateInformation::IsInsideDownloadFolder(const VeskCommon::WideString& folder) const
{
    return IsInsideFolder(VeskCommon::WideFromBstr(mDownloadedFile), folder);
}
} // namespace Nimbrel
