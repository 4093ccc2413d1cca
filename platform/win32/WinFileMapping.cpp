// Covers: CreateFileMappingA, OpenFileMappingA, MapViewOfFile,
// UnmapViewOfFile, VirtualUnlock over mmap, memfd and POSIX shared memory.
// Leaves out: see win32/WinFileMapping.h.
#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "win32/HostHandles.h"

namespace Win32Host
{
namespace
{
// One mapping object; handles and views share it, and it goes away with the
// last of them, as the kernel object does.
struct Section
{
    int mFd = -1;
    uint64_t mSize = 0;
    bool mWritable = false;
    std::string mName;        // the caller's name, empty when unnamed
    std::string mHostName;    // the shared-memory name, empty unless we made it
    ~Section();
};

class SectionHandle : public HandleObject
{
public:
    explicit SectionHandle(std::shared_ptr<Section> section) : mSection(std::move(section)) {}
    std::shared_ptr<Section> mSection;
};

struct View
{
    size_t mLength;
    std::shared_ptr<Section> mSection;
};

struct Registry
{
    std::recursive_mutex mLock;
    // Recursive: a section's destructor takes it, and the last reference may
    // drop while it is held.
    // Named sections alive in this process, so a second create or open of a
    // name (another module of the process) reaches the same object.
    std::map<std::string, std::weak_ptr<Section>> mNamed;
    std::map<uintptr_t, View> mViews;
    std::set<std::string> mCreatedHostNames;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // outlives late unmaps at exit
    return *registry;
}

void RemoveCreatedNamesAtExit()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.mLock);
    for (const std::string& hostName : registry.mCreatedHostNames)
        shm_unlink(hostName.c_str());
    registry.mCreatedHostNames.clear();
}

Section::~Section()
{
    if (mFd >= 0)
        close(mFd);
    if (!mHostName.empty())
    {
        shm_unlink(mHostName.c_str());
        Registry& registry = TheRegistry();
        std::lock_guard<std::recursive_mutex> guard(registry.mLock);
        registry.mCreatedHostNames.erase(mHostName);
    }
}

// Shared-memory names are one flat namespace for the whole machine: the
// user id keeps users apart, and separators cannot appear in them.
std::string HostNameFor(const std::string& name)
{
    std::string hostName = "/quobble-" + std::to_string(static_cast<unsigned long>(geteuid())) + "-";
    for (char c : name)
        hostName += (c == '/' || c == '\\') ? '_' : c;
    return hostName;
}

// An existing block is trusted only when it is ours and nobody else may
// touch it; anything else might have been planted by another user.
bool IsPrivateToUs(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return false;
    return info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// Every process holding a block keeps a shared lock on it, and the system
// drops the lock however the process ends. A block nobody locks, older than
// the moment between a creator's open and its lock, is left over from a
// process that ended without removing its names (_exit, a crash).
const int STALE_SECONDS = 5;

bool IsLeftOver(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_mtime > time(nullptr) - STALE_SECONDS)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    flock(fd, LOCK_UN);
    return true;
}

