#include "game/shell/QBFont.h"

#include <windows.h>

#include <cstring>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "framework/display/DisplayLockGuard.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/MainThreadSurfaces.h"

static const int kGridSide = 16;
static const int kCodeForBlank = 79; // 'O'

QBFont::QBFont() : mScale(0), mCellSize(0), mImageFont(nullptr), mFixedHeight(false)
{
    memset(mGlyphBoxes, 0, sizeof mGlyphBoxes);
}

QBFont::~QBFont()
{
    delete mImageFont;
}

QBFont* LoadQBFont(const char* path, bool fixedHeight)
{
    if (!gStripApp || !path)
        return nullptr;
    QBFont* font = new QBFont();
    font->Load(path, fixedHeight);
    return font;
}

static Vesk::MemoryImage* FirstLayerPicture(Vesk::ImageFont* font, const Vesk::Rect** rects)
{
    if (!font || font->mLiveLayers.empty())
        return nullptr;
    Vesk::ActiveFontLayer& layer = font->mLiveLayers.front();
    if (rects)
        *rects = layer.mSheetRects;
    return layer.mGlyphSheet;
}

static bool ColumnHasInk(const uint32_t* pixels, int width, int height, int column)
{
    for (int y = 0; y < height; ++y)
        if (pixels[y * width + column] != 0)
            return true;
    return false;
}

static bool RowHasInk(const uint32_t* pixels, int width, int row)
{
    for (int x = 0; x < width; ++x)
        if (pixels[row * width + x] != 0)
            return true;
    return false;
}

bool QBFont::Load(const char* path, bool fixedHeight)
{
    mFixedHeight = fixedHeight;
    strncpy(mStripName, path, sizeof mStripName - 1);
    mStripName[sizeof mStripName - 1] = 0;
    delete mImageFont;
    mImageFont = new Vesk::ImageFont(gStripApp, mStripName);

    // Loaded on the loading thread: a screen-mode switch on the main thread
    // rebuilds the sheet's pixels while they are read here without it.
    Vesk::DisplayLockGuard lock(gStripApp ? gStripApp->mDisplay : nullptr);
    const Vesk::Rect* rects = nullptr;
    Vesk::MemoryImage* sheet = FirstLayerPicture(mImageFont, &rects);
    const uint32_t* pixels = sheet ? sheet->GetPixels() : nullptr;
    if (!pixels)
    {
        OutputDebugStringA((std::string("Font has no glyph picture: ") + mStripName + "\n").c_str());
        return true;
    }
    int W = sheet->mWidth, H = sheet->mHeight;
    int top = -1, bottom = -1;
    for (int y = 0; y < H && top < 0; ++y)
        if (RowHasInk(pixels, W, y))
            top = y;
    for (int y = H - 1; y >= 1 && bottom < 0; --y)
        if (RowHasInk(pixels, W, y))
            bottom = y;

    for (int c = 0; c < 256; ++c)
    {
        AnimFrame& box = mGlyphBoxes[c];
        int left = rects[c].mX;
        int right = rects[c].mX + rects[c].mWidth;
        // The scan stays inside the picture: a rectangle at its right edge
        // would otherwise read the column past it.
        left = left < 0 ? 0 : (left > W - 1 ? W - 1 : left);
        right = right < left ? left : (right > W - 1 ? W - 1 : right);
        box.mX = left;
        box.mRight = right;
        box.mY = top;
        box.mBottom = bottom;
        int inkLeft = -1, inkRight = -1;
        for (int x = left; x <= right && inkLeft < 0; ++x)
            if (ColumnHasInk(pixels, W, H, x))
                inkLeft = x;
        for (int x = right; x >= left + 1 && inkRight < 0; --x)
            if (ColumnHasInk(pixels, W, H, x))
                inkRight = x;
        if (inkLeft >= 0 && inkRight >= 0)
        {
            box.mX = inkLeft;
            box.mRight = inkRight;
        }
    }
    for (int c = 0; c <= 32; ++c)
        mGlyphBoxes[c] = mGlyphBoxes[kCodeForBlank];

    mPicture = BuildGlyphStrip(sheet);
    for (Anim* listed : gStripList)
        if (listed == this)
            return true;
    gStripList.push_back(this);
    return true;
}

Vesk::DDImage* QBFont::BuildGlyphStrip(Vesk::MemoryImage* layerPicture)
{
    mFrameCount = 0;
    mColumns = mRows = 0;
    memset(mFrames, 0, sizeof mFrames);
    int top = mGlyphBoxes[0].mY, bottom = mGlyphBoxes[0].mBottom;
    if (!layerPicture || top < 0 || bottom < top)
        return nullptr; // a picture without ink is an empty font
    int h = bottom - top + 1;
    double v = gScreenScaleY;
    double scale = mFixedHeight ? 43.0 / h * v : v;
    mScale = (float)scale;
    mCellSize = (int)(mScale * h + 0.5);
    if (mCellSize < 1)
        return nullptr;
    int side = kGridSide * mCellSize;

    Vesk::MemoryImage work(gStripApp);
    work.CreateEmpty(side, side);
    {
        Vesk::Graphics g(&work);
        g.SetQuickStretch(false);
        for (int c = 0; c < 256; ++c)
        {
            const AnimFrame& box = mGlyphBoxes[c];
            int w = box.mRight - box.mX + 1;
            int destW = (int)(w * mScale);
            // A glyph wider than its cell keeps its size and is cut at the
            // cell's edge instead of spilling into the next cell.
            if (destW > mCellSize)
            {
                w = (int)(mCellSize / mScale);
                destW = mCellSize;
            }
            g.DrawImageStretched(layerPicture,
                                 Vesk::Rect(c % kGridSide * mCellSize, c / kGridSide * mCellSize,
                                            destW, mCellSize),
                                 Vesk::Rect(box.mX, box.mY, w, h));
        }
    }
    Vesk::DDImage* strip = new Vesk::DDImage(gStripApp ? gStripApp->mDisplay : nullptr);
    strip->SetPixels(work.GetPixels(), side, side, true);
    strip->CommitBits();
    MainThreadSurfaces::Build(strip);

    mColumns = mRows = kGridSide;
    mScaledCellW = mScaledCellH = (float)mCellSize;
    mFrameCount = 256;
    const uint32_t* pixels = work.GetPixels();
    for (int c = 0; c < 256; ++c)
    {
        AnimFrame& f = mFrames[c];
        f.mX = c % kGridSide * mCellSize;
        f.mY = c / kGridSide * mCellSize;
        f.mWidth = f.mHeight = mCellSize;
        f.mRight = f.mX + mCellSize - 1;
        f.mBottom = f.mY + mCellSize - 1;
        for (int i = 0; i < mCellSize; ++i)
        {
            bool ink = false;
            for (int y = f.mY; y < f.mY + mCellSize && !ink; ++y)
                ink = pixels[y * side + f.mX + i] != 0;
            if (!ink)
            {
                f.mWidth = i + 1;
                f.mRight = f.mX + i;
                break;
            }
        }
    }
    return strip;
}

void QBFont::Reload()
{
    delete mPicture;
    mPicture = BuildGlyphStrip(FirstLayerPicture(mImageFont, nullptr));
}
