#include "game/frontend/MenuAnim.h"

#include <cstring>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/shell/ObjBase.h"

namespace
{
const char* const kTileSheet = "images/menu/menutiles1";
const int kTile = 100;
} // namespace

MenuAnim::MenuAnim(int cols, int rows, int openRight)
    : mWidth(cols * 100.0f), mHeight(rows * 100.0f), mCols(cols), mRows(rows), mOpenRight(openRight != 0)
{
    std::strncpy(mStripName, "MenuAnim", sizeof mStripName - 1);
    mScaleMode = 2;
    mRequestedCount = 1;
    Compose();
    gStripList.push_back(this);
}

void MenuAnim::Reload()
{
    Compose();
}

int MenuAnim::TileIndex(int col, int row) const
{
    bool right = col == mCols - 1;
    bool bottom = row == mRows - 1;
    if (right && bottom)
        return mOpenRight ? 7 : 8;
    if (col == 0 && bottom)
        return 6;
    if (right && row == 0)
        return mOpenRight ? 1 : 2;
    if (col == 0 && row == 0)
        return 0;
    if (bottom)
        return 7;
    if (row == 0)
        return 1;
    if (right)
        return mOpenRight ? 4 : 5;
    if (col == 0)
        return 3;
    return 4;
}

void MenuAnim::Compose()
{
    if (!gStripApp)
        return;
    Vesk::DDImage* sheet = gStripApp->ReadImageFile(kTileSheet, true);
    Vesk::MemoryImage panel(gStripApp);
    panel.CreateEmpty(mCols * kTile, mRows * kTile);
    if (sheet)
    {
        Vesk::Graphics g(&panel);
        for (int row = 0; row < mRows; ++row)
            for (int col = 0; col < mCols; ++col)
            {
                int t = TileIndex(col, row);
                g.DrawImagePart(sheet, col * kTile, row * kTile,
                                Vesk::Rect((t % 3) * kTile, (t / 3) * kTile, kTile, kTile));
            }
    }
    delete sheet;
    Vesk::DDImage* picture = new Vesk::DDImage(gStripApp->mDisplay);
    picture->SetPixels(panel.GetPixels(), panel.mWidth, panel.mHeight, true);
    Build(picture, 2, gPositionScaleX, gPositionScaleY, 0, 0, 1);
}

void MenuAnim::LoadImages()
{
    LoadAnim(kTileSheet, 2, true, 0, 0, 1, false);
}
