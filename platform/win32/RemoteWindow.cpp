// Covers: SendMessageA of a registered message (0xC000 and up) to a window
// number another process serves. Leaves out: other messages, posting,
// pointers in the parameters (they mean nothing in another process).
#include "RemoteWindow.h"

#include <poll.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace Win32Host
{
namespace
{
constexpr int kAnswerMs = 5000;

bool Transfer(int theSocket, void* theData, size_t theSize, bool theSending)
{
    unsigned char* data = static_cast<unsigned char*>(theData);
    size_t done = 0;
    while (done < theSize)
    {
        pollfd entry = {theSocket, (short)(theSending ? POLLOUT : POLLIN), 0};
        if (::poll(&entry, 1, kAnswerMs) <= 0)
            return false;
        ssize_t n = theSending ? ::send(theSocket, data + done, theSize - done, MSG_NOSIGNAL)
                               : ::recv(theSocket, data + done, theSize - done, 0);
        if (n <= 0)
            return false;
        done += (size_t)n;
    }
    return true;
}
} // namespace

socklen_t RemoteWindowAddress(uintptr_t theWindow, sockaddr_un& theAddress)
{
    std::memset(&theAddress, 0, sizeof(theAddress));
    theAddress.sun_family = AF_UNIX;
    // The leading zero byte puts the name in the abstract namespace.
    int length = std::snprintf(theAddress.sun_path + 1, sizeof(theAddress.sun_path) - 1, "quobble-window-%u-%llx",
                               (unsigned)getuid(), (unsigned long long)theWindow);
    return (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + length);
}

bool SendToRemoteWindow(uintptr_t theWindow, uint32_t theMessage, uint64_t theWParam, int64_t theLParam,
                        int64_t& theResult)
{
    sockaddr_un address;
    socklen_t length = RemoteWindowAddress(theWindow, address);
    int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return false;
    bool sent = false;
    if (::connect(connection, (sockaddr*)&address, length) == 0)
    {
        // An abstract name has no access rights: the server must be this user.
        ucred peer = {};
        socklen_t peerLength = sizeof(peer);
        if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) == 0 && peer.uid == getuid())
        {
            RemoteWindowRequest request = {theMessage, 0, theWParam, theLParam};
            int64_t result = 0;
            if (Transfer(connection, &request, sizeof(request), true) &&
                Transfer(connection, &result, sizeof(result), false))
            {
                theResult = result;
                sent = true;
            }
        }
    }
    ::close(connection);
    return sent;
}
}
