// The pak file functions: the stdio-like calls through which every read-only
// data file is opened. They go through the process's published PakInterface
// (archive entries first, then the disk), or straight to the C runtime when
// none is published.
#pragma once

#include "framework/services/PakInterface.h"

// The interface published for this process, or null. The shared block named
// "gPakInterfaceP_<process id>" is created on the first call; the pointer
// returned is the one this process published, never one read back from the
// block, which another process could have written.
PakInterfaceBase* SharedPakInterface();
// Publishes an interface unless one is published already; false when it
// was not published.
bool PublishPakInterface(PakInterfaceBase* theInterface);
// Withdraws an interface that is going away, when it is the published one.
void WithdrawPakInterface(PakInterfaceBase* theInterface);

PakHandle* PakFileOpen(const char* theName, const char* theMode);
int PakFileClose(PakHandle* theHandle);
int PakFileSeek(PakHandle* theHandle, long theOffset, int theOrigin);
int PakFileTell(PakHandle* theHandle);
int PakFileRead(void* theBuffer, int theElementSize, int theCount, PakHandle* theHandle);
int PakFileGetChar(PakHandle* theHandle);
int PakFileUngetChar(int theChar, PakHandle* theHandle);
int PakFileAtEnd(PakHandle* theHandle);
