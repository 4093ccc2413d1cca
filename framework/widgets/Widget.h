// One screen element of the widget tree: visibility, disabled and focus
// state, a colour table, mouse insets and Tab links, the mouse and key
// callbacks the manager calls (in the widget's own coordinates), and text
// and digit-strip drawing helpers for derived widgets' Draw.
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/widgets/Margins.h"
#include "framework/widgets/WidgetContainer.h"

namespace Vesk
{

class Image;

class Widget : public WidgetContainer
{
public:
    bool mVisible = true;
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasGaps = false;
    std::vector<Color> mColors;
    Margins mInsets;
    bool mHandCursor = false;
    bool mTakesFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;

public:
    Widget() {}
    // A widget still in a container when it is deleted is removed first, so
    // that neither the container nor the manager keeps a pointer to it.
    ~Widget() override;

    virtual void OnZOrderChanged();
    virtual void SetVisible(bool isVisible);
    virtual void SetColorsRGBA(const int theColors[][4], int theCount);
    virtual void SetColorsRGB(const int theColors[][3], int theCount);
    virtual void SetColor(int theIndex, const Color& theColor);
    virtual Color GetColorOr(int theIndex, const Color& theDefault);
    virtual const Color& GetColor(int theIndex);
    virtual void SetDisabled(bool isDisabled);
    virtual void ShowHandCursor(bool show);
    virtual void ResizeRect(const Rect& theRect);
    virtual void Resize(int theX, int theY, int theWidth, int theHeight);
    virtual void Move(int theX, int theY);
    virtual bool AcceptsFocus();
    virtual void DrawOverlayAt(Graphics* g, int thePriority);
    virtual void DrawOverlayLayer(Graphics* g);
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    virtual void KeyChar(char theChar);
    virtual void KeyDown(int theKey);
    virtual void KeyUp(int theKey);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int theX, int theY);
    virtual void MouseDownButton(int theX, int theY, int theButton, int theClickCount);
    virtual void MouseDown(int theX, int theY, int theClickCount);
    virtual void MouseUpButton(int theX, int theY, int theButton, int theClickCount);
    virtual void MouseUp(int theX, int theY, int theClickCount);
    virtual void MouseUpPlain(int theX, int theY);
    virtual void MouseDrag(int theX, int theY);
    virtual void MouseWheel(int theNotches);
    virtual bool HitsPoint(int theX, int theY);
    virtual Rect DrawCenteredTextShadowed(Graphics* g, int theY, const std::string& theText,
                                          const Color& theTextColor, const Color& theShadowColor,
                                          int theShadowX, int theShadowY);
    virtual Rect DrawCenteredText(Graphics* g, int theY, const std::string& theText);
    virtual int DrawColoredText(Graphics* g, const std::string& theText, int theX, int theY, int theWidth,
                                int theJustification, bool drawText, int theStart, int theLength);
    virtual int DrawWrappedText(Graphics* g, const Rect& theRect, const std::string& theText,
                                int theLineSpacing, int theJustification);
    virtual int MeasureWrappedText(Graphics* g, int theWidth, const std::string& theText, int theLineSpacing);
    virtual int CountDigits(int theNumber);
    virtual void DrawDigitStripNumber(Graphics* g, int theNumber, int theX, int theY, Image* theStrip,
                                      int theSpacing);
    virtual bool Contains(int theX, int theY);
    virtual Rect GetInnerRect();
};

} // namespace Vesk
