// Talking to the user outside the game's screens: system message boxes, the
// fatal-error box, the screen-saver error log, web pages, stock dialogs,
// deferred widget deletion and the screen-saver message filter.
#include <cstdio>
#include <ctime>
#include <win32/HostModules.h>
#include <win32/WinPassword.h>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/services/Common.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

namespace
{
bool gErrorLogStarted = false;
bool gScreenSaverStarted = false;
bool gScreenSaverClosing = false;
int gScreenSaverMouseX = 0;
int gScreenSaverMouseY = 0;
int gScreenSaverMoveCount = 0;
HMODULE gPasswordModule = nullptr;
VerifyScreenSavePwdProc gVerifyScreenSavePwd = nullptr;
} // namespace

void VeskAppBase::EnterSystemBox()
{
    if (!mIsPhysicallyWindowed && mDisplay && mDisplay->mDirectDraw7)
    {
        mDisplay->mDirectDraw7->FlipToGDISurface();
        mSystemBoxActive = true;
    }
}

void VeskAppBase::LeaveSystemBox()
{
    if (!mIsPhysicallyWindowed)
        mSystemBoxActive = false;
    ResetUpdateClock();
    ReleaseAllKeys();
    if (mWidgetManager->mDownButtons)
    {
        mWidgetManager->ReleaseMouseButtons();
        ReleaseCapture();
    }
}

int VeskAppBase::ShowMessageBox(const std::string& theText, const std::string& theTitle, int theFlags)
{
    if (IsScreenSaverMode())
    {
        AppendErrorLog(theText);
        return IDOK;
    }
    EnterSystemBox();
    int result = MessageBoxA(mHWnd, theText.c_str(), theTitle.c_str(), (UINT)theFlags);
    LeaveSystemBox();
    return result;
}

int VeskAppBase::ShowMessageBoxWide(const WideString& theText, const WideString& theTitle, int theFlags)
{
    if (IsScreenSaverMode())
    {
        AppendErrorLog(NarrowWithLocale(theText));
        return IDOK;
    }
    EnterSystemBox();
    int result = MessageBoxW(mHWnd, (LPCWSTR)theText.c_str(), (LPCWSTR)theTitle.c_str(), (UINT)theFlags);
    LeaveSystemBox();
    return result;
}

void VeskAppBase::ShowError(const std::string& theText)
{
    if (IsScreenSaverMode())
    {
        AppendErrorLog(theText);
        return;
    }
    EnterSystemBox();
    if (!mShutdown)
        MessageBoxA(mHWnd, theText.c_str(), PropertyText("FATAL_ERROR", "FATAL ERROR").c_str(),
                    MB_OK | MB_ICONERROR);
    LeaveSystemBox();
}

void VeskAppBase::ShowErrorWide(const WideString& theText)
{
    if (IsScreenSaverMode())
    {
        AppendErrorLog(NarrowWithLocale(theText));
        return;
    }
    EnterSystemBox();
    if (!mShutdown)
    {
        WideString caption = ToWideText(PropertyText("FATAL_ERROR", "FATAL ERROR"));
        MessageBoxW(mHWnd, (LPCWSTR)theText.c_str(), (LPCWSTR)caption.c_str(), MB_OK | MB_ICONERROR);
    }
    LeaveSystemBox();
}

void VeskAppBase::AppendErrorLog(const std::string& theText)
{
    std::string folder = GetWritableDataFolder();
    if (!folder.empty())
        MakeDirectoryPath(folder);
    FILE* log = win_fopen((folder + "ScrError.txt").c_str(), gErrorLogStarted ? "a+" : "w");
    gErrorLogStarted = true;
    if (!log)
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::fprintf(log, "%s %02d:%02d:%02d %u\n", theText.c_str(), now.wHour, now.wMinute, now.wSecond,
                 (unsigned)GetTickCount());
    std::fclose(log);
}

void VeskAppBase::DeleteWidgetLater(Widget* theWidget)
{
    mPendingDeletes.push_back(PendingDelete{mPumpDepth, theWidget});
}

