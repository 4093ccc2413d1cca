// SIGTERM and SIGINT ask the program to close its window, as a desktop's
// close button does: the handler only notes the request, and the message
// pump turns it into a close of the window input goes to.
#pragma once

namespace Win32Host
{
// Takes both signals over (an inherited "ignore" too). A second signal that
// arrives before the first was taken ends the process as the signal would.
void InstallCloseSignals();
// True once per signal received since the last call that returned true.
bool CloseSignalPending();
void ClearCloseSignal();
}
