// Root of the widget tree, owned by the application object: turns window
// mouse and key events into widget calls, keeps the focus, mouse-over and
// last-pressed widgets, the held keys and the modal stack, and draws the
// dirty top-level widgets into the screen picture.
#pragma once

#include <list>
#include <vector>

#include "framework/widgets/Widget.h"

namespace Vesk
{

class Image;
class WidgetHost;

class OverlayRecord
{
public:
    Widget* mWidget; // null once drawn
    int mPriority;
};

class ModalRecord
{
public:
    Widget* mWidget;
    Widget* mPrevBaseModal;
    Widget* mPrevFocus;
    FlagMasks mPrevBelowMasks;
};

enum
{
    KEY_TABLE_SIZE = 255,
    NO_OVERLAY_PRIORITY = 2147483647
};

class WidgetManager : public WidgetContainer
{
public:
    Widget* mCtrlTabWidget = nullptr;
    Graphics* mCurrentGraphics = nullptr;
    WidgetHost* mApp;
    Image* mScreenImage = nullptr;
    Widget* mPopupWidget = nullptr;
    std::vector<OverlayRecord> mDeferredOverlays;
    int mLowestOverlayPriority = NO_OVERLAY_PRIORITY;
    bool mAppHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagMasks mLostFocusMasks;
    FlagMasks mBelowModalMasks;
    FlagMasks mDefaultBelowModalMasks = FlagMasks(0, WB_TAKES_MOUSE | WB_TAKES_FOCUS);
    std::list<ModalRecord> mModalStack; // top first
    Rect mMouseDestRect;
    Rect mMouseSourceRect;
    bool mMouseInWindow = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;
    bool mKeyDown[KEY_TABLE_SIZE] = {};
    int mDefaultBits = WB_UPDATES | WB_DRAWS | WB_CLIPS | WB_TAKES_MOUSE | WB_TAKES_FOCUS;

public:
    explicit WidgetManager(WidgetHost* theApp);
    ~WidgetManager() override;

    void ForgetWidget(Widget* theWidget) override;
    void FocusWidget(Widget* theWidget) override;
    // The name the application's code and tests use for FocusWidget.
    void SetFocus(Widget* theWidget) { FocusWidget(theWidget); }

    // Entries of the application object.
    void Resize(const Rect& theDestRect, const Rect& theSourceRect);
    void RemapMouse(int& theX, int& theY);
    bool MouseMoveEvent(int theX, int theY);
    bool MouseDown(int theX, int theY, int theClickCount);
    bool MouseUp(int theX, int theY, int theClickCount);
    bool MouseExit();
    void MouseWheel(int theNotches);
    bool KeyDown(int theKey);
    bool KeyUp(int theKey);
    bool KeyChar(char theChar);
    void GotFocus();
    void LostFocus();
    void ReleaseMouseButtons();
    bool UpdateFrame();
    bool UpdateFrameSmooth(float theFraction);
    bool DrawScreen();
    void AddBaseModal(Widget* theWidget);
    void AddBaseModal(Widget* theWidget, const FlagMasks& theBelowMasks);
    void RemoveBaseModal(Widget* theWidget);

    // Inside the tree.
    int GetBaseBits();
    void InitTreeBits(TreeBits& theBits);
    Widget* GetWidgetAt(int theX, int theY, int* theLocalX = nullptr, int* theLocalY = nullptr);
    void MouseMove(int theX, int theY);
    void MouseDrag(int theX, int theY);
    void RecheckMouseOver();
    void EnterWidget(Widget* theWidget);
    void LeaveWidget(Widget* theWidget);
    void SendMouseUps(Widget* theWidget, int theButtons);
    void SetBaseModal(Widget* theWidget, const FlagMasks& theBelowMasks);
    // Queues a widget's overlay for this draw pass (nothing in the framework
    // queues one; a widget may from its Draw).
    void DeferOverlay(Widget* theWidget, int thePriority);
    void FlushOverlays(int theLimit);
    void RemovePopup();
    // A widget leaving the tree is no longer named as an earlier base-modal
    // or focus widget in the modal stack.
    void ForgetModalReferences(Widget* theWidget);
};

} // namespace Vesk
