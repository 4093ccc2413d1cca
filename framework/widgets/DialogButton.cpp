#include "framework/widgets/DialogButton.h"

#include "framework/display/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

DialogButton::DialogButton(int theId, ButtonListener* theListener) : ButtonWidget(theId, theListener)
{
    mHandCursor = true;
    const int kColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                               {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
    SetColorsRGB(kColors, 6);
}

void DialogButton::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    if (!mComponentImage)
    {
        ButtonWidget::Draw(g);
        return;
    }
    if (!mFont)
        mFont = new SysFont(mManager ? mManager->mApp : gWidgetHost, "Arial Unicode MS", 12, DEFAULT_CHARSET);
    bool aPressed = IsPressedDown() != mInverted;
    Rect aBox(0, 0, mWidth, mHeight);
    int aShiftX = aPressed ? mTranslateX : 0;
    int aShiftY = aPressed ? mTranslateY : 0;

    if (mNormalRect.mWidth != 0)
    {
        if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0)
        {
            g->DrawNineSlicePart(mComponentImage, aBox, mDisabledRect);
        }
        else if (aPressed)
        {
            g->DrawNineSlicePart(mComponentImage, aBox, mDownRect);
        }
        else if (mOverAlpha > 0)
        {
            if (mOverAlpha < 1)
                g->DrawNineSlicePart(mComponentImage, aBox, mNormalRect);
            g->SaveState();
            g->SetTintImages(true);
            g->SetColor(Color(255, 255, 255, (int)(mOverAlpha * 255)));
            g->DrawNineSlicePart(mComponentImage, aBox, mOverRect);
            g->RestoreState();
        }
        else
        {
            g->DrawNineSlicePart(mComponentImage, aBox, mIsOver ? mOverRect : mNormalRect);
        }
        g->Translate(aShiftX, aShiftY);
    }
    else
    {
        g->Translate(aShiftX, aShiftY);
        g->DrawNineSlice(mComponentImage, aBox);
    }

    int anAscent = mFont->GetAscent();
    int x = (mWidth - mFont->TextWidth(mLabel)) / 2 + mTextOffsetX;
    int y = mTextOffsetY + (anAscent + mHeight - anAscent / 6 - mFont->GetAscentPadding() - 1) / 2;
    g->SetFont(mFont);
    g->SetColor(GetColor(mIsOver ? 1 : 0));
    g->DrawText(mLabel, x, y);
    g->Translate(-aShiftX, -aShiftY);
}

} // namespace Vesk
