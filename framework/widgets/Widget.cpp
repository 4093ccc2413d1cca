#include "framework/widgets/Widget.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

namespace
{
const Color gPastTheTable(0, 0, 0, 255);

// Restores a context's tagged-text switch when a text call ends.
class TaggedTextOn
{
public:
    explicit TaggedTextOn(Graphics* g) : mGraphics(g), mWasOn(g->mTaggedText) { g->mTaggedText = true; }
    ~TaggedTextOn() { mGraphics->mTaggedText = mWasOn; }
    TaggedTextOn(const TaggedTextOn&) = delete;
    TaggedTextOn& operator=(const TaggedTextOn&) = delete;

private:
    Graphics* mGraphics;
    bool mWasOn;
};

int WidthOf(Graphics* g, const std::string& theText)
{
    Font* aFont = g->GetFont();
    return aFont ? aFont->TextWidth(theText) : 0;
}
} // namespace

Widget::~Widget()
{
    if (mParent)
        mParent->RemoveWidget(this);
}

void Widget::OnZOrderChanged() {}

void Widget::SetVisible(bool isVisible)
{
    if (mVisible == isVisible)
        return;
    mVisible = isVisible;
    if (isVisible)
        Invalidate();
    else
        InvalidateFull();
    if (mManager)
        mManager->RecheckMouseOver();
}

void Widget::SetColorsRGBA(const int theColors[][4], int theCount)
{
    mColors.clear();
    for (int i = 0; i < theCount; ++i)
        SetColor(i, Color(theColors[i][0], theColors[i][1], theColors[i][2], theColors[i][3]));
    Invalidate();
}

void Widget::SetColorsRGB(const int theColors[][3], int theCount)
{
    mColors.clear();
    for (int i = 0; i < theCount; ++i)
        SetColor(i, Color(theColors[i][0], theColors[i][1], theColors[i][2], 255));
    Invalidate();
}

void Widget::SetColor(int theIndex, const Color& theColor)
{
    if (theIndex < 0)
        return;
    if ((size_t)theIndex >= mColors.size())
        mColors.resize((size_t)theIndex + 1, Color(0, 0, 0, 255));
    mColors[(size_t)theIndex] = theColor;
    Invalidate();
}

Color Widget::GetColorOr(int theIndex, const Color& theDefault)
{
    if (theIndex < 0 || (size_t)theIndex >= mColors.size())
        return theDefault;
    return mColors[(size_t)theIndex];
}

const Color& Widget::GetColor(int theIndex)
{
    if (theIndex < 0 || (size_t)theIndex >= mColors.size())
        return gPastTheTable;
    return mColors[(size_t)theIndex];
}

void Widget::SetDisabled(bool isDisabled)
{
    if (mDisabled == isDisabled)
        return;
    mDisabled = isDisabled;
    if (isDisabled && mManager)
        mManager->ForgetWidget(this);
    Invalidate();
    if (!isDisabled && mManager)
    {
        // The manager's mouse position is in its own coordinates, Contains
        // takes the parent's.
        Point aParent = mParent ? mParent->GetScreenPosition() : Point();
        if (Contains(mManager->mLastMouseX - aParent.mX, mManager->mLastMouseY - aParent.mY))
            mManager->MouseMove(mManager->mLastMouseX, mManager->mLastMouseY);
    }
}

void Widget::ShowHandCursor(bool show)
{
    if (mManager && mManager->mApp)
        mManager->mApp->SetCursorKind(show ? CURSOR_HAND_CUSTOM : CURSOR_ARROW);
}

void Widget::ResizeRect(const Rect& theRect)
{
    Resize(theRect.mX, theRect.mY, theRect.mWidth, theRect.mHeight);
}

void Widget::Resize(int theX, int theY, int theWidth, int theHeight)
{
    if (theX == mX && theY == mY && theWidth == mWidth && theHeight == mHeight)
        return;
    InvalidateFull();
    mX = theX;
    mY = theY;
    mWidth = theWidth;
    mHeight = theHeight;
    Invalidate();
    if (mManager)
        mManager->RecheckMouseOver();
}

void Widget::Move(int theX, int theY)
{
    Resize(theX, theY, mWidth, mHeight);
}

bool Widget::AcceptsFocus()
{
    return mTakesFocus;
}

void Widget::DrawOverlayAt(Graphics* g, int)
{
    DrawOverlayLayer(g);
}

void Widget::DrawOverlayLayer(Graphics*) {}

void Widget::OnFocusGained()
{
    mHasFocus = true;
}

void Widget::OnFocusLost()
{
    mHasFocus = false;
}

void Widget::KeyChar(char) {}

void Widget::KeyDown(int theKey)
{
    if (theKey != VK_TAB || !mManager)
        return;
    Widget* aTarget = mManager->mKeyDown[VK_SHIFT] ? mTabPrev : mTabNext;
    if (aTarget)
        mManager->FocusWidget(aTarget);
}

