#include "framework/app/VeskCache.h"

#include <windows.h>

#include <cstring>
#include <map>

#include "framework/display/ImageCacheAccess.h"
#include "framework/services/AssetCacheLink.h"
#include "framework/services/Common.h"
#include "framework/services/CriticalLock.h"

namespace Vesk
{

namespace
{
CriticalLock* gCacheLock = nullptr;
std::map<void*, HANDLE>* gCacheViews = nullptr;
HWND gCacheWindow = nullptr;
UINT gCacheMessage = 0;

struct CacheLifetime
{
    CacheLifetime() { VeskCacheStart(); }
    ~CacheLifetime() { VeskCacheStop(); }
} gCacheLifetime;

void Record(void* theView, HANDLE theMapping)
{
    if (!gCacheLock)
        return;
    CriticalLockGuard guard(*gCacheLock);
    (*gCacheViews)[theView] = theMapping;
}

bool Take(void* theView, HANDLE& theMapping)
{
    if (!gCacheLock)
        return false;
    CriticalLockGuard guard(*gCacheLock);
    auto found = gCacheViews->find(theView);
    if (found == gCacheViews->end())
        return false;
    theMapping = found->second;
    gCacheViews->erase(found);
    return true;
}

bool IsKnown(void* theView)
{
    if (!gCacheLock)
        return false;
    CriticalLockGuard guard(*gCacheLock);
    return gCacheViews->count(theView) != 0;
}

std::string RequestName()
{
    return FormatText("VeskCacheReq#%d", (int)GetCurrentThreadId());
}

bool FitsFields(const std::string& theGroup, const std::string& theKey)
{
    return theKey.size() < kCacheKeyBytes && theGroup.size() < kCacheGroupBytes;
}

void FillHeader(unsigned char* theView, const std::string& theGroup, const std::string& theKey, uint32_t theSize)
{
    std::memset(theView, 0, kCacheHeaderBytes);
    std::memcpy(theView, theKey.c_str(), theKey.size() + 1);
    std::memcpy(theView + kCacheKeyBytes, theGroup.c_str(), theGroup.size() + 1);
    std::memcpy(theView + 768, &theSize, 4);
}

LRESULT Send(CacheRequestKind theKind)
{
    return SendMessageA(gCacheWindow, gCacheMessage, (WPARAM)theKind, (LPARAM)GetCurrentThreadId());
}

// The links the sound, font and picture code use.
class CacheLink : public AssetCacheLink, public ImageCacheAccess
{
public:
    bool IsConnected() override { return VeskCacheIsConnected(); }
    bool Get(const std::string& theGroup, const std::string& theKey, void*& theData, uint32_t& theSize) override
    {
        return VeskCacheGet(theGroup, theKey, theData, theSize);
    }
    void Release(void* theData) override { VeskCacheRelease(theData); }
    void* Prepare(const std::string& theGroup, const std::string& theKey, uint32_t theSize) override
    {
        return VeskCachePrepare(theGroup, theKey, theSize);
    }
    bool Commit(void* thePayload) override { return VeskCacheCommit(thePayload); }
    void ReleasePrepared(void* thePayload) override { VeskCacheReleasePrepared(thePayload); }
    void StoreText(const std::string& theText, const std::string& theKey, const std::string& theGroup) override
    {
        VeskCacheStoreText(theText, theKey, theGroup);
    }

    // The picture records name the key first, then the group.
    unsigned char* Prepare(const std::string& theKey, const std::string& theGroup, size_t theSize) override
    {
        if (theSize > 0x7FFFFFFF)
            return nullptr;
        return (unsigned char*)VeskCachePrepare(theGroup, theKey, (uint32_t)theSize);
    }
    bool Commit(unsigned char* theArea) override { return VeskCacheCommit(theArea); }
    void ReleasePrepared(unsigned char* theArea) override { VeskCacheReleasePrepared(theArea); }
    bool Get(const std::string& theKey, const std::string& theGroup, const unsigned char*& theView,
             size_t& theSize) override
    {
        void* data = nullptr;
        uint32_t size = 0;
        if (!VeskCacheGet(theGroup, theKey, data, size))
            return false;
        theView = (const unsigned char*)data;
        theSize = size;
        return true;
    }
    void Release(const unsigned char* theView) override { VeskCacheRelease((void*)theView); }
};
CacheLink gCacheLink;
} // namespace

void VeskCacheStart()
{
    // 1.
    if (!gCacheLock)
    {
        gCacheLock = new CriticalLock();
        gCacheViews = new std::map<void*, HANDLE>();
    }
    gCacheMessage = 0;
    gCacheWindow = nullptr;
    AssetCacheLink::Use(&gCacheLink);
    gImageCacheAccess = &gCacheLink;

    // 2. and 3.
    HANDLE announcement = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "VeskCacheData");
    if (!announcement)
        return;
    const uint32_t* words = (const uint32_t*)MapViewOfFile(announcement, FILE_MAP_ALL_ACCESS, 0, 0, 16);
    if (words)
    {
        gCacheWindow = (HWND)(uintptr_t)words[1];
        UnmapViewOfFile(words);
    }
    CloseHandle(announcement);
    if (!words)
        return;

    // 4.
    gCacheMessage = RegisterWindowMessageA("VeskCacheMessage");
}

void VeskCacheStop()
{
    if (gCacheViews)
        gCacheViews->clear();
    gCacheMessage = 0;
}

