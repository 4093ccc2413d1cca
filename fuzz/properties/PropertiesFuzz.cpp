// The properties reader over arbitrary bytes, as a properties file's buffer.
#include <cstdint>

#include "framework/app/PropertiesParser.h"
#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    static Vesk::VeskAppBase* app = new Vesk::VeskAppBase();
    Vesk::Buffer buffer;
    buffer.Assign(theData, static_cast<int>(theSize));
    Vesk::PropertiesParser parser(app);
    parser.ParseFromBuffer(buffer);
    // Keep the maps from growing across runs.
    app->mStringProperties.clear();
    app->mBoolProperties.clear();
    app->mIntProperties.clear();
    app->mDoubleProperties.clear();
    app->mStringVectorProperties.clear();
    return 0;
}
