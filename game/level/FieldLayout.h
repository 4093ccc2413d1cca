// How a level's field is laid out on the grid: from a level or section
// picture or from the seeded generator, then classified into interior and
// border points with the lists and counts the level keeps.
#pragma once

#include "game/level/GridCell.h"

#include <cstdint>

class FieldLayout
{
public:
    static constexpr int kMaskWidth = 20;
    static constexpr int kMaskHeight = 16;
    // Picture index meaning "use the generator" (see PictureIndexFor).
    static constexpr int kGenerated = -100;

    int32_t mMask[kMaskWidth * kMaskHeight]; // index x x 16 + y
    int32_t mStraightList[kGridCells];
    int32_t mStraightCount = 0;
    int32_t mInteriorList[kGridCells];
    int32_t mInteriorCount = 0;
    int32_t mBorderCount = 0;
    int32_t mFillableCount = 0;

    FieldLayout();

    // Which picture a level reads: 0..4 the level pictures, -1 the section
    // picture, kGenerated the generator.
    static int PictureIndexFor(int theLevel, int theSectionProgress);

    // Every cell back to outside, columns and rows rewritten, bug lists
    // emptied; pipe and fill pointers kept.
    void ResetGrid();
    // Points whose pixel has green above 0 join the field.
    void ApplyPicture(const uint32_t* thePixels, int theWidth, int theHeight);
    // The generator for a level; GameRandom must be seeded for it already.
    void GenerateLayout(int theLevel);
    // The generator's steps in order: two rectangle chains from the centre,
    // the half-turn copy, the bars by level, the framed centre hole.
    void PaintChains();
    void HalfTurnCopy();
    void AddBars(int theLevel);
    void AddCentreHole();
    int PaintMaskRect(int theCX, int theCY, int theHW, int theHH, int theValue);
    int MeasureCentreSquare() const;
    void ClearMask();
    void ExpandMask();

    void MarkInteriorCells();
    void ClassifyBorderCells();
    static int BorderShape(int theCol, int theRow);
    // The 5 x 5 block around the point lies on the grid and in the field.
    static bool IsClearBlock5(int theCol, int theRow);

    int32_t& Mask(int theX, int theY) { return mMask[theX * kMaskHeight + theY]; }
    int32_t MaskAt(int theX, int theY) const;
};
