#include <gtest/gtest.h>

#include "tests/UnprivilegedChild.h"
#include <windows.h>

#include <sys/stat.h>

#include <cstring>

#include "TempTree.h"
#include "win32/HostPath.h"

namespace
{
std::string At(const TempTree& tree, const char* relative)
{
    return tree.Root() + "\\" + relative;
}
}

TEST(Files, WriteReadSeekAndSize)
{
    TempTree tree;
    std::string name = At(tree, "data.bin");
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    char buffer[8] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, 8, &read, nullptr));
    EXPECT_EQ(read, 4u);
    EXPECT_STREQ(buffer, "6789");
    // reading at the end succeeds with nothing read
    ASSERT_TRUE(ReadFile(file, buffer, 8, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(SetFilePointer(file, 3, nullptr, FILE_BEGIN), 3u);
    ASSERT_TRUE(SetEndOfFile(file));
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 3);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(tree.Read("data.bin"), "012");
}

TEST(Files, OpenDispositionsAndTheirErrors)
{
    TempTree tree;
    tree.File("there.txt", "abc");
    struct Case
    {
        const char* mName;
        DWORD mDisposition;
        bool mOpens;
        DWORD mError;
    } cases[] = {
        {"missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"no\\such\\folder.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND},
        {"there.txt", CREATE_NEW, false, ERROR_FILE_EXISTS},
        {"THERE.TXT", OPEN_EXISTING, true, ERROR_SUCCESS},
        {"there.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {"fresh.txt", OPEN_ALWAYS, true, ERROR_SUCCESS},
        {"there.txt", 99, false, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases)
    {
        HANDLE file = CreateFileA(At(tree, c.mName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  c.mDisposition, 0, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.mOpens) << c.mName;
        EXPECT_EQ(GetLastError(), c.mError) << c.mName;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    EXPECT_EQ(tree.Read("there.txt"), "abc");
}

TEST(Files, MoveCopyAndDelete)
{
    TempTree tree;
    tree.File("a.txt", "first");
    tree.File("b.txt", "second");
    EXPECT_FALSE(MoveFileA(At(tree, "a.txt").c_str(), At(tree, "b.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileExA(At(tree, "A.TXT").c_str(), At(tree, "b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(tree.Exists("a.txt"));
    EXPECT_EQ(tree.Read("b.txt"), "first");

    EXPECT_TRUE(CopyFileA(At(tree, "b.txt").c_str(), At(tree, "c.txt").c_str(), TRUE));
    tree.File("c.txt", "changed");
    EXPECT_FALSE(CopyFileA(At(tree, "b.txt").c_str(), At(tree, "c.txt").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(tree.Read("c.txt"), "changed");
    EXPECT_TRUE(CopyFileA(At(tree, "b.txt").c_str(), At(tree, "c.txt").c_str(), FALSE));
    EXPECT_EQ(tree.Read("c.txt"), "first");
    EXPECT_FALSE(CopyFileA(At(tree, "missing").c_str(), At(tree, "d.txt").c_str(), FALSE));
    EXPECT_FALSE(tree.Exists("d.txt"));

    EXPECT_TRUE(CreateDirectoryA(At(tree, "Sub").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(At(tree, "sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(DeleteFileA(At(tree, "Sub").c_str()));
    EXPECT_TRUE(DeleteFileA(At(tree, "C.txt").c_str()));
    EXPECT_FALSE(DeleteFileA(At(tree, "c.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(RemoveDirectoryA(At(tree, "SUB\\").c_str()));
    EXPECT_FALSE(tree.Exists("Sub"));
}

TEST(Files, AttributesAndReadOnly)
{
    TempTree tree;
    tree.File("f.txt", "12345");
    tree.Folder("d");
    EXPECT_EQ(GetFileAttributesA(At(tree, "F.TXT").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA(At(tree, "d").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesA(At(tree, "none").c_str()), INVALID_FILE_ATTRIBUTES);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(At(tree, "f.txt").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 5u);
}

TEST(Files, ReadOnlyAttributeAsAnOrdinaryUser)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // exit codes: 0 all held, 1..4 the failed step
    EXPECT_EXIT(
        {
            std::string file = UnprivilegedChild::BecomeOrdinaryUser() + "/f.txt";
            if (FILE* f = std::fopen(file.c_str(), "w"))
                std::fclose(f);
            int failed = 0;
            if (!SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY))
                failed = 1;
            else if (!(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY))
                failed = 2;
            else if (!SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL))
                failed = 3;
            else if (GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY)
                failed = 4;
            std::remove(file.c_str());
            rmdir(file.substr(0, file.rfind('/')).c_str());
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Files, SymbolicLinksAreRemovedAsLinks)
{
    TempTree tree;
    tree.Folder("target");
    tree.File("target/keep.txt", "keep");
    ASSERT_EQ(symlink(tree.Path("target").c_str(), tree.Path("dirlink").c_str()), 0);
    ASSERT_EQ(symlink(tree.Path("target/keep.txt").c_str(), tree.Path("filelink").c_str()), 0);
    EXPECT_EQ(GetFileAttributesA(At(tree, "dirlink").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    EXPECT_EQ(GetFileAttributesA(At(tree, "filelink").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
    EXPECT_TRUE(DeleteFileA(At(tree, "filelink").c_str()));
    EXPECT_TRUE(RemoveDirectoryA(At(tree, "dirlink").c_str()));
    EXPECT_FALSE(tree.Exists("filelink"));
    EXPECT_FALSE(tree.Exists("dirlink"));
    EXPECT_EQ(tree.Read("target/keep.txt"), "keep");
}

// Across file systems a link is made again at the target, never followed.
TEST(Files, ALinkMovedToAnotherFileSystemStaysALink)
{
    TempTree tree;
    tree.Folder("target");
    struct stat here, there;
    if (stat(tree.Path("target").c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system";
    ASSERT_EQ(symlink(tree.Path("target").c_str(), tree.Path("dirlink").c_str()), 0);
    std::string moved = "/dev/shm/quobble-link-" + std::to_string(getpid());
    EXPECT_TRUE(MoveFileExA(At(tree, "dirlink").c_str(), moved.c_str(), MOVEFILE_COPY_ALLOWED));
    struct stat info;
    ASSERT_EQ(lstat(moved.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    char pointed[4096] = {0};
    EXPECT_EQ(std::string(pointed, readlink(moved.c_str(), pointed, sizeof pointed - 1)), tree.Path("target"));
    EXPECT_FALSE(tree.Exists("dirlink"));
    unlink(moved.c_str());
}

TEST(Files, CrtCallsTranslateAndKeepWindowsRules)
{
    TempTree tree;
    tree.File("One.txt", "1");
    tree.File("Two.txt", "2");
    EXPECT_NE(win_rename(At(tree, "one.txt").c_str(), At(tree, "two.txt").c_str()), 0);
    EXPECT_EQ(tree.Read("Two.txt"), "2");
    EXPECT_EQ(win_rename(At(tree, "one.txt").c_str(), At(tree, "three.txt").c_str()), 0);
    EXPECT_EQ(tree.Read("three.txt"), "1");
    EXPECT_EQ(_mkdir(At(tree, "made").c_str()), 0);
    EXPECT_EQ(_access(At(tree, "MADE").c_str(), 0), 0);
    EXPECT_EQ(win_fopen(At(tree, "made").c_str(), "rb"), nullptr);
    EXPECT_EQ(_rmdir(At(tree, "Made").c_str()), 0);
    EXPECT_EQ(win_remove(At(tree, "TWO.TXT").c_str()), 0);
    EXPECT_FALSE(tree.Exists("Two.txt"));
    FILE* f = _wfopen(Win32Host::WideFromUtf8(At(tree, "w\xc3\xa9.txt").c_str()).c_str(), u"wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_TRUE(tree.Exists("w\xc3\xa9.txt"));
}

// A named pipe in a file's place is refused at once: glibc's open would
// wait for a writer, and the program with it.
TEST(Files, APipeIsNoFileToOpen)
{
    TempTree tree;
    ASSERT_EQ(mkfifo(tree.Path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(win_fopen(At(tree, "pipe").c_str(), "rb"), nullptr);
    EXPECT_EQ(win_fopen(At(tree, "pipe").c_str(), "wb"), nullptr);
}

TEST(Files, TempFolderAndTempNames)
{
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, folder);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(folder[length - 1], '/');
    EXPECT_EQ(GetTempPathA(1, folder), length + 1);

    TempTree tree;
    char first[MAX_PATH], second[MAX_PATH];
    ASSERT_NE(GetTempFileNameA(tree.Root().c_str(), "TMPX", 0, first), 0u);
    ASSERT_NE(GetTempFileNameA(tree.Root().c_str(), "TMPX", 0, second), 0u);
    EXPECT_STRNE(first, second);
    EXPECT_EQ(std::string(first).rfind(tree.Root() + "/TMP", 0), 0u);
    EXPECT_EQ(GetFileAttributesA(first), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)); // made, empty
    EXPECT_EQ(GetTempFileNameA(tree.Root().c_str(), "ab", 0x1F, first), 0x1Fu);
    EXPECT_EQ(std::string(first), tree.Root() + "/ab1F.TMP");
}

TEST(Files, WorkingFolderAndFullPaths)
{
    TempTree tree;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(tree.Root().c_str()));
    char buffer[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    char real[4096];
    ASSERT_NE(realpath(tree.Root().c_str(), real), nullptr);
    EXPECT_EQ(std::string(buffer, length), real);
    EXPECT_EQ(GetCurrentDirectoryA(2, buffer), length + 1);
    LPSTR part = nullptr;
    length = GetFullPathNameA("a\\..\\b\\.\\c.txt", MAX_PATH, buffer, &part);
    EXPECT_EQ(std::string(buffer, length), std::string(real) + "/b/c.txt");
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, "c.txt");
    EXPECT_FALSE(SetCurrentDirectoryA("no such folder"));
    ASSERT_EQ(chdir(old), 0);
}
