#include <windows.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempTree.h"
#include "tests/ResidentMemory.h"

namespace
{
std::string UniqueName(const char* theStem)
{
    return std::string(theStem) + "_" + std::to_string(getpid());
}

std::string HostName(const std::string& theName)
{
    return "/quobble-" + std::to_string(geteuid()) + "-" + theName;
}

bool HostBlockExists(const std::string& theName)
{
    struct stat info;
    return stat(("/dev/shm" + HostName(theName)).c_str(), &info) == 0;
}
}

TEST(FileMapping, NamedBlockIsSharedAndPrivate)
{
    std::string name = UniqueName("MappingShared");
    HANDLE first = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    struct stat info;
    ASSERT_EQ(stat(("/dev/shm" + HostName(name)).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    HANDLE second = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE opened = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
    ASSERT_NE(opened, nullptr);

    char* writer = static_cast<char*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    const char* reader = static_cast<const char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 64));
    ASSERT_NE(writer, nullptr);
    ASSERT_NE(reader, nullptr);
    std::strcpy(writer, "shared");
    EXPECT_STREQ(reader, "shared");

    CloseHandle(first);
    CloseHandle(second);
    CloseHandle(opened);
    EXPECT_STREQ(reader, "shared"); // views outlive the handles
    EXPECT_TRUE(UnmapViewOfFile(writer));
    EXPECT_TRUE(HostBlockExists(name));
    EXPECT_TRUE(UnmapViewOfFile(reader));
    EXPECT_FALSE(HostBlockExists(name)); // gone with the last reference
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(UnmapViewOfFile(reader));
}

TEST(FileMapping, ForeignOrOpenBlocksAreRefused)
{
    std::string name = UniqueName("MappingPlanted");
    int fd = shm_open(HostName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    fchmod(fd, 0644);
    ASSERT_EQ(ftruncate(fd, 8), 0);
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    close(fd);
    shm_unlink(HostName(name).c_str());
}

TEST(FileMapping, BlockOfAnotherProcessOfOursIsOpened)
{
    std::string name = UniqueName("MappingOther");
    int fd = shm_open(HostName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 16), 0);
    ASSERT_EQ(pwrite(fd, "from elsewhere", 15, 0), 15);
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view, "from elsewhere");
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    EXPECT_TRUE(HostBlockExists(name)); // not ours to remove
    close(fd);
    shm_unlink(HostName(name).c_str());
}

TEST(FileMapping, ViewsOfAFile)
{
    TempTree tree;
    tree.File("data.bin", "file contents");
    HANDLE file = CreateFileA(tree.Path("data.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 14), nullptr); // longer than the file
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 13));
    ASSERT_NE(view, nullptr);
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_EQ(std::string(view, 13), "file contents");
    EXPECT_TRUE(UnmapViewOfFile(view));

    tree.File("empty.bin", "");
    file = CreateFileA(tree.Path("empty.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    CloseHandle(file);
}

TEST(FileMapping, UnlockedPagesOfAViewLeaveTheProcessAndComeBackWhole)
{
    const long page = sysconf(_SC_PAGESIZE);
    std::string contents;
    for (long i = 0; i < 4 * page; ++i)
        contents += static_cast<char>('a' + i % 23);
    TempTree tree;
    tree.File("data.bin", contents);
    HANDLE file = CreateFileA(tree.Path("data.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(std::string(view, contents.size()), contents);
    const long wholeKb = 4 * page / 1024;
    ASSERT_EQ(ResidentMemory::MappingKb(view), wholeKb);

    // Pages touched by the range go, whole; the others stay.
    EXPECT_FALSE(VirtualUnlock(view + page + 10, page));
    EXPECT_EQ(ResidentMemory::MappingKb(view), wholeKb - 2 * page / 1024);
    // A range past the view's end is cut to it.
    EXPECT_FALSE(VirtualUnlock(view + 3 * page, 100 * page));
    EXPECT_EQ(ResidentMemory::MappingKb(view), wholeKb - 3 * page / 1024);
    EXPECT_FALSE(VirtualUnlock(view, 0));
    EXPECT_EQ(ResidentMemory::MappingKb(view), wholeKb - 3 * page / 1024);
    EXPECT_EQ(std::string(view, contents.size()), contents);

    // Memory outside every view keeps its pages and contents.
    std::vector<char> heap(contents.begin(), contents.end());
    EXPECT_FALSE(VirtualUnlock(heap.data(), heap.size()));
    EXPECT_EQ(std::string(heap.begin(), heap.end()), contents);

    EXPECT_TRUE(UnmapViewOfFile(view));
    CloseHandle(mapping);
    CloseHandle(file);
}

TEST(FileMapping, UnnamedMemoryAndBadArguments)
{
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
    ASSERT_NE(mapping, nullptr);
    char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    view[4095] = 1;
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 100, 0), nullptr); // not on a page boundary
    EXPECT_TRUE(UnmapViewOfFile(view));
    CloseHandle(mapping);

    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, 0x40, 0, 8, nullptr), nullptr);
    EXPECT_EQ(MapViewOfFile(nullptr, FILE_MAP_READ, 0, 0, 0), nullptr);
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "NoSuchMappingAnywhere"), nullptr);
}

TEST(FileMapping, BlocksLeftByEndedProcessesAreRemoved)
{
    // One left by a process that ended without removing it (no lock, old),
    // one still held by a live process (locked), one just being made (new).
    struct Block
    {
        std::string mName;
        bool mLocked;
        bool mOld;
        bool mRemains;
    } blocks[] = {
        {UniqueName("MappingLeftOver"), false, true, false},
        {UniqueName("MappingHeld"), true, true, true},
        {UniqueName("MappingFresh"), false, false, true},
    };
    std::vector<int> fds;
    for (const Block& block : blocks)
    {
        int fd = shm_open(HostName(block.mName).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        if (block.mLocked)
            flock(fd, LOCK_SH);
        if (block.mOld)
        {
            struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            futimens(fd, times);
        }
        fds.push_back(fd);
    }
    std::string name = UniqueName("MappingTrigger");
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, name.c_str());
    ASSERT_NE(mapping, nullptr);
    for (const Block& block : blocks)
        EXPECT_EQ(HostBlockExists(block.mName), block.mRemains) << block.mName;
    CloseHandle(mapping);
    for (size_t i = 0; i < fds.size(); ++i)
    {
        close(fds[i]);
        shm_unlink(HostName(blocks[i].mName).c_str());
    }
}
