#include "tools/contentgen/PictureCatalog.h"

#include <algorithm>

std::vector<PictureSpec> PictureCatalog::All()
{
    std::vector<PictureSpec> list;
    AddShellPictures(list);
    AddLevelPictures(list);
    AddMonkeyPictures(list);
    AddBugPictures(list);
    AddBonusPictures(list);
    AddStoryPictures(list);
    AddFrontEndPictures(list);
    AddVillagePictures(list);
    return list;
}

void PictureCatalog::Grid(const PictureSpec& theSpec, int& theColumns, int& theRows)
{
    // Sheets stay within about 2048 pixels across so that they stay small.
    theColumns = std::max(1, std::min({theSpec.mFrames, 16, 2048 / theSpec.mCellW}));
    theRows = (theSpec.mFrames + theColumns - 1) / theColumns;
}

std::unique_ptr<Canvas> PictureCatalog::Draw(const PictureSpec& theSpec)
{
    int columns, rows;
    Grid(theSpec, columns, rows);
    auto canvas = std::make_unique<Canvas>(columns * theSpec.mCellW, rows * theSpec.mCellH);
    cairo_t* cr = canvas->Cr();
    if (theSpec.mGlow)
    {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    canvas->ForEachCell(theSpec.mCellW, theSpec.mCellH, theSpec.mFrames, [&](cairo_t* cell, int frame) {
        theSpec.mPaint(cell, theSpec.mCellW, theSpec.mCellH, frame, theSpec.mFrames);
    });
    if (theSpec.mGlow)
        canvas->BrightnessToAlpha();
    return canvas;
}

PictureSpec Strip(const std::string& theName, int theCellW, int theCellH, int theFrames, CellPainter thePaint)
{
    return PictureSpec{theName, theCellW, theCellH, theFrames, false, std::move(thePaint)};
}

PictureSpec Whole(const std::string& theName, int theW, int theH, CellPainter thePaint)
{
    return PictureSpec{theName, theW, theH, 1, false, std::move(thePaint)};
}

PictureSpec Glow(PictureSpec theSpec)
{
    theSpec.mGlow = true;
    return theSpec;
}
