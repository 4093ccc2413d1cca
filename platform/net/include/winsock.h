// WinSock 1.1 as the HTTP transfers use it, over POSIX sockets.
// Covers: WSAStartup, WSACleanup, WSAGetLastError, socket (AF_INET,
// SOCK_STREAM), ioctlsocket (FIONBIO), inet_addr (dotted quads), htons,
// ntohs, htonl, gethostbyname (IPv4, through getaddrinfo; one result per
// thread), connect (non-blocking connects answer WSAEWOULDBLOCK), select
// (read, write and exception sets; a connect that failed shows in the
// exception set, as on Windows), send (never raises SIGPIPE), recv,
// closesocket, the fd_set macros.
// Leaves out: IPv6, UDP, listening sockets, options, asynchronous
// (WSAAsync*) notification, the other WSA error codes than those listed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The C library's own fd_set, timeval, u_long (64 bits here) and select are
// already declared by the headers above; the WinSock forms get names of
// their own, which these macros put under the Windows spelling.
#define fd_set WinSockFdSet
#define timeval WinSockTimeval
#define u_long WinSockULong
#define select WinSockSelect

typedef UINT_PTR SOCKET;
typedef uint32_t u_long;
typedef unsigned short u_short;
typedef unsigned int u_int;
typedef unsigned char u_char;

#define INVALID_SOCKET ((SOCKET)(~(SOCKET)0))
#define SOCKET_ERROR (-1)

#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define IPPROTO_TCP 6
#define INADDR_ANY ((u_long)0x00000000)
#define INADDR_NONE ((u_long)0xFFFFFFFF)
#define FIONBIO 0x8004667E

#define WSAEINTR 10004
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAENOTSOCK 10038
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRNOTAVAIL 10049
#define WSAENETUNREACH 10051
#define WSAECONNRESET 10054
#define WSAENOTCONN 10057
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001

#undef FD_SETSIZE
#undef FD_ZERO
#undef FD_ISSET
#undef FD_SET
#undef FD_CLR
#define FD_SETSIZE 64

struct in_addr
{
    u_long s_addr;
};

struct sockaddr
{
    u_short sa_family;
    char sa_data[14];
};

struct sockaddr_in
{
    short sin_family;
    u_short sin_port;
    struct in_addr sin_addr;
    char sin_zero[8];
};

struct hostent
{
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};
#define h_addr h_addr_list[0]

struct timeval
{
    long tv_sec;
    long tv_usec;
};

struct fd_set
{
    u_int fd_count;
    SOCKET fd_array[FD_SETSIZE];
};

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

struct WSADATA
{
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
typedef WSADATA* LPWSADATA;

int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);
SOCKET socket(int family, int type, int protocol);
int ioctlsocket(SOCKET s, long command, u_long* argument);
u_long inet_addr(const char* text);
u_short htons(u_short value);
u_short ntohs(u_short value);
u_long htonl(u_long value);
u_long ntohl(u_long value);
struct hostent* gethostbyname(const char* name);
int connect(SOCKET s, const struct sockaddr* address, int length);
int select(int ignored, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const struct timeval* timeout);
int send(SOCKET s, const char* data, int length, int flags);
int recv(SOCKET s, char* data, int length, int flags);
int closesocket(SOCKET s);
int __WSAFDIsSet(SOCKET s, fd_set* set);

#define FD_ZERO(set) (((fd_set*)(set))->fd_count = 0)
#define FD_ISSET(s, set) __WSAFDIsSet((SOCKET)(s), (fd_set*)(set))
#define FD_SET(s, set)                                                                                       \
    do                                                                                                       \
    {                                                                                                        \
        fd_set* wsSet_ = (fd_set*)(set);                                                                     \
        u_int wsIndex_ = 0;                                                                                  \
        while (wsIndex_ < wsSet_->fd_count && wsSet_->fd_array[wsIndex_] != (SOCKET)(s))                     \
            ++wsIndex_;                                                                                      \
        if (wsIndex_ == wsSet_->fd_count && wsSet_->fd_count < FD_SETSIZE)                                   \
            wsSet_->fd_array[wsSet_->fd_count++] = (SOCKET)(s);                                              \
    } while (0)