// Removes this user's left-over blocks, so that they do not pile up.
void RemoveLeftOverBlocks()
{
    const std::string prefix = HostNameFor("").substr(1);
    DIR* folder = opendir("/dev/shm");
    if (folder == nullptr)
        return;
    while (struct dirent* entry = readdir(folder))
    {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        int fd = shm_open(("/" + name).c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        if (IsPrivateToUs(fd) && IsLeftOver(fd))
            shm_unlink(("/" + name).c_str());
        close(fd);
    }
    closedir(folder);
}

HANDLE HandleFor(const std::shared_ptr<Section>& section)
{
    return RegisterHandle(std::make_shared<SectionHandle>(section));
}

std::shared_ptr<Section> FindNamed(Registry& registry, const std::string& name)
{
    auto it = registry.mNamed.find(name);
    if (it == registry.mNamed.end())
        return nullptr;
    std::shared_ptr<Section> section = it->second.lock();
    if (!section)
        registry.mNamed.erase(it);
    return section;
}

std::shared_ptr<Section> OpenHostBlock(const std::string& name, bool writable)
{
    std::string hostName = HostNameFor(name);
    int fd = shm_open(hostName.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
    if (fd < 0)
    {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : SetLastErrorFromErrno(errno));
        return nullptr;
    }
    struct stat info;
    if (!IsPrivateToUs(fd) || fstat(fd, &info) != 0)
    {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    flock(fd, LOCK_SH | LOCK_NB);
    auto section = std::make_shared<Section>();
    section->mFd = fd;
    section->mSize = static_cast<uint64_t>(info.st_size);
    section->mWritable = writable;
    section->mName = name;
    return section;
}

HANDLE CreateMemorySection(DWORD protect, uint64_t size, const char* name)
{
    if (size == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool writable = protect == PAGE_READWRITE;
    Registry& registry = TheRegistry();
    if (name == nullptr || name[0] == '\0')
    {
        int fd = memfd_create("quobble-mapping", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
        {
            SetLastErrorFromErrno(errno);
            if (fd >= 0)
                close(fd);
            return nullptr;
        }
        auto section = std::make_shared<Section>();
        section->mFd = fd;
        section->mSize = size;
        section->mWritable = writable;
        SetLastError(ERROR_SUCCESS);
        return HandleFor(section);
    }

    std::lock_guard<std::recursive_mutex> guard(registry.mLock);
    if (std::shared_ptr<Section> section = FindNamed(registry, name))
    {
        HANDLE handle = HandleFor(section);
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    RemoveLeftOverBlocks();
    std::string hostName = HostNameFor(name);
    int fd = shm_open(hostName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        flock(fd, LOCK_SH | LOCK_NB);
    if (fd < 0 && errno == EEXIST)
    {
        // Made by another process of ours (or left by one that died).
        std::shared_ptr<Section> section = OpenHostBlock(name, true);
        if (!section)
            return nullptr;
        registry.mNamed[name] = section;
        HANDLE handle = HandleFor(section);
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    if (fd < 0)
    {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    if (ftruncate(fd, static_cast<off_t>(size)) != 0)
    {
        SetLastErrorFromErrno(errno);
        close(fd);
        shm_unlink(hostName.c_str());
        return nullptr;
    }
    if (registry.mCreatedHostNames.empty())
    {
        static bool sAtExitRegistered = false;
        if (!sAtExitRegistered)
            sAtExitRegistered = std::atexit(RemoveCreatedNamesAtExit) == 0;
    }
    registry.mCreatedHostNames.insert(hostName);
    auto section = std::make_shared<Section>();
    section->mFd = fd;
    section->mSize = size;
    section->mWritable = true;
    section->mName = name;
    section->mHostName = hostName;
    registry.mNamed[name] = section;
    HANDLE handle = HandleFor(section);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE CreateFileSection(HANDLE file, DWORD protect, uint64_t size)
{
    int fileFd = FileDescriptorOf(file);
    if (fileFd < 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    struct stat info;
    if (fstat(fileFd, &info) != 0)
    {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    uint64_t fileSize = static_cast<uint64_t>(info.st_size);
    if (size == 0)
        size = fileSize;
    if (size == 0 || size > fileSize)
    {
        // An empty file cannot be mapped, and this stand-in does not grow files.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The section keeps a descriptor of its own: the file handle may be
    // closed while views stay mapped.
    int fd = fcntl(fileFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
    {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    auto section = std::make_shared<Section>();
    section->mFd = fd;
    section->mSize = size;
    section->mWritable = protect == PAGE_READWRITE;
    SetLastError(ERROR_SUCCESS);
    return HandleFor(section);
}
}
}

using namespace Win32Host;

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name)
{
    if (protect != PAGE_READONLY && protect != PAGE_READWRITE)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    if (file == INVALID_HANDLE_VALUE)
        return CreateMemorySection(protect, size, name);
    if (name != nullptr && name[0] != '\0')
    {
        // Named views of files are not needed by any caller here.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return CreateFileSection(file, protect, size);
}

HANDLE OpenFileMappingA(DWORD access, BOOL, LPCSTR name)
{
    if (name == nullptr || name[0] == '\0')
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.mLock);
    std::shared_ptr<Section> section = FindNamed(registry, name);
    if (!section)
    {
        bool writable = (access & FILE_MAP_WRITE) != 0;
        section = OpenHostBlock(name, writable);
        if (!section)
            return nullptr;
        registry.mNamed[name] = section;
    }
    else if ((access & FILE_MAP_WRITE) != 0 && !section->mWritable)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return HandleFor(section);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes)
{
    std::shared_ptr<SectionHandle> handle = LookupHandleAs<SectionHandle>(mapping);
    if (!handle)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::shared_ptr<Section> section = handle->mSection;
    bool wantsWrite = (access & FILE_MAP_WRITE) != 0;
    if (wantsWrite && !section->mWritable)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    uint64_t pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    if (offset % pageSize != 0 || offset >= section->mSize ||
        bytes > section->mSize - offset)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    size_t length = bytes != 0 ? bytes : static_cast<size_t>(section->mSize - offset);
    int protection = PROT_READ | (wantsWrite ? PROT_WRITE : 0);
    void* address = mmap(nullptr, length, protection, MAP_SHARED, section->mFd,
                         static_cast<off_t>(offset));
    if (address == MAP_FAILED)
    {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.mLock);
    registry.mViews[reinterpret_cast<uintptr_t>(address)] = View{length, section};
    SetLastError(ERROR_SUCCESS);
    return address;
}

BOOL VirtualUnlock(LPVOID address, SIZE_T bytes)
{
    if (bytes == 0)
        return FALSE;
    uintptr_t first = reinterpret_cast<uintptr_t>(address);
    Registry& registry = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.mLock);
    auto it = registry.mViews.upper_bound(first);
    if (it == registry.mViews.begin())
        return FALSE;
    --it;
    uintptr_t viewStart = it->first;
    uintptr_t viewEnd = viewStart + it->second.mLength;
    if (first >= viewEnd)
        return FALSE;
    // Every view is shared, so its dropped pages come back from the file or
    // block unchanged when next touched; the range is cut to the view.
    uintptr_t pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t last = bytes > viewEnd - first ? viewEnd : first + bytes;
    uintptr_t from = first & ~(pageSize - 1);
    uintptr_t to = (last + pageSize - 1) & ~(pageSize - 1);
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    // Nothing was locked: Windows answers FALSE to this case too.
    return FALSE;
}

BOOL UnmapViewOfFile(LPCVOID address)
{
    std::shared_ptr<Section> section;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::recursive_mutex> guard(registry.mLock);
        auto it = registry.mViews.find(reinterpret_cast<uintptr_t>(address));
        if (it == registry.mViews.end())
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        munmap(const_cast<void*>(address), it->second.mLength);
        section = std::move(it->second.mSection);
        registry.mViews.erase(it);
    }
    // the section may end here, outside the lock it takes itself
    return TRUE;
}
