// The bitmap font: characters are pictures cut from glyph sheets as a font
// descriptor describes them. Holds a shared FontData, its own point size,
// scale and tags, and the layers active under them; measures with advances
// and kerning pairs and draws through order buckets.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "framework/graphics/ActiveFontLayer.h"
#include "framework/graphics/Font.h"
#include "framework/services/CriticalLock.h"

namespace Vesk
{

class FontData;
class MemoryImage;
class PictureHost;

struct FontDrawRecord
{
    MemoryImage* mGlyphSheet;
    int mX;
    int mY;
    Rect mSourceRect;
    int mDrawMode; // -1: the context's own
    Color mColor;
    FontDrawRecord* mNext; // the next record of the same bucket
};

const int kFontDrawRecordCount = 4096;
const int kFontOrderBuckets = 256;

// Process-wide, guarded by gFontDrawLock for the whole of every draw call.
extern CriticalLock gFontDrawLock;
extern FontDrawRecord gFontDrawRecords[kFontDrawRecordCount];
extern FontDrawRecord* gFontOrderHeads[kFontOrderBuckets];
extern FontDrawRecord* gFontOrderTails[kFontOrderBuckets];

typedef std::list<ActiveFontLayer> ActiveFontLayerList;

class ImageFont : public Font
{
public:
    FontData* mDescriptor;
    int mCurrentPointSize;
    std::vector<std::string> mFontTags;
    bool mUseEveryLayer;
    bool mLayersCurrent;
    ActiveFontLayerList mLiveLayers;
    double mScaleFactor;
    bool mWhiteScaledGlyphs;

public:
    ImageFont(PictureHost* theApp, const std::string& theDescriptorPath);
    // thePicture must outlive the font.
    ImageFont(MemoryImage* thePicture, const std::string& theMetricsPath);
    ImageFont(const ImageFont& theOther);
    ImageFont& operator=(const ImageFont&) = delete;

    ~ImageFont() override;
    int TextWidth(const std::string& theText) override;
    int CharWidth(char theChar) override;
    int CharWidthKerned(char theChar, char thePrevChar) override;
    void DrawText(Graphics* theGraphics, int theX, int theY, const std::string& theText, const Color& theColor,
                  const Rect& theClip) override;
    Font* Clone() override;
    virtual void BuildActiveLayers();
    virtual void DrawTextCore(Graphics* theGraphics, int theX, int theY, const std::string& theText,
                              const Color& theColor, const Rect& theClip, std::list<Rect>* theRects,
                              int* theWidth);
    virtual void SetPointSize(int theSize);
    virtual int GetPointSize();
    virtual void SetScale(double theFactor);
    virtual int GetDefaultPointSize();
    virtual bool AddTag(const std::string& theTag);
    virtual bool RemoveTag(const std::string& theTag);
    virtual bool HasTag(const std::string& theTag);
    virtual std::string GetDefine(const std::string& theName);
    virtual void EnsureActiveLayers();
    virtual void WriteToCache(const std::string& thePath, const std::string& theName);

    static ImageFont* ReadFromCache(const std::string& thePath, const std::string& theName);

    // Rescaled glyph sheets of one font together hold at most this many
    // pixels; a layer whose sheet would not fit draws nothing at that size.
    static const long long kMaxScaledSheetPixels = 1LL << 24;

private:
    ImageFont();
    void MakeScaledSheet(ActiveFontLayer& theActive, double theMultiplier, double theDivisor,
                         long long& thePixelsLeft);
};

} // namespace Vesk
