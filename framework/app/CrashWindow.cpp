#include "framework/app/CrashWindow.h"

#include <windows.h>
#include <win32/WinForms.h>

#include <vector>

#include "framework/app/CrashHandler.h"
#include "framework/app/HTTPTransfer.h"
#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"

namespace Vesk
{

WideString gCrashErrorText = ToWideText("An unexpected error has occured!");
WideString gCrashHelpText =
    ToWideText("Please help out by providing as much information as you can about this crash.");
WideString gCrashConnectFailedText = ToWideText("Failed to connect to server.");
std::string gCrashUserText;
bool gCrashWindowDone = false;
bool gCrashWin9x = false;
int gCrashProgressTicks = 0;
bool gCrashAttachReportFile = false;

namespace
{
const char* const kBoundary = "---------------------------7d3e1f30eec";

enum
{
    ID_EXPLANATION = 1,
    ID_CRASH_TEXT,
    ID_USER_TEXT,
    ID_SEND,
    ID_CLOSE,
    ID_CONTINUE,
    ID_ABORT,
    ID_PROGRESS
};

Win32Host::FormControl Control(Win32Host::FormControlKind theKind, int theId, int x, int y, int w, int h,
                               const std::string& theText)
{
    Win32Host::FormControl control;
    control.mKind = theKind;
    control.mId = theId;
    control.mRect = {x, y, x + w, y + h};
    control.mText = theText;
    return control;
}

Win32Host::FormControl Button(int theId, int x, int y, int w, int h, const std::string& theText, bool isDefault,
                              bool isEnabled)
{
    Win32Host::FormControl control = Control(Win32Host::FORM_BUTTON, theId, x, y, w, h, theText);
    control.mDefault = isDefault;
    control.mEnabled = isEnabled;
    return control;
}

// The windows' own loop: the id of the button pressed, 0 when closed.
int WaitForButton(Win32Host::FormWindow& theWindow)
{
    for (;;)
    {
        int pressed = theWindow.Pump();
        if (pressed >= 0)
            return pressed;
        Sleep(10);
    }
}

std::string FormPart(const std::string& theName, const std::string& theValue)
{
    return std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + theName + "\"\r\n\r\n" +
           theValue + "\r\n";
}

void StartSender()
{
    if (_beginthread(&SendCrashReport, 0, nullptr) == (uintptr_t)-1)
        SendCrashReport(nullptr);
}
} // namespace

void ShowCrashWindow(const std::string& theCrashText, const std::string& theTitle)
{
    // 1.
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    gCrashWin9x = version.dwPlatformId != 2;
    gCrashTitle = theTitle;
    gCrashText = theCrashText;
    gCrashWindowDone = false;

    // 2. and 3. "Send Report" exists only with a report server and is
    // usable only with the application's fields; "Close Now" is what Return
    // (and an unattended run) chooses, so nothing is sent without a click.
    std::vector<Win32Host::FormControl> controls;
    Win32Host::FormControl explanation =
        Control(Win32Host::FORM_TEXT, ID_EXPLANATION, 8, 8, 384, 84, ToNarrowText(gCrashErrorText));
    explanation.mBold = true;
    controls.push_back(explanation);
    controls.push_back(Control(Win32Host::FORM_EDIT, ID_CRASH_TEXT, 8, 92, 384, 168, theCrashText));
    controls.back().mEnabled = false;
    controls.back().mMultiLine = true;
    if (!gReportServer.empty())
    {
        controls.push_back(Button(ID_SEND, 8, 268, 188, 24, "Send Report", false, gCrashApp != nullptr));
        controls.push_back(Button(ID_CLOSE, 204, 268, 188, 24, "Close Now", true, true));
    }
    else
        controls.push_back(Button(ID_CLOSE, 8, 268, 384, 24, "Close Now", true, true));
    Win32Host::FormWindow window("Fatal Error!", 64, 64, 400, 300, controls, ID_CLOSE);

    // 4.
    while (!gCrashWindowDone)
    {
        if (WaitForButton(window) == ID_SEND)
        {
            window.Hide();
            ShowSubmitInfoWindow();
        }
        else
            gCrashWindowDone = true;
    }
}

void ShowSubmitInfoWindow()
{
    std::vector<Win32Host::FormControl> controls;
    Win32Host::FormControl help = Control(Win32Host::FORM_TEXT, ID_EXPLANATION, 8, 8, 384, 84, ToNarrowText(gCrashHelpText));
    help.mBold = true;
    controls.push_back(help);
    controls.push_back(Control(Win32Host::FORM_EDIT, ID_USER_TEXT, 8, 92, 384, 168, ""));
    controls.back().mMultiLine = true;
    controls.push_back(Button(ID_CONTINUE, 8, 268, 188, 24, "Continue", false, gCrashApp != nullptr));
    controls.push_back(Button(ID_ABORT, 204, 268, 188, 24, "Abort", true, true));
    Win32Host::FormWindow window("Error Details", 80, 80, 400, 300, controls, ID_USER_TEXT);
    if (WaitForButton(window) != ID_CONTINUE)
    {
        gCrashWindowDone = true;
        return;
    }
    window.Hide();
    gCrashUserText = window.Text(ID_USER_TEXT).substr(0, 8191);
    gCrashAttachReportFile = false;
    if (gSendCrashReportFile && !gCrashReportFile.empty())
    {
        WideString question = ToWideText("Attach the recorded demo to the report?\r\n\r\n" + gCrashReportFile);
        gCrashAttachReportFile = MessageBoxW(nullptr, (LPCWSTR)question.c_str(), u"Error Details",
                                             MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
    }
    ShowProgressWindow();
}

std::string CrashProgressText()
{
    std::string text = "Please Wait";
    for (int i = 0; i < gCrashProgressTicks % 10; ++i)
        text += " .";
    return text;
}

void ShowProgressWindow()
{
    Win32Host::FormControl text = Control(Win32Host::FORM_TEXT, ID_PROGRESS, 24, 10, 224, 24, CrashProgressText());
    text.mBold = true;
    std::vector<Win32Host::FormControl> controls = {text, Button(ID_ABORT, 72, 36, 96, 22, "Abort", false, true)};
    Win32Host::FormWindow window("Submitting Report", 64, 64, 240, 64, controls, ID_ABORT);
    gReportTransfer.Clear();
    StartSender();
    DWORD lastTick = GetTickCount();
    while (!gCrashWindowDone)
    {
        if (window.Pump() >= 0)
            gReportTransfer.Cancel();
        Sleep(20);
        DWORD now = GetTickCount();
        if (now - lastTick >= 1000)
        {
            lastTick = now;
            ++gCrashProgressTicks;
            window.SetText(ID_PROGRESS, CrashProgressText());
        }
        int result = gReportTransfer.ResultCode();
        if (result == TRANSFER_IDLE || result == TRANSFER_RUNNING)
            continue;
        if (result == TRANSFER_DONE || result == TRANSFER_ABORTED)
        {
            gCrashWindowDone = true;
            break;
        }
        gReportTransfer.Clear();
        int answer = MessageBoxW(nullptr, (LPCWSTR)gCrashConnectFailedText.c_str(), u"Connection Failed",
                                 MB_RETRYCANCEL | MB_ICONERROR);
        if (answer == IDRETRY)
            StartSender();
        else
            gCrashWindowDone = true;
    }
}

std::string BuildCrashReportRequest()
{
    // 2. and 3.
    DefinesMap fields;
    std::string product;
    std::string version;
    if (gCrashApp)
    {
        gCrashApp->AddCrashReportFields(fields);
        product = gCrashApp->mProductName;
        version = gCrashApp->mProductVersion;
    }
    std::string body;
    for (const auto& field : fields)
        body += FormPart(field.first, field.second);
    body += FormPart("prod", product);
    body += FormPart("version", version);
    body += FormPart("usertext", gCrashUserText);
    body += FormPart("errortitle", gCrashTitle);
    body += FormPart("errortext", gCrashText);

    // 4. Only a file the user agreed to send.
    if (gSendCrashReportFile && gCrashAttachReportFile)
    {
        std::string bytes;
        Buffer file;
        if (gCrashApp && gCrashApp->ReadDataFile(gCrashReportFile, file, true))
            bytes.assign((const char*)file.DataPointer(), (size_t)file.ByteLength());
        body += std::string("--") + kBoundary +
                "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"kelvex.dmo\"\r\n" +
                "Content-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n";
    }

    // 5. and 6.
    body += std::string("--") + kBoundary + "--\r\n";
    return std::string("POST /tarvo_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=") +
           kBoundary + "\r\nUser-Agent: Mozilla/4.0 (compatible; kelvex)\r\n" + "Host: " + gReportServer +
           "\r\n" + "Content-Length: " + FormatText("%d", (int)body.size()) + "\r\n" + "Connection: close\r\n" +
           "\r\n" + body;
}

void SendCrashReport(void*)
{
    // 7.
    HTTPTransfer::SendRequestText(BuildCrashReportRequest());
}

} // namespace Vesk
