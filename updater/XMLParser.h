// A small, lenient pull reader for XML held as wide text: each NextElement
// call yields one start tag, end tag, text run, processing instruction or
// CDATA section; comments are skipped and entity references decoded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "updater/EncodingParser.h"

namespace VeskCommon
{
enum XMLElementKind
{
    XML_ELEMENT_NONE = 0,
    XML_ELEMENT_START = 1,
    XML_ELEMENT_END = 2,
    XML_ELEMENT_TEXT = 3,
    XML_ELEMENT_INSTRUCTION = 4,
    XML_ELEMENT_COMMENT = 5,
    XML_ELEMENT_CDATA = 6,
};

// Name to value, with the names in the order they were last set.
struct XMLAttributes
{
    std::map<WideString, WideString> mValues;
    std::vector<WideString> mOrder;

    void Set(const WideString& name, const WideString& value);
    const WideString* Find(const WideString& name) const;
    void Clear();
};

struct XMLElement
{
    XMLElementKind mKind = XML_ELEMENT_NONE;
    WideString mSection;
    WideString mValue;
    WideString mRawValue;
    WideString mBody;
    XMLAttributes mAttributes;
    XMLAttributes mRawAttributes;

    void Clear(const WideString& section);
};

class XMLParser : public EncodingParser
{
public:
    XMLParser();
    ~XMLParser() override;

    // Byte input; a file that begins with "BINXML" (the compiled form, which
    // this reader does not read) fails with "File Corrupted".
    bool OpenFile(const std::string& path) override;
    void SetBytes(const std::string& bytes) override;
    void SetText(const WideString& text) override;
    // False at the end of the input (mFailed clear) or on an error.
    virtual bool NextElement(XMLElement& element);

    void Reset();
    void SetError(const WideString& text);
    bool AddAttribute(XMLElement& element, const WideString& name, const WideString& value);

    std::string mFileName;
    WideString mErrorText;
    int mLineNumber;
    bool mFailed;
    WideString mSection;
};
} // namespace VeskCommon
