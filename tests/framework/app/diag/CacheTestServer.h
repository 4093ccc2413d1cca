// A cache server for the client tests, on a thread of its own: it announces
// itself in "VeskCacheData", answers the registered message on the window
// number it announced, and keeps committed records in memory. With mLie set
// it claims every record is larger than the mapping it hands over.
#pragma once

#include <windows.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/VeskCache.h"
#include "framework/services/Common.h"
#include "platform/win32/RemoteWindow.h"

class CacheTestServer
{
public:
    CacheTestServer()
    {
        mAnnouncement = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, "VeskCacheData");
        if (mAnnouncement == nullptr)
            return;
        uint32_t* words = (uint32_t*)MapViewOfFile(mAnnouncement, FILE_MAP_ALL_ACCESS, 0, 0, 16);
        if (words == nullptr)
            return;
        words[1] = mWindow;
        UnmapViewOfFile(words);
        sockaddr_un address;
        socklen_t length = Win32Host::RemoteWindowAddress(mWindow, address);
        mListener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(mListener, (sockaddr*)&address, length) != 0 || ::listen(mListener, 4) != 0)
            return;
        mThread = std::thread([this] { Serve(); });
    }

    ~CacheTestServer()
    {
        mQuit = true;
        if (mThread.joinable())
            mThread.join();
        if (mListener >= 0)
            ::close(mListener);
        for (HANDLE each : mEntries)
            CloseHandle(each);
        if (mAnnouncement)
            CloseHandle(mAnnouncement);
    }

    bool Running() const { return mThread.joinable(); }

    std::atomic<bool> mLie{false};
    std::map<std::string, std::string> mRecords; // "group|key" -> bytes

private:
    void Serve()
    {
        while (!mQuit)
        {
            pollfd entry = {mListener, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0)
                continue;
            int connection = ::accept(mListener, nullptr, nullptr);
            if (connection < 0)
                continue;
            Win32Host::RemoteWindowRequest request = {};
            if (::recv(connection, &request, sizeof(request), MSG_WAITALL) == (ssize_t)sizeof(request))
            {
                int64_t result = Answer((int)request.mWParam, (int)request.mLParam);
                ::send(connection, &result, sizeof(result), MSG_NOSIGNAL);
            }
            ::close(connection);
        }
    }

    int64_t Answer(int theKind, int theThread)
    {
        HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, Vesk::FormatText("VeskCacheReq#%d", theThread).c_str());
        if (mapping == nullptr)
            return 0;
        int64_t result = 0;
        unsigned char* header = (unsigned char*)MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, Vesk::kCacheHeaderBytes);
        if (header != nullptr)
        {
            std::string key((const char*)header, strnlen((const char*)header, Vesk::kCacheKeyBytes));
            std::string group((const char*)header + Vesk::kCacheKeyBytes,
                              strnlen((const char*)header + Vesk::kCacheKeyBytes, Vesk::kCacheGroupBytes));
            uint32_t size = 0;
            std::memcpy(&size, header + 768, 4);
            std::string name = group + "|" + key;
            if (theKind == Vesk::CACHE_GET)
                result = Get(name, header);
            else if (theKind == Vesk::CACHE_COMMIT)
                result = Commit(name, mapping, size);
            UnmapViewOfFile(header);
        }
        CloseHandle(mapping);
        return result;
    }

    int64_t Get(const std::string& theName, unsigned char* theHeader)
    {
        auto found = mRecords.find(theName);
        if (found == mRecords.end() || found->second.empty())
            return 0;
        const std::string& bytes = found->second;
        int number = (int)mEntries.size() + 1;
        HANDLE entry = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, (DWORD)bytes.size(),
                                          Vesk::FormatText("VeskCacheData#%d", number).c_str());
        if (entry == nullptr)
            return 0;
        void* view = MapViewOfFile(entry, FILE_MAP_ALL_ACCESS, 0, 0, bytes.size());
        std::memcpy(view, bytes.data(), bytes.size());
        UnmapViewOfFile(view);
        mEntries.push_back(entry);
        uint32_t told = (uint32_t)bytes.size() + (mLie ? 65536u : 0u);
        std::memcpy(theHeader + 768, &told, 4);
        return number;
    }

    int64_t Commit(const std::string& theName, HANDLE theMapping, uint32_t theSize)
    {
        unsigned char* view =
            (unsigned char*)MapViewOfFile(theMapping, FILE_MAP_ALL_ACCESS, 0, 0, Vesk::kCacheHeaderBytes + theSize);
        if (view == nullptr)
            return 0;
        mRecords[theName].assign((const char*)view + Vesk::kCacheHeaderBytes, theSize);
        UnmapViewOfFile(view);
        return 1;
    }

    // Any number the client cannot mistake for one of its own windows.
    uint32_t mWindow = 0x51000000u | ((uint32_t)getpid() & 0xFFFFFF);
    HANDLE mAnnouncement = nullptr;
    int mListener = -1;
    std::atomic<bool> mQuit{false};
    std::thread mThread;
    std::vector<HANDLE> mEntries;
};
