// The font descriptor's commands: one handler per command name, each
// checking its parameters before it changes anything.
#include <windows.h>

#include "framework/graphics/FontData.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureHost.h"
#include "framework/services/Common.h"

namespace Vesk
{

namespace
{
const char* kBadType = "Invalid Paramater Type";
const char* kSizeMismatch = "List Size Mismatch";

SingleDataElement* AsWord(DataElement* theElement)
{
    return theElement && !theElement->mListKind ? static_cast<SingleDataElement*>(theElement) : nullptr;
}
} // namespace

const FontData::CommandEntry FontData::kCommands[] = {
    {"DEFINE", 2, &FontData::DoDefine},
    {"CREATEHORZSPANRECTLIST", 3, &FontData::DoCreateHorzSpanRectList},
    {"SETDEFAULTPOINTSIZE", 1, &FontData::DoSetDefaultPointSize},
    {"SETCHARMAP", 2, &FontData::DoSetCharMap},
    {"CREATELAYER", 1, &FontData::DoCreateLayer},
    {"CREATELAYERFROM", 2, &FontData::DoCreateLayerFrom},
    {"LAYERREQUIRETAGS", 2, &FontData::DoLayerRequireTags},
    {"LAYEREXCLUDETAGS", 2, &FontData::DoLayerExcludeTags},
    {"LAYERPOINTRANGE", 3, &FontData::DoLayerPointRange},
    {"LAYERSETPOINTSIZE", 2, &FontData::DoLayerSetPointSize},
    {"LAYERSETHEIGHT", 2, &FontData::DoLayerSetHeight},
    {"LAYERSETIMAGE", 2, &FontData::DoLayerSetImage},
    {"LAYERSETDRAWMODE", 2, &FontData::DoLayerSetDrawMode},
    {"LAYERSETCOLORMULT", 2, &FontData::DoLayerSetColorMult},
    {"LAYERSETCOLORADD", 2, &FontData::DoLayerSetColorAdd},
    {"LAYERSETASCENT", 2, &FontData::DoLayerSetAscent},
    {"LAYERSETASCENTPADDING", 2, &FontData::DoLayerSetAscentPadding},
    {"LAYERSETLINESPACINGOFFSET", 2, &FontData::DoLayerSetLineSpacingOffset},
    {"LAYERSETOFFSET", 2, &FontData::DoLayerSetOffset},
    {"LAYERSETCHARWIDTHS", 3, &FontData::DoLayerSetCharWidths},
    {"LAYERSETSPACING", 2, &FontData::DoLayerSetSpacing},
    {"LAYERSETIMAGEMAP", 3, &FontData::DoLayerSetImageMap},
    {"LAYERSETCHAROFFSETS", 3, &FontData::DoLayerSetCharOffsets},
    {"LAYERSETKERNINGPAIRS", 3, &FontData::DoLayerSetKerningPairs},
    {"LAYERSETBASEORDER", 2, &FontData::DoLayerSetBaseOrder},
    {"LAYERSETCHARORDERS", 3, &FontData::DoLayerSetCharOrders},
};

bool FontData::RunCommand(ListDataElement& theWords)
{
    SingleDataElement* nameWord = AsWord(theWords.mItems.empty() ? nullptr : theWords.mItems[0]);
    if (!nameWord)
        return ReportError("Missing Command");
    std::string name = UppercaseOf(nameWord->mWordText);
    for (const CommandEntry& entry : kCommands)
    {
        if (name != entry.mName)
            continue;
        if (theWords.mItems.size() - 1 != entry.mParamCount)
            return ReportError("Invalid Number of Parameters");
        std::vector<DataElement*> params(theWords.mItems.begin() + 1, theWords.mItems.end());
        return (this->*entry.mHandler)(params);
    }
    return ReportError("Unknown Command");
}

bool FontData::ReadIntWord(DataElement* theElement, int& theValue)
{
    SingleDataElement* word = AsWord(theElement);
    return word && ParseInt(word->mWordText, theValue);
}

bool FontData::ReadCharList(DataElement* theElement, std::vector<int>& theCodes, bool& hasBadEntry)
{
    theCodes.clear();
    hasBadEntry = false;
    std::vector<std::string> strings;
    if (!ElementToStrings(theElement, strings))
        return false;
    for (const std::string& text : strings)
    {
        if (text.size() == 1)
        {
            theCodes.push_back(static_cast<unsigned char>(text[0]));
        }
        else
        {
            theCodes.push_back(-1);
            hasBadEntry = true;
        }
    }
    return true;
}

bool FontData::SetLayerInt(std::vector<DataElement*>& theParams, int FontLayer::*theField)
{
    FontLayer* layer;
    int value;
    if (!FindLayer(theParams[0], layer) || !ReadIntWord(theParams[1], value))
        return ReportError(kBadType);
    layer->*theField = value;
    return true;
}

bool FontData::DoDefine(std::vector<DataElement*>& theParams)
{
    SingleDataElement* name = AsWord(theParams[0]);
    if (!name || IsLiteralToken(name->mWordText))
        return ReportError(kBadType);
    RemoveDefine(name->mWordText);
    DataElement* value;
    if (theParams[1]->mListKind)
    {
        ListDataElement* list = new ListDataElement();
        if (!ExpandDefines(static_cast<ListDataElement*>(theParams[1]), *list))
        {
            delete list;
            return false;
        }
        value = list;
    }
    else if (DataElement* named = LookupDefine(static_cast<SingleDataElement*>(theParams[1])->mWordText))
    {
        value = named->Clone();
    }
    else
    {
        value = theParams[1]->Clone();
    }
    return SetDefine(name->mWordText, value);
}

bool FontData::DoCreateHorzSpanRectList(std::vector<DataElement*>& theParams)
{
    SingleDataElement* name = AsWord(theParams[0]);
    std::vector<int> rect;
    std::vector<int> widths;
    if (!name || !ElementToInts(theParams[1], rect) || rect.size() != 4 || !ElementToInts(theParams[2], widths))
        return ReportError(kBadType);
    if (widths.size() > kMaxExpandedElements)
        return ReportError("List Too Large");
    ListDataElement* list = new ListDataElement();
    // Wraps in 32 bits like the numbers it was given.
    uint32_t x = static_cast<uint32_t>(rect[0]);
    for (int width : widths)
    {
        ListDataElement* inner = new ListDataElement();
        inner->mItems.push_back(new SingleDataElement(FormatText("%d", static_cast<int>(x))));
        inner->mItems.push_back(new SingleDataElement(FormatText("%d", rect[1])));
        inner->mItems.push_back(new SingleDataElement(FormatText("%d", width)));
        inner->mItems.push_back(new SingleDataElement(FormatText("%d", rect[3])));
        list->mItems.push_back(inner);
        x += static_cast<uint32_t>(width);
    }
    return SetDefine(name->mWordText, list);
}

bool FontData::DoSetDefaultPointSize(std::vector<DataElement*>& theParams)
{
    int size;
    if (!ReadIntWord(theParams[0], size))
        return ReportError(kBadType);
    mDescriptorPointSize = size;
    return true;
}

bool FontData::DoSetCharMap(std::vector<DataElement*>& theParams)
{
    std::vector<int> from;
    std::vector<int> to;
    bool badFrom;
    bool badTo;
    if (!ReadCharList(theParams[0], from, badFrom) || !ReadCharList(theParams[1], to, badTo))
        return ReportError(kBadType);
    if (from.size() != to.size())
        return ReportError(badFrom || badTo ? kBadType : kSizeMismatch);
    for (size_t i = 0; i < from.size(); ++i)
    {
        if (from[i] >= 0 && to[i] >= 0)
            mCharRemap[from[i]] = static_cast<unsigned char>(to[i]);
    }
    if (badFrom || badTo)
        return ReportError(kBadType);
    return true;
}

bool FontData::DoCreateLayer(std::vector<DataElement*>& theParams)
{
    SingleDataElement* name = AsWord(theParams[0]);
    if (!name)
        return ReportError(kBadType);
    std::string key = UppercaseOf(name->mWordText);
    bool exists = mLayersByName.find(key) != mLayersByName.end();
    AddLayer(key, nullptr);
    if (exists)
        ReportError("Layer Already Exists");
    return true;
}

bool FontData::DoCreateLayerFrom(std::vector<DataElement*>& theParams)
{
    SingleDataElement* name = AsWord(theParams[0]);
    FontLayer* source;
    if (!name || !FindLayer(theParams[1], source))
        return ReportError(kBadType);
    std::string key = UppercaseOf(name->mWordText);
    bool exists = mLayersByName.find(key) != mLayersByName.end();
    AddLayer(key, source);
    if (exists)
        ReportError("Layer Already Exists");
    return true;
}

bool FontData::DoLayerRequireTags(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    std::vector<std::string> tags;
    if (!FindLayer(theParams[0], layer) || !ElementToStrings(theParams[1], tags))
        return ReportError(kBadType);
    for (const std::string& tag : tags)
        layer->mNeedTags.push_back(UppercaseOf(tag));
    return true;
}

bool FontData::DoLayerExcludeTags(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    std::vector<std::string> tags;
    if (!FindLayer(theParams[0], layer) || !ElementToStrings(theParams[1], tags))
        return ReportError(kBadType);
    for (const std::string& tag : tags)
        layer->mRefuseTags.push_back(UppercaseOf(tag));
    return true;
}

bool FontData::DoLayerPointRange(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    int from;
    int to;
    if (!FindLayer(theParams[0], layer) || !ReadIntWord(theParams[1], from) || !ReadIntWord(theParams[2], to))
        return ReportError(kBadType);
    layer->mSizeFrom = from;
    layer->mSizeTo = to;
    return true;
}

bool FontData::DoLayerSetPointSize(std::vector<DataElement*>& theParams)
{
    return SetLayerInt(theParams, &FontLayer::mDesignSize);
}

bool FontData::DoLayerSetHeight(std::vector<DataElement*>& theParams)
{
    return SetLayerInt(theParams, &FontLayer::mHeightValue);
}

bool FontData::DoLayerSetImage(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    std::string file;
    if (!FindLayer(theParams[0], layer) || !ElementToString(theParams[1], file))
        return ReportError(kBadType);
    std::string path = ResolvePathAgainst(file, DirectoryPartOf(mDescriptorPath));
    layer->mSheetPath = path;
    if (!mOwnerApp)
        return ReportError("Failed to Load Image");

    SharedImageHandle handle = mOwnerApp->LoadGlyphSheet(path);
    if (!handle.GetImage())
        return ReportError("Failed to Load Image");
    layer->mSheet = handle;
    return true;
}

bool FontData::DoLayerSetDrawMode(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    int mode;
    if (!FindLayer(theParams[0], layer) || !ReadIntWord(theParams[1], mode) || static_cast<unsigned int>(mode) > 1)
        return ReportError(kBadType);
    layer->mBlendMode = mode;
    return true;
}

bool FontData::DoLayerSetColorMult(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    Color color;
    if (!FindLayer(theParams[0], layer) || !ParseColor(theParams[1], color))
        return ReportError(kBadType);
    layer->mTintMultiply = color;
    return true;
}

bool FontData::DoLayerSetColorAdd(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    Color color;
    if (!FindLayer(theParams[0], layer) || !ParseColor(theParams[1], color))
        return ReportError(kBadType);
    layer->mTintAdd = color;
    return true;
}

bool FontData::DoLayerSetAscent(std::vector<DataElement*>& theParams)
{
    return SetLayerInt(theParams, &FontLayer::mAscentValue);
}

bool FontData::DoLayerSetAscentPadding(std::vector<DataElement*>& theParams)
{
    return SetLayerInt(theParams, &FontLayer::mAscentPaddingValue);
}

bool FontData::DoLayerSetLineSpacingOffset(std::vector<DataElement*>& theParams)
{
    return SetLayerInt(theParams, &FontLayer::mLineGapValue);
}

bool FontData::DoLayerSetOffset(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    std::vector<int> offset;
    if (!FindLayer(theParams[0], layer) || !ElementToInts(theParams[1], offset) || offset.size() != 2)
        return ReportError(kBadType);
    layer->mShiftX = offset[0];
    layer->mShiftY = offset[1];
    return true;
}

bool FontData::DoLayerSetCharWidths(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    std::vector<int> chars;
    std::vector<int> widths;
    bool badChar;
    if (!FindLayer(theParams[0], layer) || !ReadCharList(theParams[1], chars, badChar) ||
        !ElementToInts(theParams[2], widths))
        return ReportError(kBadType);
    if (chars.size() != widths.size())
        return ReportError(badChar ? kBadType : kSizeMismatch);
    for (size_t i = 0; i < chars.size(); ++i)
    {
        if (chars[i] >= 0)
            layer->mGlyphs[chars[i]].mAdvance = widths[i];
    }
    return badChar ? ReportError(kBadType) : true;
}

bool FontData::DoLayerSetSpacing(std::vector<DataElement*>& theParams)
{
    return SetLayerInt(theParams, &FontLayer::mExtraAdvance);
}

bool FontData::DoLayerSetImageMap(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    std::vector<int> chars;
    ListDataElement rects;
    bool bad;
    if (!FindLayer(theParams[0], layer) || !ReadCharList(theParams[1], chars, bad) ||
        !ElementToList(theParams[2], rects))
        return ReportError(kBadType);
    if (chars.size() != rects.mItems.size())
        return ReportError(bad ? kBadType : kSizeMismatch);
    MemoryImage* picture = layer->mSheet.GetImage();
    if (!picture)
        return ReportError("Layer image not set");
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> rect;
        if (chars[i] < 0 || !ElementToInts(rects.mItems[i], rect) || rect.size() != 4)
        {
            bad = true;
            continue;
        }
        if (!GlyphRectFits(rect[0], rect[1], rect[2], rect[3], *picture))
            return ReportError("Image rectangle out of bounds");
        layer->mGlyphs[chars[i]].mSheetRect = Rect(rect[0], rect[1], rect[2], rect[3]);
    }
    long long mapHeight = 0;
    for (const GlyphInfo& glyph : layer->mGlyphs)
    {
        long long bottom = static_cast<long long>(glyph.mSheetRect.mHeight) + glyph.mGlyphShiftY;
        if (bottom > mapHeight)
            mapHeight = bottom;
    }
    layer->mMapHeight = static_cast<int>(mapHeight > 0x7FFFFFFF ? 0x7FFFFFFF : mapHeight);
    return bad ? ReportError(kBadType) : true;
}

