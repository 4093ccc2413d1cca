#include "updater/ContentUpdateManifestParser.h"

namespace Nimbrel
{
using VeskCommon::WideString;
using VeskCommon::XMLElement;

ContentUpdateManifestParser::ContentUpdateManifestParser() : mFailed(false), mReader(nullptr) {}

ContentUpdateManifestParser::~ContentUpdateManifestParser()
{
    for (auto& entry : mPlatforms)
        entry.second->Release();
}

bool ContentUpdateManifestParser::SetError(const WideString& message)
{
    if (mReader != nullptr)
        mErrorText = VeskCommon::FormatWideText(u"Error in %s on line %d\n%s",
                                                VeskCommon::WidenText(mReader->mFileName).c_str(),
                                                mReader->mLineNumber, message.c_str());
    else
        mErrorText = message;
    mFailed = true;
    return false;
}

bool ContentUpdateManifestParser::Parse(const WideString& text)
{
    VeskCommon::XMLParser reader;
    mReader = &reader;
    reader.SetText(text);
    XMLElement item;
    bool rootRead = false;
    while (!mFailed && reader.NextElement(item))
    {
        if (rootRead)
        {
            if (item.mKind != VeskCommon::XML_ELEMENT_COMMENT)
                SetError(u"Extra data at the end of the root tag");
            continue;
        }
        switch (item.mKind)
        {
        case VeskCommon::XML_ELEMENT_START:
            if (item.mValue == u"ContentUpdateManifest")
            {
                if (!ReadRoot())
                    break;
                rootRead = true;
            }
            else
            {
                SetError(u"Invalid section '" + item.mValue + u"' encountered");
            }
            break;
        case VeskCommon::XML_ELEMENT_CDATA: SetError(u"Invalid CDATA section encountered"); break;
        case VeskCommon::XML_ELEMENT_TEXT:
            SetError(u"Unexpected element '" + item.mValue + u"' encountered");
            break;
        default: break;
        }
        if (mFailed || (!rootRead && item.mKind == VeskCommon::XML_ELEMENT_START))
            break;
    }
    if (!mFailed && reader.mFailed)
        SetError(WideString());
    mReader = nullptr;
    return !mFailed;
}

bool ContentUpdateManifestParser::ReadRoot()
{
    XMLElement item;
    while (mReader->NextElement(item))
    {
        if (item.mKind == VeskCommon::XML_ELEMENT_END)
            break;
        if (item.mKind == VeskCommon::XML_ELEMENT_START)
        {
            bool ok = true;
            if (item.mValue == u"ProdName")
                ok = ReadText(mProdName);
            else if (item.mValue == u"YourVersion")
                ok = ReadText(mYourVersion);
            else if (item.mValue == u"Language")
                ok = ReadText(mLanguage);
            else if (item.mValue == u"Platform")
                ok = ReadPlatform(item);
            if (!ok)
                return false;
        }
        else if (item.mKind == VeskCommon::XML_ELEMENT_TEXT)
        {
            return SetError(u"Unexpected element '" + item.mValue + u"' encountered");
        }
    }
    if (mReader->mFailed)
        return false;
    if (mProdName.empty())
        return SetError(u"Missing required section 'ProdName'");
    if (mLanguage.empty())
        return SetError(u"Missing required section 'Language'");
    if (mPlatforms.empty())
        return SetError(u"Missing required section 'Platform'");
    return true;
}

bool ContentUpdateManifestParser::ReadText(WideString& target)
{
    XMLElement item;
    while (mReader->NextElement(item))
    {
        switch (item.mKind)
        {
        case VeskCommon::XML_ELEMENT_END: return true;
        case VeskCommon::XML_ELEMENT_TEXT: target = item.mValue; break;
        case VeskCommon::XML_ELEMENT_START:
            return SetError(u"Unexpected section '" + item.mValue + u"' encountered");
        case VeskCommon::XML_ELEMENT_CDATA: return SetError(u"Unexpected CDATA section encountered");
        default: break;
        }
    }
    return false;
}

bool ContentUpdateManifestParser::ReadPlatform(const XMLElement& start)
{
    const WideString* name = start.mAttributes.Find(u"name");
    if (name == nullptr)
        return SetError(u"Missing required attribute 'name'");
    WideString key = VeskCommon::UppercaseWideText(*name);
    WideString latestVersion, uri, uriHash, size, fileHash;
    XMLElement item;
    while (mReader->NextElement(item))
    {
        if (item.mKind == VeskCommon::XML_ELEMENT_END)
            break;
        bool ok = true;
        switch (item.mKind)
        {
        case VeskCommon::XML_ELEMENT_START:
            if (item.mValue == u"LatestVersion")
            {
                if (!latestVersion.empty())
                    return SetError(u"Unexpected section 'LatestVersion' encountered");
                ok = ReadText(latestVersion);
            }
            else if (item.mValue == u"Source")
            {
                if (!uri.empty() || !uriHash.empty())
                    return SetError(u"Unexpected section 'Source' encountered");
                ok = ReadSource(uri, uriHash);
            }
            else if (item.mValue == u"File")
            {
                if (!size.empty() || !fileHash.empty())
                    return SetError(u"Unexpected section 'File' encountered");
                ok = ReadFile(size, fileHash);
            }
            break;
        case VeskCommon::XML_ELEMENT_CDATA: return SetError(u"Unexpected CDATA section encountered");
        case VeskCommon::XML_ELEMENT_TEXT:
            return SetError(u"Unexpected element '" + item.mValue + u"' encountered");
        default: break;
        }
        if (!ok)
            return false;
    }
    if (mReader->mFailed)
        return false;
    if (latestVersion.empty())
        return SetError(u"Missing required section 'LatestVersion'");
    if (uri.empty() || uriHash.empty())
        return SetError(u"Missing required section 'Source'");
    if (size.empty() || fileHash.empty())
        return SetError(u"Missing required section 'File'");
    int sizeValue = 0;
    VeskCommon::ParseWideInt(size, sizeValue);
    ContentVersionInformation* entry =
        new ContentVersionInformation(latestVersion, uri, uriHash, sizeValue, fileHash);
    entry->AddRef();
    mPlatforms.emplace(key, entry);
    return true;
}

bool ContentUpdateManifestParser::ReadSource(WideString& uri, WideString& hash)
{
    XMLElement item;
    while (mReader->NextElement(item))
    {
        if (item.mKind == VeskCommon::XML_ELEMENT_END)
            break;
        switch (item.mKind)
        {
        case VeskCommon::XML_ELEMENT_START:
            if (item.mValue == u"URI")
            {
                if (!uri.empty())
                    return SetError(u"Unexpected section 'URI' encountered");
                if (!ReadText(uri))
                    return false;
                if (uri.empty())
                    return SetError(u"Invalid value specified for element 'URI'");
            }
            else if (item.mValue == u"Hash")
            {
                if (!hash.empty())
                    return SetError(u"Unexpected section 'Hash' encountered");
                if (!ReadText(hash))
                    return false;
                if (hash.empty())
                    return SetError(u"Invalid value specified for element 'Hash'");
            }
            break;
        case VeskCommon::XML_ELEMENT_TEXT:
            return SetError(u"Unexpected element '" + item.mValue + u"' encountered");
        case VeskCommon::XML_ELEMENT_CDATA: return SetError(u"Unexpected CDATA section encountered");
        default: break;
        }
    }
    if (mReader->mFailed)
        return false;
    if (uri.empty())
        return SetError(u"Missing required section 'URI'");
    if (hash.empty())
        return SetError(u"Missing required section 'Hash'");
    return true;
}

bool ContentUpdateManifestParser::ReadFile(WideString& size, WideString& hash)
{
    XMLElement item;
    while (mReader->NextElement(item))
    {
        if (item.mKind == VeskCommon::XML_ELEMENT_END)
            break;
        switch (item.mKind)
        {
        case VeskCommon::XML_ELEMENT_START:
            if (item.mValue == u"Size")
            {
                if (!size.empty())
                    return SetError(u"Unexpected section 'Size' encountered");
                if (!ReadText(size))
                    return false;
                int value = 0;
                if (size.empty() || !VeskCommon::ParseWideInt(size, value) || value < 0)
                    return SetError(u"Invalid value specified for element 'Size'");
            }
            else if (item.mValue == u"Hash")
            {
                if (!hash.empty())
                    return SetError(u"Unexpected section 'Hash' encountered");
                if (!ReadText(hash))
                    return false;
                if (hash.empty())
                    return SetError(u"Invalid value specified for element 'Hash'");
            }
            break;
        case VeskCommon::XML_ELEMENT_TEXT:
            return SetError(u"Unexpected element '" + item.mValue + u"' encountered");
        case VeskCommon::XML_ELEMENT_CDATA: return SetError(u"Unexpected CDATA section encountered");
        default: break;
        }
    }
    if (mReader->mFailed)
        return false;
    if (size.empty())
        return SetError(u"Missing required section 'Size'");
    if (hash.empty())
        return SetError(u"Missing required section 'Hash'");
    return true;
}

bool ContentUpdateManifestParser::GetPlatform(const WideString& name,
                                              std::vector<IContentVersionInformation*>& entries) const
{
    auto range = mPlatforms.equal_range(VeskCommon::UppercaseWideText(name));
    for (auto it = range.first; it != range.second; ++it)
    {
        it->second->AddRef();
        entries.push_back(it->second);
    }
    return true;
}
} // namespace Nimbrel
