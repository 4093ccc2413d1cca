#include "framework/services/CrashWindow.h"

#include <windows.h>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/services/CrashHandler.h"
#include "framework/services/HTTPTransfer.h"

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

// The windows are shown as message boxes of the stand-in: the text carries
// the window's explanation, the crash text and the buttons it offers, and
// the box's buttons stand for them.
int ShowBox(const std::string& theText, const std::string& theCaption, UINT theFlags)
{
    WideString text = ToWideText(theText);
    WideString caption = ToWideText(theCaption);
    return MessageBoxW(nullptr, (LPCWSTR)text.c_str(), (LPCWSTR)caption.c_str(), theFlags);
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

    // 2. to 4. "Send Report" exists only with a report server and is usable
    // only with the application's fields; "Close Now" is the default.
    bool offerSend = !gReportServer.empty() && gCrashApp != nullptr;
    std::string text = ToNarrowText(gCrashErrorText) + "\r\n\r\n" + theCrashText + "\r\n\r\n" +
                       (offerSend ? "[Send Report] [Close Now]" : "[Close Now]");
    while (!gCrashWindowDone)
    {
        int answer = ShowBox(text, "Fatal Error!", offerSend ? (MB_YESNO | MB_DEFBUTTON2 | MB_ICONERROR)
                                                             : (MB_OK | MB_ICONERROR));
        if (offerSend && answer == IDYES)
            ShowSubmitInfoWindow();
        else
            gCrashWindowDone = true;
    }
}

void ShowSubmitInfoWindow()
{
    std::string text = ToNarrowText(gCrashHelpText) + "\r\n\r\n[Continue] [Abort]";
    int answer = ShowBox(text, "Error Details", MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION);
    if (answer != IDOK)
    {
        gCrashWindowDone = true;
        return;
    }
    gCrashUserText.clear();
    gCrashAttachReportFile = false;
    if (gSendCrashReportFile && !gCrashReportFile.empty())
        gCrashAttachReportFile = ShowBox("Attach the recorded demo to the report?\r\n\r\n" + gCrashReportFile,
                                         "Error Details", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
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
    gReportTransfer.Clear();
    StartSender();
    DWORD lastTick = GetTickCount();
    while (!gCrashWindowDone)
    {
        Sleep(20);
        DWORD now = GetTickCount();
        if (now - lastTick >= 1000)
        {
            lastTick = now;
            ++gCrashProgressTicks;
            OutputDebugStringA((CrashProgressText() + "\r\n").c_str());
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
