#include "game/frontend/MenuAnim.h"

MenuAnim::MenuAnim(int cols, int rows, int)
    : mWidth(cols * 100.0f), mHeight(rows * 100.0f), mCols(cols), mRows(rows)
{
}

void MenuAnim::LoadImages()
{
    LoadAnim("images/menu/menutiles1", 2, true, 0, 0, 1, false);
}
