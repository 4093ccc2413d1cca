// Root of the widget tree, owned by the application object: turns window
// mouse and key events into widget calls, keeps the focus, mouse-over and
// pressed widgets, and draws the dirty top-level widgets into the screen
// picture.
#pragma once

#include "framework/app/Widget.h"

namespace Vesk
{

class Image;
class VeskAppBase;

class WidgetManager : public WidgetContainer
{
public:
    VeskAppBase* mApp;
    Image* mScreenImage = nullptr;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    Rect mMouseDestRect;
    Rect mMouseSourceRect;
    bool mMouseInWindow = false;
    bool mAppHasFocus = true;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;
    bool mKeyDown[255] = {};

public:
    explicit WidgetManager(VeskAppBase* theApp);
    ~WidgetManager() override;

    void RemoveWidget(Widget* theWidget) override;

    void Resize(const Rect& theScreenRect, const Rect& theMouseRect);
    void RemapMouse(int& theX, int& theY);
    Widget* GetWidgetAt(int theX, int theY);

    bool UpdateFrame();
    void UpdateFrameSmooth(float theFraction);
    bool DrawScreen();

    void MouseMoveEvent(int theX, int theY);
    void MouseDown(int theX, int theY, int theClickCode);
    void MouseUp(int theX, int theY, int theClickCode);
    void MouseExit();
    void MouseWheel(int theDelta);
    void KeyDown(int theKey);
    void KeyUp(int theKey);
    void KeyChar(char theChar);
    void GotFocus();
    void LostFocus();
    void ReleaseMouseButtons();
    void SetFocus(Widget* theWidget);
    void AddBaseModal(Widget* theWidget);
    void RemoveBaseModal(Widget* theWidget);
};

} // namespace Vesk
