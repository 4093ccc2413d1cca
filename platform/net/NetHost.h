// The POSIX side of the WinSock and WinInet stand-ins, in plain types so
// that the Windows-named declarations and the system's socket headers never
// meet in one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NetHost
{
// Each returns -1 with the WinSock error code in theError on failure.
int OpenStreamSocket(int& theError);
int SetNonBlocking(int theFd, bool on, int& theError);
// Network-order IPv4 address of a dotted quad, false when the text is not one.
bool ParseDottedQuad(const char* theText, uint32_t& theAddress);
// Network-order IPv4 addresses of a host name; empty when it has none.
std::vector<uint32_t> ResolveIPv4(const char* theName);
int Connect(int theFd, uint32_t theAddress, uint16_t thePortNetOrder, bool& inProgress, int& theError);
// Waits up to theTimeoutMs (negative: forever) for the descriptors; flags
// per descriptor: 1 read, 2 write, 4 exception in, the same bits out.
// A descriptor marked connecting reports a failed connect as exception
// and a finished one as writable.
struct PollEntry
{
    int mFd;
    int mWant;
    bool mConnecting;
    int mGot;
    bool mConnectDone;
};
int Poll(std::vector<PollEntry>& theEntries, int theTimeoutMs, int& theError);
long Send(int theFd, const void* theData, size_t theLength, int& theError);
long Receive(int theFd, void* theData, size_t theLength, int& theError);
int Close(int theFd);
} // namespace NetHost
