#include "updater/XMLParser.h"

#include <cwctype>

namespace VeskCommon
{
namespace
{
bool EndsWith(const WideString& text, const char16_t* tail)
{
    WideString t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

bool IsWhiteSpace(WCHAR c)
{
    return std::iswspace(wint_t(c)) != 0;
}
} // namespace

void XMLAttributes::Set(const WideString& name, const WideString& value)
{
    auto found = mValues.find(name);
    if (found != mValues.end())
    {
        found->second = value;
        for (auto it = mOrder.begin(); it != mOrder.end(); ++it)
        {
            if (*it == name)
            {
                mOrder.erase(it);
                break;
            }
        }
    }
    else
    {
        mValues.emplace(name, value);
    }
    mOrder.push_back(name);
}

const WideString* XMLAttributes::Find(const WideString& name) const
{
    auto found = mValues.find(name);
    return found == mValues.end() ? nullptr : &found->second;
}

void XMLAttributes::Clear()
{
    mValues.clear();
    mOrder.clear();
}

void XMLElement::Clear(const WideString& section)
{
    mKind = XML_ELEMENT_NONE;
    mSection = section;
    mValue.clear();
    mRawValue.clear();
    mBody.clear();
    mAttributes.Clear();
    mRawAttributes.Clear();
}

XMLParser::XMLParser() : mLineNumber(0), mFailed(false) {}

XMLParser::~XMLParser() = default;

void XMLParser::Reset()
{
    mSection.clear();
    mErrorText.clear();
    mLineNumber = 1;
    mFailed = false;
}

bool XMLParser::OpenFile(const std::string& path)
{
    mFileName = path;
    if (!EncodingParser::OpenFile(path))
    {
        Reset();
        SetError(u"Unable to open file " + WidenText(path));
        mLineNumber = 0;
        return false;
    }
    Reset();
    WideString head;
    WCHAR c;
    while (head.size() < 6 && EncodingParser::GetChar(&c) == CHAR_OK)
        head += c;
    if (head == u"BINXML")
    {
        SetError(u"File Corrupted");
        return false;
    }
    PutBackText(head);
    return true;
}

void XMLParser::SetBytes(const std::string& bytes)
{
    EncodingParser::SetBytes(bytes);
    Reset();
}

void XMLParser::SetText(const WideString& text)
{
    EncodingParser::SetText(text);
    Reset();
}

void XMLParser::SetError(const WideString& text)
{
    mErrorText = text;
    mFailed = true;
}

bool XMLParser::AddAttribute(XMLElement& element, const WideString& name, const WideString& value)
{
    if (name == u"/")
        return true;
    element.mAttributes.Set(DecodeWideEntities(name), DecodeWideEntities(value));
    element.mRawAttributes.Set(name, value);
    return true;
}

bool XMLParser::NextElement(XMLElement& element)
{
    for (;;)
    {
        element.Clear(mSection);
        WideString attrName, attrValue, lastAttrName;
        bool pendingSpace = false, inQuotes = false, quoteClosed = false;
        bool inAttributes = false, afterEquals = false, inBody = false;
        bool complete = false;

        while (!complete)
        {
            WCHAR c = 0;
            CharResult got = GetChar(&c);
            if (got == CHAR_INVALID)
            {
                SetError(u"Illegal Character");
                return false;
            }
            if (got == CHAR_NO_TARGET)
            {
                SetError(u"Internal Error");
                return false;
            }
            if (got == CHAR_END)
            {
                if (element.mKind != XML_ELEMENT_NONE)
                    SetError(u"Unexpected End of File");
                return false;
            }
            if (c == u'\n')
                ++mLineNumber;

            switch (element.mKind)
            {
            case XML_ELEMENT_COMMENT:
                element.mBody += c;
                if (c == u'>' && EndsWith(element.mBody, u"-->"))
                {
                    element.mBody.resize(element.mBody.size() - 3);
                    complete = true;
                }
                continue;
            case XML_ELEMENT_INSTRUCTION:
            {
                if (!inBody && IsWhiteSpace(c))
                    inBody = true;
                WideString& target = inBody ? element.mBody : element.mValue;
                target += c;
                if (c == u'>' && EndsWith(target, u"?>"))
                {
                    target.resize(target.size() - 2);
                    complete = true;
                }
                continue;
            }
            case XML_ELEMENT_CDATA:
                element.mValue += c;
                if (c == u'>' && EndsWith(element.mValue, u"]]>"))
                {
                    element.mValue.resize(element.mValue.size() - 3);
                    element.mRawValue = element.mValue;
                    return true;
                }
                continue;
            default: break;
            }

            const XMLElementKind kind = element.mKind;
            bool process = false;
            if (c == u'"')
            {
                inQuotes = !inQuotes;
                if (!inQuotes)
                    quoteClosed = true;
                process = kind == XML_ELEMENT_NONE || kind == XML_ELEMENT_TEXT;
            }
            else if (inQuotes)
            {
                process = true;
            }
            else if (c == u'<')
            {
                if (kind == XML_ELEMENT_TEXT)
                {
                    PutBack(c);
                    complete = true;
                }
                else if (kind == XML_ELEMENT_NONE)
                {
                    element.mKind = XML_ELEMENT_START;
                }
                else
                {
                    SetError(u"Unexpected '<'");
                    return false;
                }
            }
            else if (c == u'>')
            {
                if (kind == XML_ELEMENT_START)
                {
                    bool selfClosing = false;
                    if (attrName == u"/")
                    {
                        selfClosing = true;
                    }
                    else
                    {
                        if (!attrName.empty())
                        {
                            lastAttrName = attrName;
                            AddAttribute(element, attrName, attrValue);
                        }
                        if (!lastAttrName.empty())
                        {
                            const WideString* raw = element.mRawAttributes.Find(lastAttrName);
                            if (raw != nullptr && !raw->empty() && raw->back() == u'/')
                            {
                                AddAttribute(element, lastAttrName, raw->substr(0, raw->size() - 1));
                                selfClosing = true;
                            }
                        }
                        else if (!element.mValue.empty() && element.mValue.back() == u'/')
                        {
                            element.mValue.pop_back();
                            selfClosing = true;
                        }
                    }
                    if (selfClosing)
                        PutBackText(u"</" + element.mValue + u">");
                    if (!mSection.empty())
                        mSection += u'/';
                    mSection += element.mValue;
                    complete = true;
                }
                else if (kind == XML_ELEMENT_END)
                {
                    if (mSection.empty())
                    {
                        SetError(u"Unexpected End");
                        return false;
                    }
                    size_t slash = mSection.rfind(u'/');
                    WideString innermost =
                        slash == WideString::npos ? mSection : mSection.substr(slash + 1);
                    if (innermost != element.mValue)
                    {
                        SetError(u"End '" + element.mValue + u"' Doesn't Match Start '" + innermost +
                                 u"'");
                        return false;
                    }
                    mSection.erase(slash == WideString::npos ? 0 : slash);
                    complete = true;
                }
                else
                {
                    SetError(u"Unexpected '>'");
                    return false;
                }
            }
            else if (c == u'/' && kind == XML_ELEMENT_START && element.mValue.empty())
            {
                element.mKind = XML_ELEMENT_END;
            }
            else if (c == u'?' && kind == XML_ELEMENT_START && element.mValue.empty())
            {
                element.mKind = XML_ELEMENT_INSTRUCTION;
            }
            else if (IsWhiteSpace(c))
            {
                if (!element.mValue.empty())
                    pendingSpace = true;
            }
            else if (c < u'!')
            {
                SetError(u"Illegal Character");
                return false;
            }
            else
            {
                process = true;
            }

            if (!process)
                continue;
            if (element.mKind == XML_ELEMENT_NONE)
                element.mKind = XML_ELEMENT_TEXT;
            if (element.mKind == XML_ELEMENT_START)
            {
                if (pendingSpace)
                {
                    if (!inAttributes)
                    {
                        inAttributes = true;
                        afterEquals = false;
                    }
                    else if (!inQuotes && ((!afterEquals && c != u'=') ||
                                           (afterEquals && (!attrValue.empty() || quoteClosed))))
                    {
                        AddAttribute(element, attrName, attrValue);
                        attrName.clear();
                        attrValue.clear();
                        lastAttrName.clear();
                        afterEquals = false;
                    }
                    pendingSpace = false;
                }
                if (!inAttributes)
                {
                    element.mValue += c;
                    if (element.mValue == u"!--")
                    {
                        element.mKind = XML_ELEMENT_COMMENT;
                    }
                    else if (element.mValue == u"![CDATA[")
                    {
                        element.mValue.clear();
                        element.mKind = XML_ELEMENT_CDATA;
                    }
                }
                else if (c == u'=' && !inQuotes)
                {
                    afterEquals = true;
                    quoteClosed = false;
                }
                else if (afterEquals)
                {
                    attrValue += c;
                }
                else
                {
                    attrName += c;
                }
            }
            else
            {
                if (pendingSpace)
                {
                    element.mValue += u' ';
                    pendingSpace = false;
                }
                element.mValue += c;
            }
        }

        element.mRawValue = element.mValue;
        element.mValue = DecodeWideEntities(element.mValue);
        if (element.mKind != XML_ELEMENT_COMMENT)
            return true;
    }
}
} // namespace VeskCommon
