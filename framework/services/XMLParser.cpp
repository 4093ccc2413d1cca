#include "framework/services/XMLParser.h"

#include "framework/services/PakFile.h"

namespace Vesk
{
namespace
{
// The C runtime's isspace in the default locale, on the unit's low 8 bits.
bool IsSpaceByte(char16_t theUnit)
{
    unsigned char c = static_cast<unsigned char>(theUnit & 0xFF);
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsWideSpace(char16_t theUnit)
{
    return theUnit == ' ' || (theUnit >= '\t' && theUnit <= '\r');
}

void AppendUnit(std::string& theText, char16_t theUnit)
{
    theText += static_cast<char>(theUnit & 0xFF);
}

bool EndsWithSlash(const std::string& theText)
{
    return !theText.empty() && theText.back() == '/';
}

void StoreAttribute(XMLAttributeMap& theMap, XMLAttributeOrder& theOrder, const std::string& theName,
                    const std::string& theValue)
{
    auto found = theMap.find(theName);
    if (found != theMap.end())
    {
        found->second = theValue;
        return;
    }
    auto inserted = theMap.emplace(theName, theValue).first;
    if (theName != "/")
        theOrder.push_back(inserted);
}

void CopyOrder(const XMLAttributeOrder& theFrom, XMLAttributeMap& theMap, XMLAttributeOrder& theTo)
{
    theTo.clear();
    for (const auto& entry : theFrom)
        theTo.push_back(theMap.find(entry->first));
}

// A character above U+FFFF cannot be held by one unit.
const char16_t REPLACEMENT_UNIT = 0xFFFD;
}

XMLItem::XMLItem() : mKind(XMLITEM_NONE) {}

XMLItem::XMLItem(const XMLItem& theOther)
{
    *this = theOther;
}

XMLItem& XMLItem::operator=(const XMLItem& theOther)
{
    if (this == &theOther)
        return *this;
    mKind = theOther.mKind;
    mSection = theOther.mSection;
    mValue = theOther.mValue;
    mRawValue = theOther.mRawValue;
    mInstruction = theOther.mInstruction;
    mAttributes = theOther.mAttributes;
    mRawAttributes = theOther.mRawAttributes;
    CopyOrder(theOther.mAttributeOrder, mAttributes, mAttributeOrder);
    CopyOrder(theOther.mRawAttributeOrder, mRawAttributes, mRawAttributeOrder);
    return *this;
}

void XMLItem::Reset(const std::string& theSection)
{
    mKind = XMLITEM_NONE;
    mSection = theSection;
    mValue.clear();
    mRawValue.clear();
    mInstruction.clear();
    mAttributeOrder.clear();
    mRawAttributeOrder.clear();
    mAttributes.clear();
    mRawAttributes.clear();
}

XMLParser::XMLParser()
    : mLineNum(0), mFile(nullptr), mHasFailed(false), mAllowComments(false), mReadChar(&XMLParser::ReadUtf8Char),
      mFixedEncoding(false), mFirstChar(false), mByteSwapped(false)
{
}

XMLParser::~XMLParser()
{
    if (mFile != nullptr)
        PakFileClose(mFile);
}

void XMLParser::RecordError(const std::string& theText)
{
    mErrorText = theText;
    mHasFailed = true;
}

void XMLParser::ResetState()
{
    mSection.clear();
    mErrorText.clear();
    mLineNum = 1;
    mHasFailed = false;
    mFirstChar = true;
    mByteSwapped = false;
}

bool XMLParser::Open(const std::string& thePath)
{
    if (mFile != nullptr)
    {
        PakFileClose(mFile);
        mFile = nullptr;
    }
    mPutBack.clear();
    mFile = PakFileOpen(thePath.c_str(), "r");
    if (mFile == nullptr)
    {
        mLineNum = 0;
        RecordError("Unable to open file " + thePath);
        return false;
    }
    if (!mFixedEncoding)
    {
        PakFileSeek(mFile, 0, SEEK_END);
        int length = PakFileTell(mFile);
        PakFileSeek(mFile, 0, SEEK_SET);
        mReadChar = &XMLParser::ReadByteChar;
        bool isUtf16 = false;
        if (length >= 2)
        {
            int first = PakFileGetChar(mFile);
            int second = PakFileGetChar(mFile);
            isUtf16 = (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
            if (isUtf16)
                mReadChar = &XMLParser::ReadUtf16Char;
            // Back to the start rather than pushing the bytes back: a plain
            // file guarantees only one pushed-back byte.
            PakFileSeek(mFile, 0, SEEK_SET);
        }
        if (!isUtf16 && length >= 3)
        {
            int a = PakFileGetChar(mFile);
            int b = PakFileGetChar(mFile);
            int c = PakFileGetChar(mFile);
            if (a == 0xEF && b == 0xBB && c == 0xBF)
                mReadChar = &XMLParser::ReadUtf8Char;
            PakFileSeek(mFile, 0, SEEK_SET);
        }
    }
    mFileName = thePath;
    ResetState();
    return true;
}

void XMLParser::UseText(const WideString& theText)
{
    ResetState();
    mPutBack.assign(theText.rbegin(), theText.rend());
}

bool XMLParser::ReadByte(uint8_t& theByte)
{
    return mFile != nullptr && PakFileRead(&theByte, 1, 1, mFile) == 1;
}

bool XMLParser::ReadUnit16(char16_t& theUnit)
{
    uint8_t bytes[2];
    if (mFile == nullptr || PakFileRead(bytes, 2, 1, mFile) != 1)
        return false;
    theUnit = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
    if (mByteSwapped)
        theUnit = static_cast<char16_t>((theUnit >> 8) | (theUnit << 8));
    return true;
}

XMLParser::CharResult XMLParser::ReadByteChar(char16_t& theUnit)
{
    uint8_t byte;
    if (!ReadByte(byte))
        return CHAR_END;
    theUnit = byte;
    return CHAR_OK;
}

XMLParser::CharResult XMLParser::ReadUtf8Char(char16_t& theUnit)
{
    for (;;)
    {
        uint8_t sequence[6];
        if (!ReadByte(sequence[0]))
            return CHAR_END;
        int continuations;
        uint8_t lead = sequence[0];
        if (lead < 0x80)
            continuations = 0;
        else if (lead < 0xC0 || lead >= 0xFC)
            return CHAR_UNDECODABLE;
        else if (lead < 0xE0)
            continuations = 1;
        else if (lead < 0xF0)
            continuations = 2;
        else if (lead < 0xF8)
            continuations = 3;
        else
            continuations = 4;
        // Bytes are taken one by one so that a wrong one stops the read.
        for (int i = 1; i <= continuations; ++i)
            if (!ReadByte(sequence[i]) || (sequence[i] & 0xC0) != 0x80)
                return CHAR_UNDECODABLE;
        const char* pointer = reinterpret_cast<const char*>(sequence);
        char16_t unit;
        if (DecodeUtf8Sequence(pointer, continuations + 1, unit) == 0)
            return CHAR_UNDECODABLE;
        bool first = mFirstChar;
        mFirstChar = false;
        if (first && unit == 0xFEFF)
            continue;
        theUnit = unit;
        return CHAR_OK;
    }
}

XMLParser::CharResult XMLParser::ReadUtf16Char(char16_t& theUnit)
{
    for (;;)
    {
        char16_t unit;
        if (!ReadUnit16(unit))
            return CHAR_END;
        if (mFirstChar)
        {
            mFirstChar = false;
            if (unit == 0xFEFF)
                continue;
            if (unit == 0xFFFE)
            {
                mByteSwapped = true;
                continue;
            }
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return CHAR_END;
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            char16_t second;
            if (!ReadUnit16(second) || second < 0xDC00 || second > 0xDFFF)
                return CHAR_END;
            unit = REPLACEMENT_UNIT;
        }
        theUnit = unit;
        return CHAR_OK;
    }
}

XMLParser::CharResult XMLParser::NextUnit(char16_t& theUnit)
{
    if (!mPutBack.empty())
    {
        theUnit = mPutBack.back();
        mPutBack.pop_back();
        return CHAR_OK;
    }
    if (mFile == nullptr)
        return CHAR_END;
    return (this->*mReadChar)(theUnit);
}

void XMLParser::PushBackText(const std::string& theText)
{
    for (auto it = theText.rbegin(); it != theText.rend(); ++it)
        mPutBack.push_back(static_cast<unsigned char>(*it));
}

void XMLParser::AddAttribute(XMLItem& theItem, const std::string& theName, const std::string& theValue)
{
    StoreAttribute(theItem.mAttributes, theItem.mAttributeOrder, theName, theValue);
}

void XMLParser::AddRawAttribute(XMLItem& theItem, const std::string& theName, const std::string& theValue)
{
    StoreAttribute(theItem.mRawAttributes, theItem.mRawAttributeOrder, theName, theValue);
}

void XMLParser::FlushAttribute(XMLItem& theItem, WideString& theName, WideString& theValue)
{
    AddAttribute(theItem, ToNarrowText(DecodeXmlEntitiesWide(theName)), ToNarrowText(DecodeXmlEntitiesWide(theValue)));
    AddRawAttribute(theItem, ToNarrowText(theName), ToNarrowText(theValue));
    theName.clear();
    theValue.clear();
}

bool XMLParser::ReadNext(XMLItem& theItem)
{
    theItem.Reset(mSection);
    bool inQuotes = false;
    bool pendingSpace = false;
    bool quoteClosed = false;
    bool inAttributes = false;
    bool afterEquals = false;
    WideString name;
    WideString value;

    for (;;)
    {
        char16_t c;
        CharResult got = NextUnit(c);
        if (got != CHAR_OK)
        {
            if (got == CHAR_UNDECODABLE)
                RecordError("Illegal Character");
            if (theItem.mKind != XMLITEM_NONE)
                RecordError("Unexpected End of File");
            return false;
        }
        if (c == '\n')
            ++mLineNum;

        bool finished = false;
        bool content = false;
        if (theItem.mKind == XMLITEM_COMMENT)
        {
            AppendUnit(theItem.mInstruction, c);
            std::string& text = theItem.mInstruction;
            size_t size = text.size();
            if (c == '>' && size >= 3 && text[size - 2] == '-' && text[size - 3] == '-')
            {
                text.resize(size - 3);
                finished = true;
            }
        }
        else if (theItem.mKind == XMLITEM_INSTRUCTION)
        {
            std::string& target =
                (!theItem.mInstruction.empty() || IsWideSpace(c)) ? theItem.mInstruction : theItem.mValue;
            AppendUnit(target, c);
            size_t size = target.size();
            if (c == '>' && size >= 2 && target[size - 2] == '?')
            {
                target.resize(size - 2);
                finished = true;
            }
        }
        else if (c == '"')
        {
            inQuotes = !inQuotes;
            if (!inQuotes)
                quoteClosed = true;
            content = theItem.mKind == XMLITEM_NONE || theItem.mKind == XMLITEM_TEXT;
            if (!content)
                continue;
        }
        else if (inQuotes)
        {
            content = true;
        }
        else if (c == '<')
        {
            if (theItem.mKind == XMLITEM_TEXT)
            {
                mPutBack.push_back(c);
                finished = true;
            }
            else if (theItem.mKind == XMLITEM_NONE)
                theItem.mKind = XMLITEM_OPEN;
            else
            {
                RecordError("Unexpected '<'");
                return false;
            }
        }
        else if (c == '>')
        {
            if (theItem.mKind == XMLITEM_OPEN)
            {
                bool selfClosing = false;
                if (name == u"/")
                    selfClosing = true;
                else if (!name.empty())
                {
                    std::string key = ToNarrowText(DecodeXmlEntitiesWide(name));
                    std::string rawKey = ToNarrowText(name);
                    FlushAttribute(theItem, name, value);
                    std::string& stored = theItem.mAttributes[key];
                    if (EndsWithSlash(stored))
                    {
                        selfClosing = true;
                        stored.pop_back();
                        std::string& raw = theItem.mRawAttributes[rawKey];
                        if (EndsWithSlash(raw))
                            raw.pop_back();
                    }
                }
                else if (EndsWithSlash(theItem.mValue))
                {
                    selfClosing = true;
                    theItem.mValue.pop_back();
                }
                if (selfClosing)
                {
                    PushBackText("</" + theItem.mValue + ">");
                    name.clear();
                }
                if (!mSection.empty())
                    mSection += '/';
                mSection += theItem.mValue;
                finished = true;
            }
            else if (theItem.mKind == XMLITEM_CLOSE)
            {
                if (mSection.empty())
                {
                    RecordError("Unexpected End");
                    return false;
                }
                size_t slash = mSection.rfind('/');
                std::string last = slash == std::string::npos ? mSection : mSection.substr(slash + 1);
                if (theItem.mValue != last)
                {
                    RecordError("End '" + theItem.mValue + "' Doesn't Match Start '" + last + "'");
                    return false;
                }
                mSection.resize(slash == std::string::npos ? 0 : slash);
                finished = true;
            }
            else
            {
                RecordError("Unexpected '>'");
                return false;
            }
        }
        else if (c == '/' && theItem.mKind == XMLITEM_OPEN && theItem.mValue.empty())
            theItem.mKind = XMLITEM_CLOSE;
        else if (c == '?' && theItem.mKind == XMLITEM_OPEN && theItem.mValue.empty())
            theItem.mKind = XMLITEM_INSTRUCTION;
        else if (IsSpaceByte(c))
        {
            if (!theItem.mValue.empty())
                pendingSpace = true;
            if (theItem.mKind == XMLITEM_OPEN && theItem.mValue == "!--")
                theItem.mKind = XMLITEM_COMMENT;
        }
        else if (c <= 0x20)
        {
            RecordError("Illegal Character");
            return false;
        }
        else
            content = true;

        if (content)
        {
            if (theItem.mKind == XMLITEM_NONE)
                theItem.mKind = XMLITEM_TEXT;
            if (theItem.mKind == XMLITEM_TEXT || theItem.mKind == XMLITEM_CLOSE)
            {
                if (pendingSpace)
                {
                    theItem.mValue += ' ';
                    pendingSpace = false;
                }
                AppendUnit(theItem.mValue, c);
            }
            else if (theItem.mKind == XMLITEM_OPEN)
            {
                if (pendingSpace)
                {
                    if (!inAttributes)
                    {
                        inAttributes = true;
                        afterEquals = false;
                    }
                    else if (!afterEquals && c != '=')
                    {
                        FlushAttribute(theItem, name, value);
                        afterEquals = false;
                    }
                    else if (afterEquals && (!value.empty() || quoteClosed))
                    {
                        FlushAttribute(theItem, name, value);
                        afterEquals = false;
                    }
                    pendingSpace = false;
                }
                if (!inAttributes)
                    AppendUnit(theItem.mValue, c);
                else if (c == '=' && !inQuotes)
                {
                    afterEquals = true;
                    quoteClosed = false;
                }
                else if (afterEquals)
                    value += c;
                else
                    name += c;
            }
        }

        if (finished)
        {
            theItem.mRawValue = theItem.mValue;
            theItem.mValue = DecodeXmlEntities(theItem.mValue);
            if (theItem.mKind == XMLITEM_COMMENT && !mAllowComments)
            {
                theItem.Reset(mSection);
                inQuotes = pendingSpace = quoteClosed = inAttributes = afterEquals = false;
                name.clear();
                value.clear();
                continue;
            }
            return true;
        }
    }
}
}
