#include "game/shell/Anim.h"

#include <windows.h>

#include <cstring>
#include <strings.h>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/services/FloatMatrix3.h"
#include "game/shell/GameApp.h"
#include "game/shell/MainThreadSurfaces.h"
#include "game/shell/ObjBase.h"

std::vector<Anim*>& gStripList = *new std::vector<Anim*>();
Vesk::VeskAppBase* gStripApp = nullptr;
static bool gStripsDrawnInLevel = false;

Anim::Anim()
    : mRefCount(1), mPicture(nullptr), mUnscaled(false), mColumns(0), mRows(0), mScaledCellW(0),
      mScaledCellH(0), mFrameCount(0), mCellW(0), mCellH(0), mKeep(true), mScaleMode(0),
      mUniformScale(false), mRequestedCount(0), mReleasable(false), mPictureReleased(false),
      mDrawnInLevel(false), mDrawnElsewhere(false), mOutsideLevelsOnly(false)
{
    memset(mFrames, 0, sizeof mFrames);
    memset(mStripName, 0, sizeof mStripName);
}

Anim::~Anim()
{
    for (size_t i = gStripList.size(); i-- > 0;)
        if (gStripList[i] == this)
            gStripList.erase(gStripList.begin() + i);
    if (gFillStrip == this)
        gFillStrip = nullptr;
    delete mPicture;
}

Anim* Anim::AddRef()
{
    ++mRefCount;
    return this;
}

void Anim::Release()
{
    if (--mRefCount <= 0)
    {
        mRefCount = 0;
        if (!mKeep)
            delete this;
    }
}

void Anim::Delete()
{
    delete this;
}

void Anim::SetStripApplication()
{
    gStripApp = gGameApp;
}

static void CopyName(char (&theTarget)[128], const char* theName)
{
    strncpy(theTarget, theName ? theName : "", sizeof theTarget - 1);
    theTarget[sizeof theTarget - 1] = 0;
}

static void AddToStripList(Anim* strip)
{
    for (Anim* listed : gStripList)
        if (listed == strip)
            return;
    gStripList.push_back(strip);
}

static Vesk::DDImage* ReadStripPicture(const char* name)
{
    Vesk::DDImage* picture = gStripApp ? gStripApp->ReadImageFile(name, true) : nullptr;
    if (!picture)
        OutputDebugStringA((std::string("Strip picture cannot be read: ") + name + "\n").c_str());
    return picture;
}

Anim* LoadAnim(const char* name, int scaleMode, bool unscaled, int cellW, int cellH, int count,
               bool uniformScale)
{
    if (!gStripApp || !name)
        return nullptr;
    for (Anim* strip : gStripList)
        if (strcasecmp(strip->mStripName, name) == 0 && strip->mScaleMode == scaleMode &&
            strip->mRequestedCount == count)
            return strip->AddRef();
    Anim* strip = new Anim();
    strip->Load(name, unscaled, scaleMode, cellW, cellH, count, uniformScale);
    strip->mReleasable = true;
    return strip;
}

void Anim::Load(const char* name, bool unscaled, int scaleMode, int cellW, int cellH, int count,
                bool uniformScale)
{
    mUniformScale = uniformScale;
    mUnscaled = unscaled;
    CopyName(mStripName, name);
    Vesk::DDImage* picture = ReadStripPicture(mStripName);
    float sx = 1, sy = 1;
    if (!unscaled)
    {
        sx = gPositionScaleX;
        sy = uniformScale ? sx : gPositionScaleY;
    }
    mRequestedCount = count;
    Build(picture, scaleMode, sx, sy, cellW, cellH, count);
    AddToStripList(this);
}

static int OddSize(float size)
{
    int n = (int)(size + 0.5f);
    return n % 2 == 0 ? n + 1 : n;
}

