// The playback dialogs (marker list, jump to time): framework dialogs in the
// program's window, run modally with a widget manager of their own so the
// replayed widget tree sees none of their input, and no update runs.
#include <windows.h>

#include <cstring>
#include <memory>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Common.h"
#include "framework/widgets/DemoJumpDialog.h"
#include "framework/widgets/DemoMarkerDialog.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

namespace
{
const int kPlaybackDialogId = -1;

// The demo settings key, read and written directly: the playback dialogs'
// own value is no part of the replayed run.
std::string DemoSettingsKey(const std::string& theRegistryKey)
{
    std::string key = theRegistryKey;
    if (!key.empty() && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    return "SOFTWARE\\" + key;
}
} // namespace

int VeskAppBase::RunPlaybackDialog(Dialog* theDialog)
{
    WidgetManager manager(this);
    manager.mScreenImage = mWidgetManager->mScreenImage;
    manager.Resize(mWidgetManager->mMouseDestRect, mWidgetManager->mMouseSourceRect);
    int width = 320;
    int height = theDialog->MeasureHeight(width) + 120;
    theDialog->Resize((mWidth - width) / 2, (mHeight - height) / 2, width, height);
    manager.AddWidget(theDialog);
    manager.SetFocus(theDialog);
    mPlaybackDialogOpen = true;
    bool closing = false;
    while (theDialog->mResult == DIALOG_NO_RESULT && !closing && !mShutdown)
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Live input goes to the dialog; a close ends it and stays queued
        // for the main loop. Nothing else is acted upon while playing.
        while (!mMessageQueue.empty() && !closing)
        {
            QueuedMessage queued = mMessageQueue.front();
            int x = (short)LOWORD(queued.mLParam), y = (short)HIWORD(queued.mLParam);
            if (queued.mMessage >= WM_MOUSEMOVE && queued.mMessage <= WM_MBUTTONUP)
                manager.RemapMouse(x, y);
            switch (queued.mMessage)
            {
            case WM_CLOSE: closing = true; continue;
            case WM_MOUSEMOVE: manager.MouseMoveEvent(x, y); break;
            case WM_LBUTTONDOWN: manager.MouseDown(x, y, 1); break;
            case WM_LBUTTONDBLCLK: manager.MouseDown(x, y, 2); break;
            case WM_LBUTTONUP: manager.MouseUp(x, y, 1); break;
            case WM_KEYDOWN: manager.KeyDown((int)queued.mWParam); break;
            case WM_KEYUP: manager.KeyUp((int)queued.mWParam); break;
            case WM_CHAR: manager.KeyChar((char)queued.mWParam); break;
            default: break;
            }
            mMessageQueue.pop_front();
        }
        if (theDialog->mDirty && manager.mScreenImage)
        {
            // the replayed screen under the dialog is drawn again first
            mWidgetManager->DirtyAll();
            mWidgetManager->DrawScreen();
            manager.DirtyAll();
            manager.DrawScreen();
            if (mDisplay)
                PresentFrame(nullptr);
        }
        Sleep(10);
    }
    mPlaybackDialogOpen = false;
    int result = theDialog->mResult;
    manager.RemoveWidget(theDialog);
    mWidgetManager->DirtyAll();
    ResetUpdateClock();
    return result;
}

void VeskAppBase::ShowMarkerListDialog()
{
    std::vector<DemoMarkerDialog::Line> lines;
    for (const DemoMarker& marker : mDemoMarkers)
    {
        if (marker.mUpdate <= mUpdateCount)
            continue;
        int seconds = (int)((long long)(mDemoLength - marker.mUpdate) * mFrameTime / 1000);
        lines.push_back({FormatText("%s (%02d:%02d:%02d)", marker.mName.c_str(), seconds / 3600, seconds / 60 % 60,
                                    seconds % 60),
                         marker.mUpdate});
    }
    std::unique_ptr<DemoMarkerDialog> dialog(new DemoMarkerDialog(kPlaybackDialogId, lines));
    if (RunPlaybackDialog(dialog.get()) == DIALOG_YES_BUTTON && dialog->mChosenUpdate > mUpdateCount)
        mDemoJumpTarget = dialog->mChosenUpdate;
}

void VeskAppBase::ShowJumpToTimeDialog()
{
    std::string keyPath = DemoSettingsKey(mRegistryKey);
    std::string text;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS)
    {
        char value[1001] = {0};
        DWORD size = 1000;
        DWORD type = 0;
        if (RegQueryValueExA(key, "DemoJumpTime", nullptr, &type, (BYTE*)value, &size) == ERROR_SUCCESS &&
            type == REG_SZ)
            text.assign(value, strnlen(value, size));
        RegCloseKey(key);
    }
    std::unique_ptr<DemoJumpDialog> dialog(new DemoJumpDialog(kPlaybackDialogId, text));
    if (RunPlaybackDialog(dialog.get()) != DIALOG_YES_BUTTON)
        return;
    DWORD disposition = 0;
    char keyClass[] = "Key";
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, keyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, &disposition) == ERROR_SUCCESS)
    {
        RegSetValueExA(key, "DemoJumpTime", 0, REG_SZ, (const BYTE*)dialog->mText.c_str(),
                       (DWORD)dialog->mText.size() + 1);
        RegCloseKey(key);
    }
    long long seconds = DemoJumpDialog::SecondsOf(dialog->mText);
    mDemoJumpTarget = (int)(mDemoLength - (seconds + 1) * 1000 / (mFrameTime > 0 ? mFrameTime : 10));
}

} // namespace Vesk
