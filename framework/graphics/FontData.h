// A parsed font descriptor: the DescParser that runs the descriptor's
// commands and holds what they build (layers, character remapping, the
// design point size, defines). Shared, reference counted, by an ImageFont
// and its copies. Can also be filled from the older metrics file.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/DescParser.h"
#include "framework/graphics/FontLayer.h"

namespace Vesk
{

class MemoryImage;
class PictureHost;

typedef std::list<FontLayer> FontLayerList;
typedef std::map<std::string, FontLayer*> FontLayerMap;

class FontData : public DescParser
{
public:
    bool mReady;
    int mUseCount;
    PictureHost* mOwnerApp;
    int mDescriptorPointSize;
    unsigned char mCharRemap[256];
    FontLayerList mLayers;
    FontLayerMap mLayersByName;
    std::string mDescriptorPath;
    std::string mErrorHeading;

public:
    FontData();

    bool ReportError(const std::string& theText) override;
    bool RunCommand(ListDataElement& theWords) override;
    ~FontData() override;

    // False without reading when the data is filled already; otherwise true,
    // with the outcome in mReady.
    bool Load(PictureHost* theApp, const std::string& thePath);
    // thePicture must outlive the font.
    bool LoadLegacyMetrics(MemoryImage* thePicture, const std::string& thePath);
    void AddRef();
    void Release();
    bool FindLayer(DataElement* theElement, FontLayer*& theLayer);
    bool ParseColor(DataElement* theElement, Color& theColor);

private:
    typedef bool (FontData::*CommandHandler)(std::vector<DataElement*>& theParams);
    struct CommandEntry
    {
        const char* mName; // upper case
        size_t mParamCount;
        CommandHandler mHandler;
    };
    static const CommandEntry kCommands[];

    FontLayer* AddLayer(const std::string& theKey, const FontLayer* theSource);
    // A glyph's rectangle lies inside its picture.
    static bool GlyphRectFits(long long theX, long long theY, long long theWidth, long long theHeight,
                              const MemoryImage& thePicture);
    bool ReadIntWord(DataElement* theElement, int& theValue);
    // Strings that must each be one character: the codes, -1 for a bad entry.
    bool ReadCharList(DataElement* theElement, std::vector<int>& theCodes, bool& hasBadEntry);
    bool SetLayerInt(std::vector<DataElement*>& theParams, int FontLayer::*theField);

    bool DoDefine(std::vector<DataElement*>& theParams);
    bool DoCreateHorzSpanRectList(std::vector<DataElement*>& theParams);
    bool DoSetDefaultPointSize(std::vector<DataElement*>& theParams);
    bool DoSetCharMap(std::vector<DataElement*>& theParams);
    bool DoCreateLayer(std::vector<DataElement*>& theParams);
    bool DoCreateLayerFrom(std::vector<DataElement*>& theParams);
    bool DoLayerRequireTags(std::vector<DataElement*>& theParams);
    bool DoLayerExcludeTags(std::vector<DataElement*>& theParams);
    bool DoLayerPointRange(std::vector<DataElement*>& theParams);
    bool DoLayerSetPointSize(std::vector<DataElement*>& theParams);
    bool DoLayerSetHeight(std::vector<DataElement*>& theParams);
    bool DoLayerSetImage(std::vector<DataElement*>& theParams);
    bool DoLayerSetDrawMode(std::vector<DataElement*>& theParams);
    bool DoLayerSetColorMult(std::vector<DataElement*>& theParams);
    bool DoLayerSetColorAdd(std::vector<DataElement*>& theParams);
    bool DoLayerSetAscent(std::vector<DataElement*>& theParams);
    bool DoLayerSetAscentPadding(std::vector<DataElement*>& theParams);
    bool DoLayerSetLineSpacingOffset(std::vector<DataElement*>& theParams);
    bool DoLayerSetOffset(std::vector<DataElement*>& theParams);
    bool DoLayerSetCharWidths(std::vector<DataElement*>& theParams);
    bool DoLayerSetSpacing(std::vector<DataElement*>& theParams);
    bool DoLayerSetImageMap(std::vector<DataElement*>& theParams);
    bool DoLayerSetCharOffsets(std::vector<DataElement*>& theParams);
    bool DoLayerSetKerningPairs(std::vector<DataElement*>& theParams);
    bool DoLayerSetBaseOrder(std::vector<DataElement*>& theParams);
    bool DoLayerSetCharOrders(std::vector<DataElement*>& theParams);
};

} // namespace Vesk
