// An animation strip: a picture cut into equal cells, re-rasterised once at
// the screen scale into a packed picture of odd-sized frames and drawn one
// frame at a time. Strips are shared by name and rebuilt after a mode switch.
#pragma once

#include <vector>

namespace Vesk
{
class DDImage;
class Graphics;
class PlaneTransform;
class VeskAppBase;
}

const int kMaxStripFrames = 256;

struct AnimFrame
{
    int mX;
    int mY;
    int mRight;
    int mBottom;
    int mWidth;
    int mHeight;
};

class Anim
{
public:
    int mRefCount;
    Vesk::DDImage* mPicture;
    bool mUnscaled;
    int mColumns;
    int mRows;
    float mScaledCellW;
    float mScaledCellH;
    int mFrameCount;
    float mCellW;
    float mCellH;
    AnimFrame mFrames[kMaxStripFrames];
    char mStripName[128];
    bool mKeep;
    int mScaleMode;
    bool mUniformScale;
    // The frame count asked for; lookups match it also when the picture
    // held fewer cells.
    int mRequestedCount;
    // A strip LoadAnim made may give up its picture while a level runs and
    // read it again when it is next drawn; where it was drawn since it was
    // built tells which strips belong to other screens.
    bool mReleasable;
    bool mPictureReleased;
    bool mDrawnInLevel;
    bool mDrawnElsewhere;
    // Set by a screen that loads its strips ahead and never shows them in
    // a level: such a strip is given up in a level even before it is drawn.
    bool mOutsideLevelsOnly;

public:
    Anim();
    Anim(const Anim&) = delete;
    Anim& operator=(const Anim&) = delete;
    virtual ~Anim();

    Anim* AddRef();
    void Release();
    void Delete();
    void Load(const char* name, bool unscaled, int scaleMode, int cellW, int cellH, int count,
              bool uniformScale);
    // Takes picture (deleted unless it becomes the strip's own picture);
    // a null picture gives a strip with no frames.
    void Build(Vesk::DDImage* picture, int scaleMode, float sx, float sy, int cellW, int cellH,
               int count);
    float GetScaledCellWidth() const { return mScaledCellW; }
    float GetScaledCellHeight() const { return mScaledCellH; }
    float GetCellWidth() const { return mCellW; }
    float GetCellHeight() const { return mCellH; }
    void DrawFrame(Vesk::Graphics* g, float x, float y, const Vesk::PlaneTransform& transform,
                   float extraW, float extraH, int frame);
    void DrawFrameAtPixel(Vesk::Graphics* g, int x, int y, const Vesk::PlaneTransform& transform,
                          float extraW, float extraH, int frame);
    // Rebuilds from the named picture at the current scale.
    virtual void Reload();

    static void SetStripApplication();

private:
    // Reads a released picture again and records where it is drawn.
    bool PrepareToDraw();
};

Anim* LoadAnim(const char* name, int scaleMode, bool unscaled, int cellW, int cellH, int count,
               bool uniformScale);
void LoadFillPicture(const char* name);
// Whether the frames drawn from now on belong to a level.
void SetStripsDrawnInLevel(bool inLevel);
// Gives up the pictures of the strips drawn only on other screens so far;
// each is read again when it is next drawn.
void ReleaseOtherScreenStrips();
void BeginStripReload();
void ReloadNextStrip();
void DrawReloadScreen(Vesk::Graphics* g);

// Every live strip. Never destroyed: strips still listed at exit stay
// reachable through it (the application deletes them when it ends).
extern std::vector<Anim*>& gStripList;
extern Vesk::VeskAppBase* gStripApp;
extern Anim* gFillStrip;
extern bool gStripReloadInProgress;
extern float gReloadProgress;
extern int gReloadTotal;
extern Vesk::DDImage* gReloadPicture;
