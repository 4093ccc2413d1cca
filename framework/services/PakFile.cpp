#include "framework/services/PakFile.h"

#include <cstdio>
#include <string>

namespace
{
bool gSharedBlockTried = false;
HANDLE gSharedMapping = nullptr;
void* gSharedView = nullptr;
// The source of truth. The shared block only announces the interface; its
// contents are never read back, since another process may have written it.
PakInterfaceBase* gPublishedInterface = nullptr;

bool OpenSharedBlock()
{
    if (!gSharedBlockTried)
    {
        gSharedBlockTried = true;
        char name[64];
        std::snprintf(name, sizeof(name), "gPakInterfaceP_%d", static_cast<int>(GetCurrentProcessId()));
        gSharedMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(void*), name);
        if (gSharedMapping != nullptr)
        {
            gSharedView = MapViewOfFile(gSharedMapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(void*));
            if (gSharedView == nullptr)
            {
                CloseHandle(gSharedMapping);
                gSharedMapping = nullptr;
            }
        }
    }
    return gSharedView != nullptr;
}

PakInterfaceBase* Interface()
{
    return SharedPakInterface();
}
}

// This file holds the pak functions, so whatever calls them also builds the
// program's interface.
PakInterface gPakInterface;

PakInterfaceBase* SharedPakInterface()
{
    if (!OpenSharedBlock())
        return nullptr;
    return gPublishedInterface;
}

bool PublishPakInterface(PakInterfaceBase* theInterface)
{
    if (!OpenSharedBlock() || gPublishedInterface != nullptr)
        return false;
    gPublishedInterface = theInterface;
    *static_cast<PakInterfaceBase* volatile*>(gSharedView) = theInterface;
    return true;
}

void WithdrawPakInterface(PakInterfaceBase* theInterface)
{
    if (gPublishedInterface != theInterface || theInterface == nullptr)
        return;
    gPublishedInterface = nullptr;
    if (gSharedView != nullptr)
        *static_cast<PakInterfaceBase* volatile*>(gSharedView) = nullptr;
}

PakHandle* PakFileOpen(const char* theName, const char* theMode)
{
    if (PakInterfaceBase* pak = Interface())
        return pak->Open(theName, theMode);
    if (theName == nullptr || theMode == nullptr)
        return nullptr;
    FILE* file = win_fopen(theName, theMode);
    if (file == nullptr)
        return nullptr;
    return new PakHandle{nullptr, 0, file};
}

int PakFileClose(PakHandle* theHandle)
{
    if (PakInterfaceBase* pak = Interface())
        return pak->Close(theHandle);
    if (theHandle == nullptr)
        return -1;
    int result = fclose(theHandle->mFile);
    delete theHandle;
    return result;
}

int PakFileSeek(PakHandle* theHandle, long theOffset, int theOrigin)
{
    if (theHandle == nullptr)
        return -1;
    if (PakInterfaceBase* pak = Interface())
        return pak->Seek(theHandle, theOffset, theOrigin);
    return fseek(theHandle->mFile, theOffset, theOrigin);
}

int PakFileTell(PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return -1;
    if (PakInterfaceBase* pak = Interface())
        return pak->Tell(theHandle);
    return static_cast<int>(ftell(theHandle->mFile));
}

int PakFileRead(void* theBuffer, int theElementSize, int theCount, PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return 0;
    if (PakInterfaceBase* pak = Interface())
        return pak->Read(theBuffer, theElementSize, theCount, theHandle);
    if (theElementSize <= 0 || theCount <= 0)
        return 0;
    return static_cast<int>(fread(theBuffer, theElementSize, theCount, theHandle->mFile));
}

int PakFileGetChar(PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return -1;
    if (PakInterfaceBase* pak = Interface())
        return pak->ReadChar(theHandle);
    return fgetc(theHandle->mFile);
}

int PakFileUngetChar(int theChar, PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return -1;
    if (PakInterfaceBase* pak = Interface())
        return pak->UnreadChar(theChar, theHandle);
    return ungetc(theChar, theHandle->mFile);
}

int PakFileAtEnd(PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return 1;
    if (PakInterfaceBase* pak = Interface())
        return pak->AtEnd(theHandle);
    return feof(theHandle->mFile);
}
