// Registered messages sent to a window of another process: such a window is
// a number that process announced, served on a Unix stream socket in the
// abstract namespace named after the user and that number. A request is
// RemoteWindowRequest, the answer one int64_t result.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdint>

namespace Win32Host
{
struct RemoteWindowRequest
{
    uint32_t mMessage;
    uint32_t mUnused;
    uint64_t mWParam;
    int64_t mLParam;
};

// The socket address for theWindow; returns its length for bind/connect.
socklen_t RemoteWindowAddress(uintptr_t theWindow, sockaddr_un& theAddress);

// Sends the message and waits (at most a few seconds) for the answer; false
// when nobody of this user serves that window.
bool SendToRemoteWindow(uintptr_t theWindow, uint32_t theMessage, uint64_t theWParam, int64_t theLParam,
                        int64_t& theResult);
}