bool VeskCacheIsConnected()
{
    return gCacheMessage != 0;
}

bool VeskCacheGet(const std::string& theGroup, const std::string& theKey, void*& theData, uint32_t& theSize)
{
    // 1.
    if (!VeskCacheIsConnected() || !FitsFields(theGroup, theKey))
        return false;

    // 2.
    HANDLE request =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kCacheHeaderBytes, RequestName().c_str());
    if (!request)
        return false;
    unsigned char* view = (unsigned char*)MapViewOfFile(request, FILE_MAP_ALL_ACCESS, 0, 0, kCacheHeaderBytes);
    if (!view)
    {
        CloseHandle(request);
        return false;
    }
    FillHeader(view, theGroup, theKey, 0);

    // 3. and 4.
    LRESULT n = Send(CACHE_GET);
    bool result = false;
    uint32_t size = 0;
    std::memcpy(&size, view + 768, 4);
    if (n != 0)
    {
        HANDLE entry = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, FormatText("VeskCacheData#%d", (int)n).c_str());
        if (entry)
        {
            // The view is exactly as large as the size the server gave; a
            // mapping smaller than that cannot be mapped so.
            void* data = size > 0 ? MapViewOfFile(entry, FILE_MAP_ALL_ACCESS, 0, 0, size) : nullptr;
            if (data)
            {
                theData = data;
                Record(data, entry);
                result = true;
            }
            else
                CloseHandle(entry);
        }
    }
    theSize = size;

    // 5.
    UnmapViewOfFile(view);
    CloseHandle(request);
    return result;
}

void VeskCacheRelease(void* theData)
{
    HANDLE mapping = nullptr;
    if (!Take(theData, mapping))
        return;
    UnmapViewOfFile(theData);
    CloseHandle(mapping);
}

void* VeskCachePrepare(const std::string& theGroup, const std::string& theKey, uint32_t theSize)
{
    if (!VeskCacheIsConnected() || !FitsFields(theGroup, theKey) || theSize > 0x7FFFFFFF - kCacheHeaderBytes)
        return nullptr;
    uint32_t total = theSize + kCacheHeaderBytes;
    HANDLE request = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, total, RequestName().c_str());
    if (!request)
        return nullptr;
    unsigned char* view = (unsigned char*)MapViewOfFile(request, FILE_MAP_ALL_ACCESS, 0, 0, total);
    if (!view)
    {
        CloseHandle(request);
        return nullptr;
    }
    FillHeader(view, theGroup, theKey, theSize);
    Record(view + kCacheHeaderBytes, request);
    return view + kCacheHeaderBytes;
}

bool VeskCacheCommit(void* thePayload)
{
    if (!IsKnown(thePayload) || !VeskCacheIsConnected())
        return false;
    LRESULT r = Send(CACHE_COMMIT);
    if (r == -1)
    {
        gCacheMessage = 0;
        return false;
    }
    return true;
}

void VeskCacheReleasePrepared(void* thePayload)
{
    HANDLE mapping = nullptr;
    if (!Take(thePayload, mapping))
        return;
    UnmapViewOfFile((unsigned char*)thePayload - kCacheHeaderBytes);
    CloseHandle(mapping);
}

void VeskCacheStoreText(const std::string& theText, const std::string& theKey, const std::string& theGroup)
{
    void* area = VeskCachePrepare(theGroup, theKey, (uint32_t)theText.size() + 1);
    if (!area)
        return;
    std::memcpy(area, theText.c_str(), theText.size() + 1);
    Send(CACHE_ATTACH_TEXT);
    VeskCacheReleasePrepared(area);
}

void VeskCacheWriteBytes(const void* theSource, unsigned char*& theCursor, uint32_t theCount)
{
    std::memcpy(theCursor, theSource, theCount);
    theCursor += theCount;
}

void VeskCacheWriteString(unsigned char*& theCursor, const std::string& theText)
{
    uint32_t length = (uint32_t)theText.size();
    VeskCacheWriteBytes(&length, theCursor, 4);
    VeskCacheWriteBytes(theText.data(), theCursor, length);
}

void VeskCacheReadBytes(void* theDestination, const unsigned char*& theCursor, uint32_t theCount)
{
    std::memcpy(theDestination, theCursor, theCount);
    theCursor += theCount;
}

void VeskCacheReadString(std::string& theText, const unsigned char*& theCursor)
{
    uint32_t length = 0;
    VeskCacheReadBytes(&length, theCursor, 4);
    theText.resize(length);
    if (length > 0)
        VeskCacheReadBytes(&theText[0], theCursor, length);
}

bool VeskCacheReadBytesChecked(void* theDestination, const unsigned char*& theCursor, const unsigned char* theEnd,
                               uint32_t theCount)
{
    if (theCursor > theEnd || (size_t)(theEnd - theCursor) < theCount)
        return false;
    VeskCacheReadBytes(theDestination, theCursor, theCount);
    return true;
}

bool VeskCacheReadStringChecked(std::string& theText, const unsigned char*& theCursor, const unsigned char* theEnd)
{
    const unsigned char* start = theCursor;
    uint32_t length = 0;
    if (!VeskCacheReadBytesChecked(&length, theCursor, theEnd, 4) || (size_t)(theEnd - theCursor) < length)
    {
        theCursor = start;
        return false;
    }
    theText.assign((const char*)theCursor, length);
    theCursor += length;
    return true;
}

} // namespace Vesk
