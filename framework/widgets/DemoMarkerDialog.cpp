#include "framework/widgets/DemoMarkerDialog.h"

#include <windows.h>

#include <algorithm>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Vesk
{

DemoMarkerDialog::DemoMarkerDialog(int theId, const std::vector<Line>& theLines)
    : Dialog(theId, true, "Marker List", "", "Close", DLG_SINGLE_FOOTER), mLines(theLines)
{
    mDialogListener = nullptr;
}

Rect DemoMarkerDialog::LineRect(int theIndex)
{
    Rect aBody = BodyRect();
    int aHeight = mLinesFont->GetLineSpacing();
    return Rect(aBody.mX, aBody.mY + (theIndex - mFirstShown) * aHeight, aBody.mWidth, aHeight);
}

int DemoMarkerDialog::ShownCount()
{
    int aHeight = LineRect(0).mHeight;
    return aHeight > 0 ? std::max(1, BodyRect().mHeight / aHeight) : 1;
}

int DemoMarkerDialog::LineAt(int theX, int theY)
{
    int anEnd = std::min((int)mLines.size(), mFirstShown + ShownCount());
    for (int i = mFirstShown; i < anEnd; ++i)
    {
        Rect aLine = LineRect(i);
        if (theX >= aLine.mX && theX < aLine.mX + aLine.mWidth && theY >= aLine.mY && theY < aLine.mY + aLine.mHeight)
            return i;
    }
    return -1;
}

void DemoMarkerDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    g->SetFont(mLinesFont);
    int anEnd = std::min((int)mLines.size(), mFirstShown + ShownCount());
    for (int i = mFirstShown; i < anEnd; ++i)
    {
        Rect aLine = LineRect(i);
        if (i == mSelected)
        {
            g->SetColor(GetColor(1));
            g->FillRectangle(aLine.mX, aLine.mY, aLine.mWidth, aLine.mHeight);
            g->SetColor(Color(0, 0, 0));
        }
        else
            g->SetColor(GetColor(1));
        g->DrawText(mLines[i].mText, aLine.mX + 2, aLine.mY + mLinesFont->GetAscent());
    }
}

void DemoMarkerDialog::MouseDown(int theX, int theY, int theClickCount)
{
    int aLine = LineAt(theX, theY);
    if (aLine < 0)
    {
        Dialog::MouseDown(theX, theY, theClickCount);
        return;
    }
    mSelected = aLine;
    MarkDirty();
    if (theClickCount == 2)
        Choose(aLine);
}

void DemoMarkerDialog::KeyDown(int theKey)
{
    if (theKey == VK_UP && mSelected > 0)
        --mSelected;
    else if (theKey == VK_DOWN && mSelected + 1 < (int)mLines.size())
        ++mSelected;
    else if (theKey == VK_RETURN)
        Choose(mSelected);
    else if (theKey == VK_ESCAPE)
        mResult = DIALOG_NO_BUTTON;
    if (mSelected < mFirstShown)
        mFirstShown = mSelected;
    else if (mSelected >= mFirstShown + ShownCount())
        mFirstShown = mSelected - ShownCount() + 1;
    MarkDirty();
}

void DemoMarkerDialog::Choose(int theIndex)
{
    if (theIndex < 0 || theIndex >= (int)mLines.size())
        return;
    mChosenUpdate = mLines[theIndex].mUpdate;
    mResult = DIALOG_YES_BUTTON;
}

} // namespace Vesk
