#include "framework/app/DemoMarkerDialog.h"

#include <windows.h>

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
    return Rect(aBody.mX, aBody.mY + theIndex * aHeight, aBody.mWidth, aHeight);
}

int DemoMarkerDialog::LineAt(int theX, int theY)
{
    for (int i = 0; i < (int)mLines.size(); ++i)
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
    Rect aBody = BodyRect();
    g->SetFont(mLinesFont);
    for (int i = 0; i < (int)mLines.size(); ++i)
    {
        Rect aLine = LineRect(i);
        if (aLine.mY + aLine.mHeight > aBody.mY + aBody.mHeight)
            break;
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
