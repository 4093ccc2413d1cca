// Reads an update manifest (root ContentUpdateManifest) from wide text,
// checks it against the schema and keeps the product, language, installed
// version and one ContentVersionInformation per Platform entry.
#pragma once

#include <map>
#include <vector>

#include "updater/ContentVersionInformation.h"
#include "updater/XMLParser.h"

namespace Nimbrel
{
class ContentUpdateManifestParser
{
public:
    ContentUpdateManifestParser();
    ContentUpdateManifestParser(const ContentUpdateManifestParser&) = delete;
    ContentUpdateManifestParser& operator=(const ContentUpdateManifestParser&) = delete;
    virtual ~ContentUpdateManifestParser();

    // True when the text is a valid manifest; one manifest per parser.
    bool Parse(const VeskCommon::WideString& text);

    VeskCommon::WideString GetProdName() const { return mProdName; }
    VeskCommon::WideString GetLanguage() const { return mLanguage; }
    VeskCommon::WideString GetYourVersion() const { return mYourVersion; }
    // Appends every entry of that platform (compared upper-cased) in
    // document order, each with one reference added for the list's owner.
    bool GetPlatform(const VeskCommon::WideString& name,
                     std::vector<IContentVersionInformation*>& entries) const;

    VeskCommon::WideString mErrorText;
    bool mFailed;

private:
    bool ReadRoot();
    bool ReadText(VeskCommon::WideString& target);
    bool ReadPlatform(const VeskCommon::XMLElement& start);
    bool ReadSource(VeskCommon::WideString& uri, VeskCommon::WideString& hash);
    bool ReadFile(VeskCommon::WideString& size, VeskCommon::WideString& hash);
    bool SetError(const VeskCommon::WideString& message);

    VeskCommon::XMLParser* mReader;
    std::multimap<VeskCommon::WideString, IContentVersionInformation*> mPlatforms;
    VeskCommon::WideString mProdName;
    VeskCommon::WideString mLanguage;
    VeskCommon::WideString mYourVersion;
};
} // namespace Nimbrel
