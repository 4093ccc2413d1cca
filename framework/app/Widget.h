// One screen element of the widget tree: a rectangle with visibility and
// the update, draw, mouse and key callbacks (coordinates relative to the
// widget's own origin).
#pragma once

#include "framework/app/WidgetContainer.h"

namespace Vesk
{

class Widget : public WidgetContainer
{
public:
    bool mVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;

public:
    ~Widget() override {}

    virtual void Resize(int theX, int theY, int theWidth, int theHeight);
    virtual bool Contains(int theX, int theY) const;

    virtual void Update() {}
    virtual void UpdateSmooth(float theFraction) { (void)theFraction; }
    virtual void Draw(Graphics* g) { (void)g; }

    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int theX, int theY) { (void)theX, (void)theY; }
    virtual void MouseDrag(int theX, int theY) { (void)theX, (void)theY; }
    virtual void MouseDown(int theX, int theY, int theClickCount)
    {
        (void)theX, (void)theY, (void)theClickCount;
    }
    virtual void MouseUp(int theX, int theY, int theClickCount)
    {
        (void)theX, (void)theY, (void)theClickCount;
    }
    virtual void MouseWheel(int theDelta) { (void)theDelta; }
    virtual void KeyDown(int theKey) { (void)theKey; }
    virtual void KeyUp(int theKey) { (void)theKey; }
    virtual void KeyChar(char theChar) { (void)theChar; }
    virtual void GotFocus() { mHasFocus = true; }
    virtual void LostFocus() { mHasFocus = false; }
};

} // namespace Vesk