void Anim::Build(Vesk::DDImage* picture, int scaleMode, float sx, float sy, int cellW, int cellH,
                 int count)
{
    mScaleMode = scaleMode;
    mFrameCount = 0;
    memset(mFrames, 0, sizeof mFrames);
    if (!picture)
    {
        delete mPicture;
        mPicture = nullptr;
        mColumns = mRows = 0;
        mScaledCellW = mScaledCellH = 0;
        return;
    }
    if (cellW < 1 || cellH < 1)
    {
        cellW = picture->mWidth;
        cellH = picture->mHeight;
    }
    mCellW = (float)cellW;
    mCellH = (float)cellH;
    if (scaleMode == 0)
        sx = sy = 1;
    int w = OddSize(cellW * sx);
    int h = OddSize(cellH * sy);
    mColumns = cellW > 0 ? picture->mWidth / cellW : 0;
    mRows = cellH > 0 ? picture->mHeight / cellH : 0;
    int cells = mColumns * mRows;
    if (count > cells)
        count = cells;
    if (count > kMaxStripFrames)
        count = kMaxStripFrames;
    if (count < 0)
        count = 0;
    mScaledCellW = (float)w;
    mScaledCellH = (float)h;
    mFrameCount = count;

    if (scaleMode == 0 && count == 1)
    {
        // The centre pixel an even picture lacks is not invented: the frame
        // stays inside the picture.
        int fw = w < picture->mWidth ? w : picture->mWidth;
        int fh = h < picture->mHeight ? h : picture->mHeight;
        mFrames[0] = {0, 0, fw - 1, fh - 1, fw, fh};
        delete mPicture;
        mPicture = picture;
        return;
    }

    Vesk::DDImage* packed = nullptr;
    if (count > 0)
    {
        Vesk::MemoryImage sheet(gStripApp);
        sheet.CreateEmpty(mColumns * w, mRows * h);
        {
            Vesk::Graphics g(&sheet);
            g.SetQuickStretch(scaleMode == 1);
            for (int i = 0; i < count; ++i)
            {
                int c = i % mColumns, r = i / mColumns;
                mFrames[i] = {c * w, r * h, c * w + w - 1, r * h + h - 1, w, h};
                g.DrawImageStretched(picture, Vesk::Rect(c * w, r * h, w, h),
                                     Vesk::Rect(c * cellW, r * cellH, cellW, cellH));
            }
        }
        packed = new Vesk::DDImage(gStripApp ? gStripApp->mDisplay : nullptr);
        packed->SetPixels(sheet.GetPixels(), sheet.mWidth, sheet.mHeight, true);
        packed->CommitBits();
        MainThreadSurfaces::Build(packed);
    }
    delete picture;
    if (mPicture != picture)
        delete mPicture;
    mPicture = packed;
}

bool Anim::PrepareToDraw()
{
    if (mPictureReleased)
    {
        mPictureReleased = false;
        Reload();
    }
    (gStripsDrawnInLevel ? mDrawnInLevel : mDrawnElsewhere) = true;
    return mPicture != nullptr;
}

void SetStripsDrawnInLevel(bool inLevel)
{
    gStripsDrawnInLevel = inLevel;
}

void ReleaseOtherScreenStrips()
{
    for (Anim* strip : gStripList)
    {
        if (!strip->mReleasable || strip->mPicture == nullptr || strip->mDrawnInLevel ||
            !(strip->mDrawnElsewhere || strip->mOutsideLevelsOnly))
            continue;
        // The frame table stays: sizes and frames read while it is away
        // are those the same picture gives again.
        NoteSceneChange();
        delete strip->mPicture;
        strip->mPicture = nullptr;
        strip->mPictureReleased = true;
        strip->mDrawnElsewhere = false;
    }
    // Freed pictures inside the heap stay resident until it is compacted.
    HeapCompact(GetProcessHeap(), 0);
}

void Anim::DrawFrame(Vesk::Graphics* g, float x, float y, const Vesk::PlaneTransform& transform,
                     float extraW, float extraH, int frame)
{
    if (!PrepareToDraw() || mFrameCount < 1)
        return;
    if (frame < 0)
        frame = 0;
    if (frame >= mFrameCount)
        frame = mFrameCount - 1;
    const AnimFrame& f = mFrames[frame];
    if (f.mWidth < 1 || f.mHeight < 1)
        return;
    // A negative extra size crops from the right or bottom edge; cropped
    // past the frame's size nothing is left to draw (a negative rectangle
    // would sample the cells before this frame, flipped).
    int width = (int)(f.mWidth + extraW), height = (int)(f.mHeight + extraH);
    if (width < 1 || height < 1)
        return;
    Vesk::Rect source(f.mX, f.mY, width, height);
    g->DrawImageTransformed(mPicture, transform, source, x, y);
}

void Anim::DrawFrameAtPixel(Vesk::Graphics* g, int x, int y, const Vesk::PlaneTransform& transform,
                            float extraW, float extraH, int frame)
{
    DrawFrame(g, (float)x, (float)y, transform, extraW, extraH, frame);
}

void Anim::Reload()
{
    Vesk::DDImage* picture = ReadStripPicture(mStripName);
    float sx = 1, sy = 1;
    if (!mUnscaled)
    {
        sx = gPositionScaleX;
        sy = mUniformScale ? sx : gPositionScaleY;
    }
    Build(picture, mScaleMode, sx, sy, (int)mCellW, (int)mCellH, mRequestedCount);
}
