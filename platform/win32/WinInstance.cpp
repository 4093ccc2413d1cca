// Named mutexes as lock files and HWND_BROADCAST between running copies over
// Unix datagram sockets, all in one private per-user folder.
#include "win32/WinInstance.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WindowHost.h"
#include "win32/HostHandles.h"
#include "win32/WinError.h"

namespace
{
class MutexObject : public Win32Host::HandleObject
{
public:
    explicit MutexObject(int fd) : mFd(fd) {}
    ~MutexObject() override
    {
        if (mFd >= 0)
            close(mFd);
    }
    DWORD Wait(DWORD) override { return 0xFFFFFFFFu; }

private:
    int mFd;
};

const uint32_t kMagic = 0x314D4251; // "QBM1"
const size_t kMaxPacket = 65536;

int gSocket = -1;
pid_t gSocketPid = 0;
// Reached from other files' static initialisation (the asset-cache client
// registers its message at start-up), so made on first use, not in this
// file's turn.
std::string& SocketFolder()
{
    static std::string folder;
    return folder;
}

std::string& SocketPath()
{
    static std::string path;
    return path;
}

std::string SafeName(const char* name)
{
    std::string result;
    for (const char* p = name; *p; ++p)
    {
        unsigned char c = (unsigned char)*p;
        result += (std::isalnum(c) || c == '-' || c == '_' || c == '.') ? (char)c : '_';
    }
    return result.empty() ? std::string("_") : result;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void RemoveSocket()
{
    if (gSocket >= 0)
    {
        close(gSocket);
        gSocket = -1;
        // A forked copy only drops its inherited descriptor.
        if (gSocketPid == getpid())
            unlink(SocketPath().c_str());
    }
    SocketPath().clear();
    SocketFolder().clear();
}

// One mailbox per process and runtime folder: a forked copy or a changed
// folder gets a mailbox of its own.
// The pump asks on every step, so the process id is kept, not asked for.
pid_t gCurrentPid = 0;

void NoteForkedChild() { gCurrentPid = getpid(); }

void OpenMailbox()
{
    static bool exitHandler = false;
    if (gCurrentPid == 0)
    {
        gCurrentPid = getpid();
        pthread_atfork(nullptr, nullptr, NoteForkedChild);
    }
    const std::string& folder = Win32Host::RuntimeFolder();
    if (gSocketPid == gCurrentPid && folder == SocketFolder())
        return;
    RemoveSocket();
    gSocketPid = gCurrentPid;
    SocketFolder() = folder;
    if (folder.empty())
        return;
    SocketPath() = folder + "/instance-" + std::to_string(getpid()) + ".sock";
    sockaddr_un address;
    if (!FillAddress(SocketPath(), address))
        return;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    unlink(SocketPath().c_str());
    if (bind(fd, (sockaddr*)&address, sizeof(address)) != 0)
    {
        close(fd);
        return;
    }
    chmod(SocketPath().c_str(), 0600);
    gSocket = fd;
    if (!exitHandler)
    {
        exitHandler = true;
        std::atexit(RemoveSocket);
    }
}

template <class T> void Put(std::vector<uint8_t>& out, T value)
{
    const uint8_t* bytes = (const uint8_t*)&value;
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <class T> bool Get(const uint8_t*& p, const uint8_t* end, T& value)
{
    if ((size_t)(end - p) < sizeof(T))
        return false;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return true;
}

void Deliver(const uint8_t* data, size_t size)
{
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    uint32_t magic, message, copyBytes;
    uint64_t wParam, dwData;
    int64_t lParam;
    uint8_t hasCopy;
    if (!Get(p, end, magic) || magic != kMagic || !Get(p, end, message) || !Get(p, end, wParam) ||
        !Get(p, end, lParam) || !Get(p, end, hasCopy))
        return;
    std::deque<HWND> windows = Win32Host::AllWindows();
    if (!hasCopy)
    {
        // Only registered messages cross between copies.
        if (message < 0xC000 || message > 0xFFFF)
            return;
        for (HWND window : windows)
            Win32Host::PostToQueue(window, message, (WPARAM)wParam, (LPARAM)lParam);
        return;
    }
    if (!Get(p, end, dwData) || !Get(p, end, copyBytes) || (size_t)(end - p) != copyBytes)
        return;
    std::vector<uint8_t> bytes(p, end);
    COPYDATASTRUCT copy = {(ULONG_PTR)dwData, copyBytes, bytes.empty() ? nullptr : bytes.data()};
    for (HWND window : windows)
        SendMessageA(window, WM_COPYDATA, 0, (LPARAM)&copy);
}
} // namespace

namespace Win32Host
{
void CloseInstanceMailbox() { RemoveSocket(); }

std::string CheckedRuntimeFolder(const char* runtime);

const std::string& RuntimeFolder()
{
    // Checked once per setting of the variable: the pump asks every step,
    // so an unchanged setting costs neither a copy nor an allocation.
    static std::string lastSetting = "\x01";
    static std::string lastFolder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* setting = runtime ? runtime : "";
    if (lastSetting == setting && !lastFolder.empty())
        return lastFolder;
    lastSetting = setting;
    lastFolder = CheckedRuntimeFolder(runtime);
    return lastFolder;
}

std::string CheckedRuntimeFolder(const char* runtime)
{
    std::string folder = (runtime && *runtime) ? std::string(runtime) + "/quobble"
                                               : "/tmp/quobble-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    struct stat info;
    // The folder must be ours alone: lock files and sockets in it are trusted.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return std::string();
    return folder;
}

void DeliverInstancePacket(const uint8_t* theData, size_t theSize) { Deliver(theData, theSize); }

void PollInstanceMessages()
{
    OpenMailbox();
    if (gSocket < 0)
        return;
    // every pump step polls: the packet buffer is made once per thread
    static thread_local std::vector<uint8_t> buffer(kMaxPacket);
    for (;;)
    {
        ssize_t got = recv(gSocket, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got <= 0)
            return;
        Deliver(buffer.data(), (size_t)got);
    }
}

bool SendBroadcastToOtherInstances(UINT message, WPARAM wParam, LPARAM lParam,
                                   const COPYDATASTRUCT* copyData)
{
    if (!copyData && (message < 0xC000 || message > 0xFFFF))
        return false;
    OpenMailbox();
    std::string folder = RuntimeFolder();
    if (folder.empty())
        return false;
    std::vector<uint8_t> packet;
    Put(packet, kMagic);
    Put(packet, (uint32_t)message);
    Put(packet, (uint64_t)wParam);
    Put(packet, (int64_t)lParam);
    Put(packet, (uint8_t)(copyData ? 1 : 0));
    if (copyData)
    {
        if (copyData->cbData > kMaxPacket - 64 || (copyData->cbData && !copyData->lpData))
            return false;
        Put(packet, (uint64_t)copyData->dwData);
        Put(packet, (uint32_t)copyData->cbData);
        const uint8_t* bytes = (const uint8_t*)copyData->lpData;
        packet.insert(packet.end(), bytes, bytes + copyData->cbData);
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool sent = false;
    while (dirent* entry = readdir(dir))
    {
        std::string name = entry->d_name;
        if (name.rfind("instance-", 0) != 0 || name.size() < 5 ||
            name.compare(name.size() - 5, 5, ".sock") != 0)
            continue;
        std::string path = folder + "/" + name;
        if (path == SocketPath())
            continue;
        sockaddr_un address;
        if (fd < 0 || !FillAddress(path, address))
            continue;
        if (sendto(fd, packet.data(), packet.size(), MSG_DONTWAIT, (sockaddr*)&address,
                   sizeof(address)) >= 0)
            sent = true;
        else if (errno == ECONNREFUSED)
            unlink(path.c_str()); // left behind by a copy that is gone
    }
    if (fd >= 0)
        close(fd);
    closedir(dir);
    return sent;
}
} // namespace Win32Host

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name)
{
    if (!name || !*name)
    {
        SetLastError(ERROR_SUCCESS);
        return Win32Host::RegisterHandle(std::make_shared<MutexObject>(-1));
    }
    std::string folder = Win32Host::RuntimeFolder();
    if (folder.empty())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::string path = folder + "/" + SafeName(name) + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        Win32Host::SetLastErrorFromErrno(errno);
        return nullptr;
    }
    bool taken = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!taken)
    {
        close(fd);
        fd = -1;
    }
    HANDLE handle = Win32Host::RegisterHandle(std::make_shared<MutexObject>(fd));
    SetLastError(taken ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) { return Win32Host::LookupHandleAs<MutexObject>(mutex) ? TRUE : FALSE; }
