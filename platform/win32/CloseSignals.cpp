#include "CloseSignals.h"

#include <signal.h>

namespace
{
volatile sig_atomic_t gCloseRequested = 0;

void OnCloseSignal(int theSignal)
{
    if (gCloseRequested)
    {
        signal(theSignal, SIG_DFL);
        raise(theSignal);
        return;
    }
    gCloseRequested = 1;
}
}

namespace Win32Host
{
void InstallCloseSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool CloseSignalPending()
{
    return gCloseRequested != 0;
}

void ClearCloseSignal()
{
    gCloseRequested = 0;
}
}
