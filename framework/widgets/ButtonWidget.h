// The framework's push button: a drawn frame or up to four picture looks
// (normal, over, down, disabled) with an over look that can fade, a label,
// and its events reported to a ButtonListener under the button's id.
#pragma once

#include <string>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

namespace Vesk
{

class Font;
class Image;

class ButtonWidget : public Widget
{
public:
    int mId;
    std::string mLabel;
    int mLabelJustify = 0; // 0 centred, 1 right-aligned, else left-aligned
    Font* mFont = nullptr; // owned
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    bool mInverted = false;
    bool mNoDraw = false;
    bool mFrameNoDraw = false;
    double mOverAlpha = 0;
    double mOverAlphaSpeed = 0;
    double mOverAlphaFadeInSpeed = 0;
    ButtonListener* mListener;

public:
    ButtonWidget(int theId, ButtonListener* theListener);
    ~ButtonWidget() override;

    virtual void SetFont(Font* theFont);
    virtual bool IsPressedDown();

    void Draw(Graphics* g) override;
    void SetDisabled(bool isDisabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int theX, int theY) override;
    void MouseDownButton(int theX, int theY, int theButton, int theClickCount) override;
    void MouseUpButton(int theX, int theY, int theButton, int theClickCount) override;
    void Update() override;

    // A look is there when its picture is set or its part of mButtonImage
    // has a width.
    static bool HasLook(Image* theImage, const Rect& thePart);
    void DrawButtonImage(Graphics* g, Image* theImage, const Rect& thePart, int theX, int theY);
    bool HasOverLook() const;

protected:
    // The label font, made on first need.
    Font* LabelFont();
    void InvalidateForHover();
};

} // namespace Vesk
