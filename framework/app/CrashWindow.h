// The crash window and the report upload: the user sees the crash text and
// closes, or describes what happened and sends the report as a multipart
// form to the report server. Nothing is sent, and no demo is attached,
// without the user's choice.
#pragma once

#include <string>

#include "framework/services/Common.h"

namespace Vesk
{

extern WideString gCrashErrorText;
extern WideString gCrashHelpText;
extern WideString gCrashConnectFailedText;
extern std::string gCrashUserText;
extern bool gCrashWindowDone;
extern bool gCrashWin9x;
extern int gCrashProgressTicks;
// The user chose to send gCrashReportFile with the report.
extern bool gCrashAttachReportFile;

void ShowCrashWindow(const std::string& theCrashText, const std::string& theTitle);
void ShowSubmitInfoWindow();
void ShowProgressWindow();
// The progress text after gCrashProgressTicks one-second ticks.
std::string CrashProgressText();
// The complete POST request of the report (headers and multipart body).
std::string BuildCrashReportRequest();
void SendCrashReport(void* theUnused);

} // namespace Vesk
