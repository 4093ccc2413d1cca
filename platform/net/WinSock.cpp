// WinSock 1.1 calls over the POSIX side in NetHost. A SOCKET is the
// descriptor plus one, so that 0 never names a socket; the stand-in keeps,
// per socket, whether a non-blocking connect is still under way, because
// Windows reports the failure of such a connect in select's exception set.
#include <winsock.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/NetHost.h"

namespace
{
std::mutex gSocketLock;
struct SocketState
{
    bool mNonBlocking = false;
    bool mConnecting = false;    // a non-blocking connect is under way
    bool mConnectFailed = false; // ... and has already failed
};
std::map<SOCKET, SocketState> gSockets; // every open socket
thread_local int gLastError = 0;

struct HostEntryStore
{
    hostent mEntry;
    std::string mName;
    std::vector<uint32_t> mAddresses;
    std::vector<char*> mAddressList;
    char* mNoAliases[1] = {nullptr};
};
thread_local HostEntryStore gHostEntry;

int FdOf(SOCKET s)
{
    return (int)(s - 1);
}

bool IsOpen(SOCKET s)
{
    std::lock_guard<std::mutex> guard(gSocketLock);
    return gSockets.count(s) != 0;
}

int Fail(int theError)
{
    gLastError = theError;
    return SOCKET_ERROR;
}
} // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data)
{
    if (data)
    {
        std::memset(data, 0, sizeof(*data));
        data->wVersion = versionRequested;
        data->wHighVersion = 0x0101;
        std::strcpy(data->szDescription, "WinSock stand-in");
        std::strcpy(data->szSystemStatus, "Running");
        data->iMaxSockets = 1024;
    }
    return 0;
}

int WSACleanup()
{
    return 0;
}

int WSAGetLastError()
{
    return gLastError;
}

void WSASetLastError(int error)
{
    gLastError = error;
}

SOCKET socket(int family, int type, int protocol)
{
    if (family != AF_INET || type != SOCK_STREAM || (protocol != 0 && protocol != IPPROTO_TCP))
    {
        gLastError = WSAEAFNOSUPPORT;
        return INVALID_SOCKET;
    }
    int error = 0;
    int fd = NetHost::OpenStreamSocket(error);
    if (fd < 0)
    {
        gLastError = error;
        return INVALID_SOCKET;
    }
    SOCKET s = (SOCKET)fd + 1;
    std::lock_guard<std::mutex> guard(gSocketLock);
    gSockets[s] = SocketState();
    return s;
}

int ioctlsocket(SOCKET s, long command, u_long* argument)
{
    if (!IsOpen(s))
        return Fail(WSAENOTSOCK);
    if (command != (long)FIONBIO || !argument)
        return Fail(WSAEINVAL);
    int error = 0;
    if (NetHost::SetNonBlocking(FdOf(s), *argument != 0, error) != 0)
        return Fail(error);
    std::lock_guard<std::mutex> guard(gSocketLock);
    gSockets[s].mNonBlocking = *argument != 0;
    return 0;
}

u_long inet_addr(const char* text)
{
    uint32_t address = 0;
    if (!NetHost::ParseDottedQuad(text, address))
        return INADDR_NONE;
    return address;
}

u_short htons(u_short value)
{
    return (u_short)((value >> 8) | (value << 8));
}

u_short ntohs(u_short value)
{
    return htons(value);
}

u_long htonl(u_long value)
{
    return ((value & 0xFF) << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) | (value >> 24);
}

u_long ntohl(u_long value)
{
    return htonl(value);
}

struct hostent* gethostbyname(const char* name)
{
    std::vector<uint32_t> addresses = NetHost::ResolveIPv4(name);
    if (addresses.empty())
    {
        gLastError = WSAHOST_NOT_FOUND;
        return nullptr;
    }
    HostEntryStore& store = gHostEntry;
    store.mName = name;
    store.mAddresses = addresses;
    store.mAddressList.clear();
    for (uint32_t& each : store.mAddresses)
        store.mAddressList.push_back((char*)&each);
    store.mAddressList.push_back(nullptr);
    store.mEntry.h_name = &store.mName[0];
    store.mEntry.h_aliases = store.mNoAliases;
    store.mEntry.h_addrtype = AF_INET;
    store.mEntry.h_length = 4;
    store.mEntry.h_addr_list = store.mAddressList.data();
    return &store.mEntry;
}