void Widget::KeyUp(int) {}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(int, int) {}

void Widget::MouseDownButton(int, int, int, int) {}

void Widget::MouseDown(int theX, int theY, int theClickCount)
{
    if (theClickCount == 3)
        MouseDownButton(theX, theY, 2, 1);
    else if (theClickCount >= 0)
        MouseDownButton(theX, theY, 0, theClickCount);
    else
        MouseDownButton(theX, theY, 1, -theClickCount);
}

void Widget::MouseUpButton(int, int, int, int) {}

void Widget::MouseUp(int theX, int theY, int theClickCount)
{
    MouseUpPlain(theX, theY);
    if (theClickCount == 3)
        MouseUpButton(theX, theY, 2, 1);
    else if (theClickCount >= 0)
        MouseUpButton(theX, theY, 0, theClickCount);
    else
        MouseUpButton(theX, theY, 1, -theClickCount);
}

void Widget::MouseUpPlain(int, int) {}

void Widget::MouseDrag(int, int) {}

void Widget::MouseWheel(int) {}

bool Widget::HitsPoint(int, int)
{
    return true;
}

Rect Widget::DrawCenteredTextShadowed(Graphics* g, int theY, const std::string& theText,
                                      const Color& theTextColor, const Color& theShadowColor, int theShadowX,
                                      int theShadowY)
{
    Font* aFont = g->GetFont();
    int aWidth = WidthOf(g, theText);
    int x = (mWidth - aWidth) / 2;
    g->SetColor(theShadowColor);
    g->DrawText(theText, x + theShadowX, theY + theShadowY);
    g->SetColor(theTextColor);
    g->DrawText(theText, x, theY);
    int anAscent = aFont ? aFont->GetAscent() : 0;
    int aHeight = aFont ? aFont->GetHeight() : 0;
    return Rect(x + std::min(theShadowX, 0), theY + std::min(theShadowY, 0) - anAscent,
                aWidth + std::abs(theShadowX), aHeight + std::abs(theShadowY));
}

Rect Widget::DrawCenteredText(Graphics* g, int theY, const std::string& theText)
{
    Font* aFont = g->GetFont();
    int aWidth = WidthOf(g, theText);
    int x = (mWidth - aWidth) / 2;
    g->DrawText(theText, x, theY);
    return Rect(x, theY - (aFont ? aFont->GetAscent() : 0), aWidth, aFont ? aFont->GetHeight() : 0);
}

int Widget::DrawColoredText(Graphics* g, const std::string& theText, int theX, int theY, int theWidth,
                            int theJustification, bool drawText, int theStart, int theLength)
{
    TaggedTextOn aSwitch(g);
    return g->WriteTaggedText(theText, theX, theY, theWidth, theJustification, drawText, theStart, theLength,
                              -1);
}

int Widget::DrawWrappedText(Graphics* g, const Rect& theRect, const std::string& theText, int theLineSpacing,
                            int theJustification)
{
    TaggedTextOn aSwitch(g);
    return g->WriteWrappedText(theRect, theText, theLineSpacing, theJustification);
}

int Widget::MeasureWrappedText(Graphics* g, int theWidth, const std::string& theText, int theLineSpacing)
{
    return Graphics::MeasureWrappedHeight(*g, theText, theWidth, theLineSpacing);
}

int Widget::CountDigits(int theNumber)
{
    int aCount = 1;
    for (long long aPower = 10; aPower <= theNumber; aPower *= 10)
        ++aCount;
    return aCount;
}

void Widget::DrawDigitStripNumber(Graphics* g, int theNumber, int theX, int theY, Image* theStrip,
                                  int theSpacing)
{
    if (!theStrip)
        return;
    int aCellWidth = theStrip->GetWidth() / 10;
    int aDigits = CountDigits(theNumber);
    long long aPower = 1;
    for (int i = 0; i < aDigits; ++i)
        aPower *= 10;
    int anOffset = 0;
    for (int i = 0; i < aDigits; ++i)
    {
        aPower /= 10;
        std::unique_ptr<Graphics> aCell(g->NewCopy());
        aCell->IntersectClip(theX + anOffset, theY, aCellWidth, theStrip->GetHeight());
        int aDigit = (int)((theNumber / aPower) % 10);
        aCell->DrawImageAt(theStrip, theX + anOffset - aDigit * aCellWidth, theY);
        anOffset += aCellWidth + theSpacing;
    }
}

bool Widget::Contains(int theX, int theY)
{
    return theX >= mX && theX < mX + mWidth && theY >= mY && theY < mY + mHeight;
}

Rect Widget::GetInnerRect()
{
    return Rect(mX + mInsets.mLeft, mY + mInsets.mTop, mWidth - mInsets.mLeft - mInsets.mRight,
                mHeight - mInsets.mTop - mInsets.mBottom);
}

} // namespace Vesk
