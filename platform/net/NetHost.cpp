// POSIX sockets for the WinSock stand-in; errno values are translated to the
// WinSock codes the framework tests.
#include "platform/net/NetHost.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NetHost
{
namespace
{
int WinSockError(int theErrno)
{
    switch (theErrno)
    {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINPROGRESS:
        return 10035; // WSAEWOULDBLOCK
    case EINTR:
        return 10004;
    case EBADF:
    case ENOTSOCK:
        return 10038;
    case EMFILE:
    case ENFILE:
        return 10024;
    case ECONNREFUSED:
        return 10061;
    case ECONNRESET:
    case EPIPE:
        return 10054;
    case ENOTCONN:
        return 10057;
    case ETIMEDOUT:
        return 10060;
    case ENETUNREACH:
        return 10051;
    case EHOSTUNREACH:
        return 10065;
    case EADDRNOTAVAIL:
        return 10049;
    case EAFNOSUPPORT:
        return 10047;
    default:
        return 10022; // WSAEINVAL
    }
}
} // namespace

int OpenStreamSocket(int& theError)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        theError = WinSockError(errno);
    return fd;
}

int SetNonBlocking(int theFd, bool on, int& theError)
{
    int flags = ::fcntl(theFd, F_GETFL);
    if (flags < 0 || ::fcntl(theFd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) < 0)
    {
        theError = WinSockError(errno);
        return -1;
    }
    return 0;
}

bool ParseDottedQuad(const char* theText, uint32_t& theAddress)
{
    in_addr address;
    if (!theText || ::inet_pton(AF_INET, theText, &address) != 1)
        return false;
    theAddress = address.s_addr;
    return true;
}

std::vector<uint32_t> ResolveIPv4(const char* theName)
{
    std::vector<uint32_t> addresses;
    if (!theName || !*theName)
        return addresses;
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(theName, nullptr, &hints, &found) != 0)
        return addresses;
    for (addrinfo* each = found; each; each = each->ai_next)
        if (each->ai_family == AF_INET && each->ai_addrlen >= sizeof(sockaddr_in))
            addresses.push_back(((const sockaddr_in*)each->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return addresses;
}

int Connect(int theFd, uint32_t theAddress, uint16_t thePortNetOrder, bool& inProgress, int& theError)
{
    sockaddr_in address;
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_port = thePortNetOrder;
    address.sin_addr.s_addr = theAddress;
    inProgress = false;
    if (::connect(theFd, (const sockaddr*)&address, sizeof(address)) == 0)
        return 0;
    inProgress = errno == EINPROGRESS;
    theError = WinSockError(errno);
    return -1;
}

int Poll(std::vector<PollEntry>& theEntries, int theTimeoutMs, int& theError)
{
    std::vector<pollfd> fds(theEntries.size());
    for (size_t i = 0; i < theEntries.size(); ++i)
    {
        fds[i].fd = theEntries[i].mFd;
        fds[i].events = 0;
        if (theEntries[i].mWant & 1)
            fds[i].events |= POLLIN;
        if ((theEntries[i].mWant & 2) || theEntries[i].mConnecting)
            fds[i].events |= POLLOUT;
        fds[i].revents = 0;
    }
    int ready = ::poll(fds.data(), fds.size(), theTimeoutMs);
    if (ready < 0)
    {
        if (errno == EINTR)
            ready = 0;
        else
        {
            theError = WinSockError(errno);
            return -1;
        }
    }
    int count = 0;
    for (size_t i = 0; i < theEntries.size(); ++i)
    {
        PollEntry& entry = theEntries[i];
        short got = fds[i].revents;
        entry.mGot = 0;
        entry.mConnectDone = false;
        if (got & POLLNVAL)
        {
            entry.mGot = entry.mWant & 4;
        }
        else if (entry.mConnecting)
        {
            if (got & (POLLOUT | POLLERR | POLLHUP))
            {
                int error = 0;
                socklen_t length = sizeof(error);
                if (::getsockopt(entry.mFd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                    error = errno;
                entry.mConnectDone = true;
                if (error != 0)
                    entry.mGot = entry.mWant & 4;
                else
                    entry.mGot = entry.mWant & 2;
            }
        }
        else
        {
            if ((entry.mWant & 1) && (got & (POLLIN | POLLHUP | POLLERR)))
                entry.mGot |= 1;
            if ((entry.mWant & 2) && (got & (POLLOUT | POLLERR)))
                entry.mGot |= 2;
        }
        if (entry.mGot)
            ++count;
    }
    return count;
}

long Send(int theFd, const void* theData, size_t theLength, int& theError)
{
    ssize_t sent = ::send(theFd, theData, theLength, MSG_NOSIGNAL);
    if (sent < 0)
        theError = WinSockError(errno);
    return (long)sent;
}

long Receive(int theFd, void* theData, size_t theLength, int& theError)
{
    ssize_t got = ::recv(theFd, theData, theLength, 0);
    if (got < 0)
        theError = WinSockError(errno);
    return (long)got;
}

int Close(int theFd)
{
    return ::close(theFd);
}
} // namespace NetHost
