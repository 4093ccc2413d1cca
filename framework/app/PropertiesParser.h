// Reads a properties document (Properties elements holding String,
// StringArray, Boolean, Integer and Double entries) from a buffer and stores
// each entry in the application's property maps. Only the first error counts.
#pragma once

#include <string>
#include <vector>

namespace Vesk
{
class Buffer;
class VeskAppBase;
class XMLParser;

class PropertiesParser
{
public:
    VeskAppBase* mApp;
    XMLParser* mXMLParser;
    std::string mErrorText;
    bool mHasFailed;

public:
    explicit PropertiesParser(VeskAppBase* theApp);
    virtual ~PropertiesParser();

    bool ParseFromBuffer(Buffer& theBuffer);
    std::string ErrorText() const { return mErrorText; }

protected:
    bool ReadDocument();
    bool ReadPropertyEntries();
    bool ReadElementText(std::string& theText);
    bool ReadStringList(std::vector<std::string>& theList);
    void RecordError(const std::string& theText);
};
}
