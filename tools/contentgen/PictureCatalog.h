// Every strip and picture the game draws, by name, with its cell size,
// frame count and the painter of one frame. The catalog decides the sheet
// layout: frames row-major, at most 16 columns, the picture a whole number
// of cells wide and high.
#pragma once

#include "tools/contentgen/Canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Paints frame theFrame of theFrames into a cell of theW x theH at the origin.
using CellPainter = std::function<void(cairo_t* cr, double theW, double theH, int theFrame, int theFrames)>;

struct PictureSpec
{
    std::string mName; // below images/, without extension
    int mCellW;
    int mCellH;
    int mFrames;
    bool mGlow; // drawn additively: painted on black, its brightness becomes its alpha
    CellPainter mPaint;
};

class PictureCatalog
{
public:
    static std::vector<PictureSpec> All();

    static void Grid(const PictureSpec& theSpec, int& theColumns, int& theRows);
    static std::unique_ptr<Canvas> Draw(const PictureSpec& theSpec);

    // The areas of the game, one file each.
    static void AddShellPictures(std::vector<PictureSpec>& theList);
    static void AddLevelPictures(std::vector<PictureSpec>& theList);
    static void AddMonkeyPictures(std::vector<PictureSpec>& theList);
    static void AddBugPictures(std::vector<PictureSpec>& theList);
    static void AddBonusPictures(std::vector<PictureSpec>& theList);
    static void AddStoryPictures(std::vector<PictureSpec>& theList);
    static void AddFrontEndPictures(std::vector<PictureSpec>& theList);
    static void AddVillagePictures(std::vector<PictureSpec>& theList);
};

// Shorthands for the area files.
PictureSpec Strip(const std::string& theName, int theCellW, int theCellH, int theFrames, CellPainter thePaint);
PictureSpec Whole(const std::string& theName, int theW, int theH, CellPainter thePaint);
PictureSpec Glow(PictureSpec theSpec);
