#include "framework/widgets/DemoJumpDialog.h"

#include <windows.h>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/services/Common.h"

namespace Vesk
{

namespace
{
const size_t kMaxTextLength = 500;
}

DemoJumpDialog::DemoJumpDialog(int theId, const std::string& theText)
    : Dialog(theId, true, "Jump To Time", "", "", DLG_OK_CANCEL), mText(theText.substr(0, kMaxTextLength)),
      mAllSelected(!theText.empty())
{
    mDialogListener = nullptr;
}

void DemoJumpDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    Rect aBody = BodyRect();
    int aHeight = mLinesFont->GetLineSpacing() + 4;
    g->SetColor(Color(255, 255, 255));
    g->FillRectangle(aBody.mX, aBody.mY, aBody.mWidth, aHeight);
    g->SetFont(mLinesFont);
    int aTextWidth = mLinesFont->TextWidth(mText);
    if (mAllSelected)
    {
        g->SetColor(Color(0, 0, 128));
        g->FillRectangle(aBody.mX + 2, aBody.mY + 2, aTextWidth, aHeight - 4);
    }
    g->SetColor(mAllSelected ? Color(255, 255, 255) : Color(0, 0, 0));
    g->DrawText(mText, aBody.mX + 2, aBody.mY + 2 + mLinesFont->GetAscent());
    if (!mAllSelected)
    {
        // the caret
        g->SetColor(Color(0, 0, 0));
        g->FillRectangle(aBody.mX + 3 + aTextWidth, aBody.mY + 2, 1, aHeight - 4);
    }
}

void DemoJumpDialog::KeyChar(char theChar)
{
    if ((unsigned char)theChar < 32)
        return;
    if (mAllSelected)
        mText.clear();
    mAllSelected = false;
    if (mText.size() < kMaxTextLength)
        mText += theChar;
    MarkDirty();
}

void DemoJumpDialog::KeyDown(int theKey)
{
    if (theKey == VK_BACK)
    {
        if (mAllSelected)
            mText.clear();
        else if (!mText.empty())
            mText.pop_back();
        mAllSelected = false;
    }
    else if (theKey == VK_RETURN)
        mResult = DIALOG_YES_BUTTON;
    else if (theKey == VK_ESCAPE)
        mResult = DIALOG_NO_BUTTON;
    MarkDirty();
}

int DemoJumpDialog::SecondsOf(const std::string& theText)
{
    long long aSeconds = 0;
    size_t aStart = 0;
    for (;;)
    {
        size_t anEnd = theText.find(':', aStart);
        std::string aPiece = theText.substr(aStart, anEnd == std::string::npos ? std::string::npos : anEnd - aStart);
        aSeconds = aSeconds * 60 + std::atoi(aPiece.c_str());
        // a hostile entry may not overflow the arithmetic
        if (aSeconds > 0x7FFFFFFF / 1000 || aSeconds < -0x7FFFFFFF / 1000)
            aSeconds = aSeconds > 0 ? 0x7FFFFFFF / 1000 : -0x7FFFFFFF / 1000;
        if (anEnd == std::string::npos)
            break;
        aStart = anEnd + 1;
    }
    return (int)aSeconds;
}

} // namespace Vesk