int connect(SOCKET s, const struct sockaddr* address, int length)
{
    if (!IsOpen(s))
        return Fail(WSAENOTSOCK);
    if (!address || length < (int)sizeof(sockaddr_in) || address->sa_family != AF_INET)
        return Fail(WSAEAFNOSUPPORT);
    const sockaddr_in* target = (const sockaddr_in*)address;
    bool inProgress = false;
    int error = 0;
    int result = NetHost::Connect(FdOf(s), target->sin_addr.s_addr, target->sin_port, inProgress, error);
    std::lock_guard<std::mutex> guard(gSocketLock);
    SocketState& state = gSockets[s];
    if (result == 0 || !state.mNonBlocking)
        return result == 0 ? 0 : Fail(error);
    // Windows answers every non-blocking connect with WSAEWOULDBLOCK, also
    // one the system refuses at once; the failure then shows in select.
    state.mConnecting = true;
    state.mConnectFailed = !inProgress;
    return Fail(WSAEWOULDBLOCK);
}

int select(int, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const struct timeval* timeout)
{
    std::map<SOCKET, int> wanted;
    auto collect = [&wanted](fd_set* set, int bit) {
        if (set)
            for (u_int i = 0; i < set->fd_count; ++i)
                wanted[set->fd_array[i]] |= bit;
    };
    collect(readSet, 1);
    collect(writeSet, 2);
    collect(exceptSet, 4);
    if (wanted.empty())
        return Fail(WSAEINVAL);

    std::vector<NetHost::PollEntry> entries;
    std::vector<SOCKET> failedConnects;
    {
        std::lock_guard<std::mutex> guard(gSocketLock);
        for (const auto& each : wanted)
        {
            auto found = gSockets.find(each.first);
            if (found == gSockets.end())
            {
                gLastError = WSAENOTSOCK;
                return SOCKET_ERROR;
            }
            if (found->second.mConnectFailed)
            {
                failedConnects.push_back(each.first);
                continue;
            }
            entries.push_back({FdOf(each.first), each.second, found->second.mConnecting, 0, false});
        }
    }
    int timeoutMs = -1;
    if (!failedConnects.empty())
        timeoutMs = 0;
    else if (timeout)
        timeoutMs = (int)(timeout->tv_sec * 1000 + (timeout->tv_usec + 999) / 1000);
    int error = 0;
    int ready = entries.empty() ? 0 : NetHost::Poll(entries, timeoutMs, error);
    if (ready < 0)
        return Fail(error);

    if (readSet)
        FD_ZERO(readSet);
    if (writeSet)
        FD_ZERO(writeSet);
    if (exceptSet)
        FD_ZERO(exceptSet);
    std::lock_guard<std::mutex> guard(gSocketLock);
    for (const NetHost::PollEntry& entry : entries)
    {
        SOCKET s = (SOCKET)entry.mFd + 1;
        if (entry.mConnectDone)
            gSockets[s].mConnecting = false;
        if ((entry.mGot & 1) && readSet)
            FD_SET(s, readSet);
        if ((entry.mGot & 2) && writeSet)
            FD_SET(s, writeSet);
        if ((entry.mGot & 4) && exceptSet)
            FD_SET(s, exceptSet);
    }
    for (SOCKET s : failedConnects)
    {
        gSockets[s].mConnectFailed = false;
        gSockets[s].mConnecting = false;
        if (exceptSet && (wanted[s] & 4))
        {
            FD_SET(s, exceptSet);
            ++ready;
        }
    }
    return ready;
}

int send(SOCKET s, const char* data, int length, int)
{
    if (!IsOpen(s))
        return Fail(WSAENOTSOCK);
    if (length < 0 || (!data && length > 0))
        return Fail(WSAEINVAL);
    int error = 0;
    long sent = NetHost::Send(FdOf(s), data, (size_t)length, error);
    if (sent < 0)
        return Fail(error);
    return (int)sent;
}

int recv(SOCKET s, char* data, int length, int)
{
    if (!IsOpen(s))
        return Fail(WSAENOTSOCK);
    if (length < 0 || (!data && length > 0))
        return Fail(WSAEINVAL);
    int error = 0;
    long got = NetHost::Receive(FdOf(s), data, (size_t)length, error);
    if (got < 0)
        return Fail(error);
    return (int)got;
}

int closesocket(SOCKET s)
{
    {
        std::lock_guard<std::mutex> guard(gSocketLock);
        if (gSockets.erase(s) == 0)
            return Fail(WSAENOTSOCK);
    }
    NetHost::Close(FdOf(s));
    return 0;
}

int __WSAFDIsSet(SOCKET s, fd_set* set)
{
    if (!set)
        return 0;
    for (u_int i = 0; i < set->fd_count; ++i)
        if (set->fd_array[i] == s)
            return 1;
    return 0;
}
