// A one-connection-at-a-time HTTP peer on 127.0.0.1 for the transfer tests:
// it reads one request (headers and a Content-Length body), answers with a
// scripted reply, optionally stays silent or keeps the connection open, and
// keeps every request it read.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ServerReply
{
    std::string mBytes;       // sent after the request was read
    int mHoldOpenMs = 0;      // keep the connection open this long afterwards
    bool mReadRequest = true; // false: answer (or stay silent) without reading
};

class LoopbackServer
{
public:
    LoopbackServer()
    {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(mListener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListener, (sockaddr*)&address, sizeof(address));
        ::listen(mListener, 8);
        socklen_t length = sizeof(address);
        ::getsockname(mListener, (sockaddr*)&address, &length);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer()
    {
        mQuit = true;
        ::shutdown(mListener, SHUT_RDWR);
        ::close(mListener);
        mThread.join();
    }

    void Queue(const ServerReply& theReply)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mReplies.push_back(theReply);
    }

    std::string Url(const std::string& thePath = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(mPort) + thePath;
    }

    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mRequests;
    }

    // Waits until theCount requests have been read (at most theMs).
    bool WaitForRequests(size_t theCount, int theMs = 5000)
    {
        std::unique_lock<std::mutex> guard(mLock);
        return mChanged.wait_for(guard, std::chrono::milliseconds(theMs),
                                 [&] { return mRequests.size() >= theCount; });
    }

    int mPort = 0;

private:
    void Serve()
    {
        while (!mQuit)
        {
            int connection = ::accept(mListener, nullptr, nullptr);
            if (connection < 0)
                return;
            ServerReply reply;
            {
                std::lock_guard<std::mutex> guard(mLock);
                if (!mReplies.empty())
                {
                    reply = mReplies.front();
                    mReplies.pop_front();
                }
            }
            if (reply.mReadRequest)
                ReadRequest(connection);
            size_t sent = 0;
            while (sent < reply.mBytes.size())
            {
                ssize_t n = ::send(connection, reply.mBytes.data() + sent, reply.mBytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += (size_t)n;
            }
            // Held until the time is up or the client closes its side.
            for (int waited = 0; waited < reply.mHoldOpenMs && !mQuit; waited += 10)
            {
                pollfd entry = {connection, POLLIN, 0};
                if (::poll(&entry, 1, 10) > 0)
                {
                    char scratch[256];
                    if (::recv(connection, scratch, sizeof(scratch), 0) <= 0)
                        break;
                }
            }
            ::close(connection);
        }
    }

    void ReadRequest(int theConnection)
    {
        std::string request;
        char data[4096];
        size_t expected = std::string::npos;
        while (expected == std::string::npos || request.size() < expected)
        {
            ssize_t n = ::recv(theConnection, data, sizeof(data), 0);
            if (n <= 0)
                break;
            request.append(data, (size_t)n);
            size_t end = request.find("\r\n\r\n");
            if (expected == std::string::npos && end != std::string::npos)
            {
                size_t length = 0;
                size_t at = request.find("Content-Length: ");
                if (at != std::string::npos && at < end)
                    length = (size_t)std::atol(request.c_str() + at + 16);
                expected = end + 4 + length;
            }
        }
        std::lock_guard<std::mutex> guard(mLock);
        mRequests.push_back(request);
        mChanged.notify_all();
    }

    int mListener = -1;
    std::atomic<bool> mQuit{false};
    std::thread mThread;
    std::mutex mLock;
    std::condition_variable mChanged;
    std::deque<ServerReply> mReplies;
    std::vector<std::string> mRequests;
};

// A port on 127.0.0.1 with nothing listening.
inline int ClosedLoopbackPort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, (sockaddr*)&address, sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(s, (sockaddr*)&address, &length);
    ::close(s);
    return ntohs(address.sin_port);
}
