#include "framework/widgets/ButtonWidget.h"

#include <algorithm>

#include "framework/display/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

namespace
{
// Steps of a tenth must reach the end of the fade in ten updates, which
// plain floating-point sums miss by a rounding error.
const double kFadeSlack = 1e-9;
} // namespace

ButtonWidget::ButtonWidget(int theId, ButtonListener* theListener) : mId(theId), mListener(theListener)
{
    mTranslucent = true;
    const int kColors[6][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
    SetColorsRGB(kColors, 6);
}

ButtonWidget::~ButtonWidget()
{
    delete mFont;
}

void ButtonWidget::SetFont(Font* theFont)
{
    Font* aCopy = theFont ? theFont->Clone() : nullptr;
    delete mFont;
    mFont = aCopy;
}

bool ButtonWidget::IsPressedDown()
{
    return mIsDown && mIsOver && !mDisabled;
}

bool ButtonWidget::HasLook(Image* theImage, const Rect& thePart)
{
    return theImage != nullptr || thePart.mWidth != 0;
}

bool ButtonWidget::HasOverLook() const
{
    return HasLook(mOverImage, mOverRect);
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* theImage, const Rect& thePart, int theX, int theY)
{
    if (thePart.mWidth != 0)
        g->DrawImagePart(mButtonImage, theX, theY, thePart);
    else
        g->DrawImageAt(theImage, theX, theY);
}

Font* ButtonWidget::LabelFont()
{
    if (!mFont && !mLabel.empty())
        mFont = new SysFont(mManager ? mManager->mApp : gWidgetHost, "Arial Unicode MS", 10, ANSI_CHARSET);
    return mFont;
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    Font* aFont = LabelFont();
    bool aPressed = IsPressedDown() != mInverted;
    int aLabelWidth = aFont ? aFont->TextWidth(mLabel) : 0;
    int anAscent = aFont ? aFont->GetAscent() : 0;
    int aLabelX = mLabelJustify == 0 ? (mWidth - aLabelWidth) / 2 : mLabelJustify == 1 ? mWidth - aLabelWidth : 0;
    int aLabelY = (mHeight - anAscent / 6 - 1 + anAscent) / 2;
    int w = mWidth, h = mHeight;
    bool aWithPictures = mButtonImage || mDownImage;

    if (!aWithPictures)
    {
        if (!mFrameNoDraw)
        {
            int aLight = aPressed ? 2 : 3;
            int aDark = aPressed ? 3 : 2;
            g->SetColor(GetColor(5));
            g->FillRectangle(0, 0, w, h);
            g->SetColor(GetColor(aLight));
            g->FillRectangle(0, 0, w - 1, 1);
            g->FillRectangle(0, 0, 1, h - 1);
            g->SetColor(GetColor(aDark));
            g->FillRectangle(0, h - 1, w, 1);
            g->FillRectangle(w - 1, 0, 1, h);
            g->SetColor(GetColor(4));
            if (aPressed)
            {
                g->FillRectangle(1, 1, w - 3, 1);
                g->FillRectangle(1, 1, 1, h - 3);
            }
            else
            {
                g->FillRectangle(1, h - 2, w - 2, 1);
                g->FillRectangle(w - 2, 1, 1, h - 2);
            }
        }
    }
    else if (aPressed)
    {
        if (HasLook(mDownImage, mDownRect))
            DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
        else if (HasOverLook())
            DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
        else
            DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
    }
    else if (mDisabled && HasLook(mDisabledImage, mDisabledRect))
    {
        DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
    }
    else if (mOverAlpha > 0 && HasOverLook())
    {
        if (HasLook(mButtonImage, mNormalRect) && mOverAlpha < 1)
            DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
        g->SaveState();
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, (int)(mOverAlpha * 255)));
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        g->RestoreState();
    }
    else if ((mIsOver || mIsDown) && HasOverLook())
    {
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    }
    else if (HasLook(mButtonImage, mNormalRect))
    {
        DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
    }

    if (!aFont || mLabel.empty())
        return;
    g->SetFont(aFont);
    g->SetColor(GetColor(mIsOver || (aPressed && aWithPictures) ? 1 : 0));
    if (aPressed)
        g->DrawText(mLabel, aLabelX + 1, aLabelY + 1);
    else
        g->DrawText(mLabel, aLabelX, aLabelY);
}

void ButtonWidget::SetDisabled(bool isDisabled)
{
    Widget::SetDisabled(isDisabled);
    if (HasLook(mDisabledImage, mDisabledRect))
        Invalidate();
}

void ButtonWidget::InvalidateForHover()
{
    if (mIsDown || HasOverLook() || GetColor(0).ToInt() != GetColor(1).ToInt())
        Invalidate();
}

void ButtonWidget::MouseEnter()
{
    if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    InvalidateForHover();
    if (mListener)
        mListener->OnButtonHover(mId);
}

void ButtonWidget::MouseLeave()
{
    if (mOverAlphaSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    else if (mOverAlphaSpeed > 0 && mOverAlpha == 0)
        mOverAlpha = 1;
    InvalidateForHover();
    if (mListener)
        mListener->OnButtonUnhover(mId);
}

void ButtonWidget::MouseMove(int theX, int theY)
{
    if (mListener)
        mListener->OnButtonPointerMove(mId, theX, theY);
}

void ButtonWidget::MouseDownButton(int, int, int, int theClickCount)
{
    if (mListener)
        mListener->OnButtonPressedCount(mId, theClickCount);
    Invalidate();
}

void ButtonWidget::MouseUpButton(int, int, int, int)
{
    if (mIsOver && mManager && mManager->mAppHasFocus && mListener)
        mListener->OnButtonClicked(mId);
    Invalidate();
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver && mListener)
        mListener->OnButtonHeld(mId);
    if (!mIsDown && !mIsOver && mOverAlpha > 0)
    {
        mOverAlpha = mOverAlphaSpeed > 0 ? mOverAlpha - mOverAlphaSpeed : 0;
        if (mOverAlpha < kFadeSlack)
            mOverAlpha = 0;
        Invalidate();
    }
    if (mIsOver && mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1)
    {
        mOverAlpha += mOverAlphaFadeInSpeed;
        if (mOverAlpha > 1 - kFadeSlack)
            mOverAlpha = 1;
        Invalidate();
    }
}

} // namespace Vesk
