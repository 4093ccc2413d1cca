// A small pull reader for 8-bit XML files and texts: start tags with their
// attributes, end tags, text, processing instructions and comments, one
// item per call, with the path of open elements and matching end tags.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "framework/services/Common.h"

struct PakHandle;

namespace Vesk
{
enum XMLItemKind
{
    XMLITEM_NONE = 0,
    XMLITEM_OPEN = 1,
    XMLITEM_CLOSE = 2,
    XMLITEM_TEXT = 3,
    XMLITEM_INSTRUCTION = 4,
    XMLITEM_COMMENT = 5
};

typedef std::map<std::string, std::string> XMLAttributeMap;
typedef std::list<XMLAttributeMap::iterator> XMLAttributeOrder;

class XMLItem
{
public:
    XMLItemKind mKind;
    std::string mSection;
    std::string mValue;
    std::string mRawValue;
    std::string mInstruction;
    XMLAttributeMap mAttributes;
    XMLAttributeMap mRawAttributes;
    // Entries of the maps above in the order each name was first added.
    XMLAttributeOrder mAttributeOrder;
    XMLAttributeOrder mRawAttributeOrder;

public:
    XMLItem();
    // Copies point their order lists into their own maps.
    XMLItem(const XMLItem& theOther);
    XMLItem& operator=(const XMLItem& theOther);

    void Reset(const std::string& theSection);
};

class XMLParser
{
public:
    enum CharResult
    {
        CHAR_OK,
        CHAR_END,
        CHAR_UNDECODABLE
    };
    typedef CharResult (XMLParser::*CharReader)(char16_t& theUnit);

    std::string mFileName;
    std::string mErrorText;
    int mLineNum;
    PakHandle* mFile;
    bool mHasFailed;
    bool mAllowComments;
    std::vector<char16_t> mPutBack;
    std::string mSection;
    CharReader mReadChar;
    bool mFixedEncoding;
    bool mFirstChar;
    bool mByteSwapped;

public:
    XMLParser();
    virtual ~XMLParser();

    bool Open(const std::string& thePath);
    void UseText(const WideString& theText);
    bool ReadNext(XMLItem& theItem);

    bool Failed() const { return mHasFailed; }
    std::string ErrorText() const { return mErrorText; }
    int LineNumber() const { return mLineNum; }
    std::string FileName() const { return mFileName; }

protected:
    void RecordError(const std::string& theText);
    void ResetState();
    void AddAttribute(XMLItem& theItem, const std::string& theName, const std::string& theValue);
    void AddRawAttribute(XMLItem& theItem, const std::string& theName, const std::string& theValue);

    CharResult ReadByteChar(char16_t& theUnit);
    CharResult ReadUtf8Char(char16_t& theUnit);
    CharResult ReadUtf16Char(char16_t& theUnit);

private:
    CharResult NextUnit(char16_t& theUnit);
    bool ReadByte(uint8_t& theByte);
    bool ReadUnit16(char16_t& theUnit);
    void FlushAttribute(XMLItem& theItem, WideString& theName, WideString& theValue);
    void PushBackText(const std::string& theText);
};
}
