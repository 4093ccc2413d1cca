#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "TempTree.h"
#include "win32/HostPath.h"

namespace
{
std::vector<std::string> FindAll(const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(search, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(search));
    return names;
}

using Names = std::vector<std::string>;
}

TEST(FindFile, Wildcards)
{
    TempTree tree;
    tree.File("a.txt");
    tree.File("B.TXT");
    tree.File("readme");
    tree.File("c.png");
    tree.File("cc.png");
    tree.File("x.txt.bak");
    tree.Folder("Sub");
    tree.File("Sub/inner.txt");
    struct Case
    {
        const char* mPattern;
        Names mNames;
    } cases[] = {
        {"*.txt", {"a.txt", "B.TXT"}},
        {"*.*", {".", "..", "a.txt", "B.TXT", "c.png", "cc.png", "readme", "Sub", "x.txt.bak"}},
        {"*", {".", "..", "a.txt", "B.TXT", "c.png", "cc.png", "readme", "Sub", "x.txt.bak"}},
        {"?.png", {"c.png"}},
        {"c*.PNG", {"c.png", "cc.png"}},
        {"read*.*", {"readme"}},
        {"*.t?t", {"a.txt", "B.TXT"}},
        {"A.TXT", {"a.txt"}},
        {"sub\\*.txt", {"inner.txt"}},
        {"SUB/INNER.TXT", {"inner.txt"}},
        {"nothing*", {}},
        {"missing\\*", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindAll(tree.Root() + "\\" + c.mPattern), c.mNames) << c.mPattern;
}

TEST(FindFile, EntryDataAndFailures)
{
    TempTree tree;
    tree.File("five.bin", "12345");
    tree.Folder("dir");
    ASSERT_EQ(symlink(tree.Path("dir").c_str(), tree.Path("link").c_str()), 0);
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((tree.Root() + "\\five.bin").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    ULONGLONG written = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                        data.ftLastWriteTime.dwLowDateTime;
    ULONGLONG now = (static_cast<ULONGLONG>(time(nullptr)) + 11644473600ULL) * 10000000ULL;
    EXPECT_LT(now > written ? now - written : written - now, 600ULL * 10000000ULL);
    FindClose(search);
    EXPECT_FALSE(FindClose(search));

    search = FindFirstFileA((tree.Root() + "/link").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    FindClose(search);

    EXPECT_EQ(FindFirstFileA((tree.Root() + "\\").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA((tree.Root() + "\\none.txt").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA((tree.Root() + "\\none\\*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(FindFile, WideSearch)
{
    TempTree tree;
    tree.File("caf\xc3\xa9.txt");
    WIN32_FIND_DATAW data;
    std::u16string pattern = Win32Host::WideFromUtf8((tree.Root() + "\\*.TXT").c_str());
    HANDLE search = FindFirstFileW(pattern.c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(data.cFileName), u"caf\u00e9.txt");
    EXPECT_FALSE(FindNextFileW(search, &data));
    FindClose(search);
}
