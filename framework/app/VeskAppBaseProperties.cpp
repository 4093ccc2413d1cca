// The property maps, through which framework texts and switches can be
// replaced by properties files, and the loading of those files.
#include "framework/app/VeskAppBase.h"
#include "framework/app/PropertiesParser.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"

namespace Vesk
{

std::string VeskAppBase::PropertyText(const std::string& theId, const std::string& theDefault)
{
    auto found = mStringProperties.find(theId);
    return found == mStringProperties.end() ? theDefault : NarrowWithLocale(found->second);
}

bool VeskAppBase::PropertyBool(const std::string& theName, bool theDefault)
{
    auto found = mBoolProperties.find(theName);
    return found == mBoolProperties.end() ? theDefault : found->second;
}

void VeskAppBase::SetPropertyText(const std::string& theId, const WideString& theText)
{
    mStringProperties[theId] = theText;
}

void VeskAppBase::SetPropertyBool(const std::string& theName, bool theValue)
{
    mBoolProperties[theName] = theValue;
}

void VeskAppBase::SetPropertyInt(const std::string& theName, int theValue)
{
    mIntProperties[theName] = theValue;
}

void VeskAppBase::SetPropertyDouble(const std::string& theName, double theValue)
{
    mDoubleProperties[theName] = theValue;
}

bool VeskAppBase::LoadPropertiesFile(const std::string& theFileName, bool checkSignature)
{
    Buffer buffer;
    if (!ReadDataFile(theFileName, buffer))
        return true;
    if (checkSignature && !VerifyFileSignature(buffer, theFileName))
    {
        ShowError(PropertyText("PROPERTIES_SIG_FAILED", "Signature check failed on ") + theFileName + "'");
        return false;
    }
    PropertiesParser parser(this);
    if (!parser.ParseFromBuffer(buffer))
    {
        ShowError(parser.ErrorText());
        return false;
    }
    return true;
}

bool VeskAppBase::VerifyFileSignature(const Buffer&, const std::string&)
{
    return false;
}

} // namespace Vesk