bool VeskAppBase::OpenInBrowser(const std::string& theAddress, bool shutdownAfter)
{
    if (mUrlPending && mPendingUrl == theAddress)
        return true;
    mShutdownAfterUrl = shutdownAfter;
    mUrlPending = true;
    mPendingUrl = theAddress;
    mUrlOpenTick = GetTickCount();
    HINSTANCE result = ShellExecuteA(nullptr, "open", theAddress.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if ((uintptr_t)result <= 32)
    {
        OnBrowserOpenFailed(theAddress);
        return false;
    }
    return true;
}

void VeskAppBase::OnBrowserOpened(const std::string&)
{
    mUrlPending = false;
    if (mShutdownAfterUrl)
        Shutdown();
}

void VeskAppBase::OnBrowserOpenFailed(const std::string&)
{
    mUrlPending = false;
}

Dialog* VeskAppBase::MakeDialog(int theId, bool isModal, const std::string& theTitle,
                                const std::string& theBody, const std::string& theFooter, int theButtons)
{
    Dialog* dialog = new Dialog(theId, isModal, theTitle, theBody, theFooter, theButtons);
    dialog->mDialogListener = this;
    return dialog;
}

Dialog* VeskAppBase::OpenDialog(int theId, bool isModal, const std::string& theTitle,
                                const std::string& theBody, const std::string& theFooter, int theButtons)
{
    CloseDialogById(theId);
    Dialog* dialog = MakeDialog(theId, isModal, theTitle, theBody, theFooter, theButtons);
    AttachDialogWithId(theId, dialog);
    return dialog;
}

void VeskAppBase::AttachDialogWithId(int theId, Dialog* theDialog)
{
    CloseDialogById(theId);
    if (theDialog->mWidth == 0)
    {
        int width = mWidth / 2;
        theDialog->Resize((mWidth - width) / 2, mHeight / 5, width, theDialog->MeasureHeight(width));
    }
    mDialogMap[theId] = theDialog;
    mDialogList.push_back(theDialog);
    mWidgetManager->AddWidget(theDialog);
    if (theDialog->mIsModal)
    {
        mWidgetManager->AddBaseModal(theDialog);
        OnModalOpened();
    }
}

void VeskAppBase::AttachDialog(Dialog* theDialog)
{
    AttachDialogWithId(theDialog->mId, theDialog);
}

Dialog* VeskAppBase::FindDialog(int theId)
{
    auto found = mDialogMap.find(theId);
    return found == mDialogMap.end() ? nullptr : found->second;
}

int VeskAppBase::CountDialogs()
{
    return (int)mDialogMap.size();
}

bool VeskAppBase::CloseDialogFull(int theId, bool removeWidget, bool deleteWidget)
{
    auto found = mDialogMap.find(theId);
    if (found == mDialogMap.end())
        return false;
    Dialog* dialog = found->second;
    if (dialog->mResult == -1)
        dialog->mResult = 0;
    mDialogList.remove(dialog);
    mDialogMap.erase(found);
    if (removeWidget || deleteWidget)
        mWidgetManager->RemoveWidget(dialog);
    if (dialog->mIsModal)
    {
        OnModalClosed();
        mWidgetManager->RemoveBaseModal(dialog);
    }
    if (deleteWidget)
        DeleteWidgetLater(dialog);
    return true;
}

bool VeskAppBase::CloseDialogById(int theId)
{
    return CloseDialogFull(theId, true, true);
}

bool VeskAppBase::CloseDialog(Dialog* theDialog)
{
    return theDialog && CloseDialogById(theDialog->mId);
}

bool VeskAppBase::ScreenSaverFilter(HWND theWindow, UINT theMessage, WPARAM theWParam, LPARAM theLParam,
                                    LRESULT& theResult)
{
    if (gScreenSaverClosing)
        return false;
    bool endAttempt = false;
    switch (theMessage)
    {
    case WM_CREATE:
        if (!gScreenSaverStarted)
        {
            gScreenSaverStarted = true;
            POINT point = {0, 0};
            GetCursorPos(&point);
            gScreenSaverMouseX = point.x;
            gScreenSaverMouseY = point.y;
            // The password check exists only on the Windows 9x line.
            OSVERSIONINFOA version = {};
            version.dwOSVersionInfoSize = sizeof(version);
            GetVersionExA(&version);
            HKEY key = nullptr;
            if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS &&
                RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &key) == ERROR_SUCCESS)
            {
                DWORD usePassword = 0;
                DWORD size = sizeof(usePassword);
                DWORD type = 0;
                if (RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, &type, (BYTE*)&usePassword, &size) ==
                        ERROR_SUCCESS &&
                    size == 4 && usePassword != 0)
                {
                    PasswordRegisterModule();
                    gPasswordModule = LoadLibraryA("PASSWORD.CPL");
                    gVerifyScreenSavePwd =
                        gPasswordModule ? Win32Host::AsFunction<VerifyScreenSavePwdProc>(
                                              GetProcAddress(gPasswordModule, "VerifyScreenSavePwd"))
                                        : nullptr;
                    SystemParametersInfoA(SPI_SCREENSAVERRUNNING, TRUE, nullptr, 0);
                }
                RegCloseKey(key);
            }
        }
        return false;
    case WM_SYSCOMMAND:
    {
        WPARAM command = theWParam & 0xFFF0;
        if (command == SC_NEXTWINDOW || command == SC_PREVWINDOW || command == SC_CLOSE ||
            command == SC_SCREENSAVE)
        {
            theResult = 0;
            return true;
        }
        return false;
    }
    case WM_MOUSEMOVE:
    {
        int x = LOWORD(theLParam), y = HIWORD(theLParam);
        if (x != gScreenSaverMouseX || y != gScreenSaverMouseY)
        {
            ++gScreenSaverMoveCount;
            gScreenSaverMouseX = x;
            gScreenSaverMouseY = y;
        }
        if (gScreenSaverMoveCount < 4)
        {
            theResult = 0;
            return true;
        }
        endAttempt = true;
        break;
    }
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        if (theWParam != 0)
            return false;
        endAttempt = true;
        break;
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        endAttempt = true;
        break;
    default:
        return false;
    }
    if (!endAttempt)
        return false;
    // End attempt.
    if (theWindow != mHWnd)
        return false;
    bool maybeSystem = theMessage == WM_ACTIVATEAPP || theMessage == WM_ACTIVATE || theMessage == WM_CLOSE ||
                       theMessage == WM_NCACTIVATE || theMessage == WM_MOUSEMOVE;
    if (maybeSystem && LastMonitorPowerTick() != 0 && GetTickCount() - LastMonitorPowerTick() < 1000)
        return false;
    if (gVerifyScreenSavePwd && mInitialised)
    {
        if (mDisplay && mDisplay->mDirectDraw7)
        {
            mDisplay->mDirectDraw7->FlipToGDISurface();
            mSystemBoxActive = true;
        }
        gScreenSaverClosing = true;
        bool passed = gVerifyScreenSavePwd(theWindow) != FALSE;
        gScreenSaverClosing = false;
        mSystemBoxActive = false;
        ResetUpdateClock();
        if (!passed)
        {
            POINT point = {0, 0};
            GetCursorPos(&point);
            gScreenSaverMouseX = point.x;
            gScreenSaverMouseY = point.y;
            gScreenSaverMoveCount = 0;
            return false;
        }
        SystemParametersInfoA(SPI_SCREENSAVERRUNNING, FALSE, nullptr, 0);
        FreeLibrary(gPasswordModule);
        gPasswordModule = nullptr;
        gVerifyScreenSavePwd = nullptr;
    }
    gScreenSaverClosing = true;
    PostMessageA(theWindow, WM_CLOSE, 0, 0);
    return false;
}

} // namespace Vesk
