#include "framework/app/PropertiesParser.h"

#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"
#include "framework/services/XMLParser.h"

namespace Vesk
{
namespace
{
std::string AttributeOf(const XMLItem& theItem, const char* theName)
{
    auto found = theItem.mAttributes.find(theName);
    return found == theItem.mAttributes.end() ? std::string() : found->second;
}
}

PropertiesParser::PropertiesParser(VeskAppBase* theApp)
    : mApp(theApp), mXMLParser(nullptr), mHasFailed(false)
{
}

PropertiesParser::~PropertiesParser()
{
    delete mXMLParser;
}

void PropertiesParser::RecordError(const std::string& theText)
{
    if (mHasFailed)
        return;
    mHasFailed = true;
    mErrorText = theText;
    if (mXMLParser != nullptr)
    {
        if (mXMLParser->LineNumber() > 0)
            mErrorText += FormatText(" on Line %d", mXMLParser->LineNumber());
        if (!mXMLParser->FileName().empty())
            mErrorText += FormatText(" in File '%s'", mXMLParser->FileName().c_str());
    }
}

bool PropertiesParser::ParseFromBuffer(Buffer& theBuffer)
{
    WideString text = theBuffer.DecodeUtf8ToWide();
    delete mXMLParser;
    mXMLParser = new XMLParser();
    mXMLParser->UseText(text);
    bool ok = ReadDocument();
    delete mXMLParser;
    mXMLParser = nullptr;
    return ok;
}

bool PropertiesParser::ReadDocument()
{
    XMLItem item;
    while (!mXMLParser->Failed() && mXMLParser->ReadNext(item))
    {
        if (item.mKind == XMLITEM_OPEN)
        {
            if (item.mValue != "Properties")
            {
                RecordError("Invalid Section '" + item.mValue + "'");
                break;
            }
            if (!ReadPropertyEntries())
                break;
        }
        else if (item.mKind == XMLITEM_TEXT)
        {
            RecordError("Element Not Expected '" + item.mValue + "'");
            break;
        }
    }
    if (mXMLParser->Failed())
        RecordError(mXMLParser->ErrorText());
    return !mHasFailed;
}

bool PropertiesParser::ReadPropertyEntries()
{
    XMLItem item;
    while (mXMLParser->ReadNext(item))
    {
        if (item.mKind == XMLITEM_CLOSE)
            return true;
        if (item.mKind == XMLITEM_TEXT)
        {
            RecordError("Element Not Expected '" + item.mValue + "'");
            return false;
        }
        if (item.mKind != XMLITEM_OPEN)
            continue;

        const std::string id = AttributeOf(item, "id");
        if (item.mValue == "String")
        {
            std::string text;
            if (!ReadElementText(text))
                return false;
            mApp->SetPropertyText(id, WidenBytes(text));
        }
        else if (item.mValue == "StringArray")
        {
            std::vector<std::string> list;
            if (!ReadStringList(list))
                return false;
            // the first list stored under an id stays
            mApp->mStringVectorProperties.insert(std::make_pair(id, list));
        }
        else if (item.mValue == "Boolean")
        {
            std::string text;
            if (!ReadElementText(text))
                return false;
            text = UppercaseTransformed(text);
            bool value;
            if (text == "1" || text == "YES" || text == "ON" || text == "TRUE")
                value = true;
            else if (text == "0" || text == "NO" || text == "OFF" || text == "FALSE")
                value = false;
            else
            {
                RecordError("Invalid Boolean Value: '" + text + "'");
                return false;
            }
            mApp->SetPropertyBool(id, value);
        }
        else if (item.mValue == "Integer")
        {
            std::string text;
            if (!ReadElementText(text))
                return false;
            int value;
            if (!ParseInt(text, value))
            {
                RecordError("Invalid Integer Value: '" + text + "'");
                return false;
            }
            mApp->SetPropertyInt(id, value);
        }
        else if (item.mValue == "Double")
        {
            std::string text;
            if (!ReadElementText(text))
                return false;
            double value;
            if (!ParseDouble(text, value))
            {
                RecordError("Invalid Double Value: '" + text + "'");
                return false;
            }
            mApp->SetPropertyDouble(id, value);
        }
        else
        {
            RecordError("Invalid Section '" + item.mValue + "'");
            return false;
        }
    }
    return false;
}

bool PropertiesParser::ReadElementText(std::string& theText)
{
    theText.clear();
    XMLItem item;
    while (mXMLParser->ReadNext(item))
    {
        if (item.mKind == XMLITEM_OPEN)
        {
            RecordError("Unexpected Section: '" + item.mValue + "'");
            return false;
        }
        if (item.mKind == XMLITEM_TEXT)
            theText = item.mValue;
        else if (item.mKind == XMLITEM_CLOSE)
            return true;
    }
    return false;
}

bool PropertiesParser::ReadStringList(std::vector<std::string>& theList)
{
    theList.clear();
    XMLItem item;
    while (mXMLParser->ReadNext(item))
    {
        if (item.mKind == XMLITEM_OPEN)
        {
            if (item.mValue != "String")
            {
                RecordError("Invalid Section '" + item.mValue + "'");
                return false;
            }
            std::string text;
            if (!ReadElementText(text))
                return false;
            theList.push_back(text);
        }
        else if (item.mKind == XMLITEM_TEXT)
        {
            RecordError("Element Not Expected '" + item.mValue + "'");
            return false;
        }
        else if (item.mKind == XMLITEM_CLOSE)
            return true;
    }
    return false;
}
}
