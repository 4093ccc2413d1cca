// The two small pictures the pipe pieces gather into (on arrival and while
// the statistics show): one point per pixel, centred on the lattice, with
// its colour and how often a piece has taken it.
#pragma once

#include <cstdint>

struct MorphPoint
{
    float mColumn;
    float mRow;
    int32_t mUseCount;
    float mRed;
    float mGreen;
    float mBlue;
    float mLuminance;
};

class MorphPictures
{
public:
    static constexpr int kPictures = 2;
    static constexpr int kMaxSize = 28;
    static constexpr int kTableSide = 29;
    static constexpr int kPerPicture = kTableSide * kTableSide;

    int32_t mWidth[kPictures] = {};
    int32_t mHeight[kPictures] = {};
    MorphPoint mPoints[kPictures * kPerPicture];

    MorphPictures();

    void Clear();
    // A missing picture (no pixels) or one larger than 28 x 28 leaves its
    // table empty.
    void Load(int thePicture, const uint32_t* thePixels, int theWidth, int theHeight);
    // A point of the picture for a piece: middle luminance for a piece with
    // pipe, dark or bright for one without, least used first. Null when the
    // table is empty or no point qualifies; the piece then keeps its place.
    MorphPoint* Pick(bool theForPipe, int thePicture);

    MorphPoint& Point(int thePicture, int theX, int theY)
    {
        return mPoints[thePicture * kPerPicture + theX * kTableSide + theY];
    }
};

// The tables of the level in play (null outside a level).
extern MorphPictures* gMorphPictures;
// A point of the level's morph picture for a piece, or null.
MorphPoint* PickMorphPoint(bool theForPipe, int thePicture);