bool FontData::DoLayerSetCharOffsets(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    std::vector<int> chars;
    ListDataElement offsets;
    bool bad;
    if (!FindLayer(theParams[0], layer) || !ReadCharList(theParams[1], chars, bad) ||
        !ElementToList(theParams[2], offsets))
        return ReportError(kBadType);
    if (chars.size() != offsets.mItems.size())
        return ReportError(bad ? kBadType : kSizeMismatch);
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> offset;
        if (chars[i] < 0 || !ElementToInts(offsets.mItems[i], offset) || offset.size() != 2)
        {
            bad = true;
            continue;
        }
        layer->mGlyphs[chars[i]].mGlyphShiftX = offset[0];
        layer->mGlyphs[chars[i]].mGlyphShiftY = offset[1];
    }
    return bad ? ReportError(kBadType) : true;
}

bool FontData::DoLayerSetKerningPairs(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    std::vector<std::string> pairs;
    std::vector<int> values;
    if (!FindLayer(theParams[0], layer) || !ElementToStrings(theParams[1], pairs) ||
        !ElementToInts(theParams[2], values))
        return ReportError(kBadType);
    bool bad = false;
    for (const std::string& pair : pairs)
        bad = bad || pair.size() != 2;
    if (pairs.size() != values.size())
        return ReportError(bad ? kBadType : kSizeMismatch);
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        if (pairs[i].size() != 2)
            continue;
        unsigned char first = static_cast<unsigned char>(pairs[i][0]);
        unsigned char second = static_cast<unsigned char>(pairs[i][1]);
        layer->mGlyphs[first].mPairAdjust[second] = static_cast<int8_t>(static_cast<uint8_t>(values[i] & 0xFF));
    }
    return bad ? ReportError(kBadType) : true;
}

bool FontData::DoLayerSetBaseOrder(std::vector<DataElement*>& theParams)
{
    return SetLayerInt(theParams, &FontLayer::mLayerOrder);
}

bool FontData::DoLayerSetCharOrders(std::vector<DataElement*>& theParams)
{
    FontLayer* layer;
    std::vector<int> chars;
    std::vector<int> orders;
    bool badChar;
    if (!FindLayer(theParams[0], layer) || !ReadCharList(theParams[1], chars, badChar) ||
        !ElementToInts(theParams[2], orders))
        return ReportError(kBadType);
    if (chars.size() != orders.size())
        return ReportError(badChar ? kBadType : kSizeMismatch);
    for (size_t i = 0; i < chars.size(); ++i)
    {
        if (chars[i] >= 0)
            layer->mGlyphs[chars[i]].mDrawOrder = orders[i];
    }
    return badChar ? ReportError(kBadType) : true;
}

} // namespace Vesk
