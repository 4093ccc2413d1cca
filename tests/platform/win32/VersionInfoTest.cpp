// Version blocks of files through the built-in version.dll.
#include <gtest/gtest.h>
#include <windows.h>

#include <elf.h>

#include <cstring>
#include <fstream>
#include <string>

#include "TempTree.h"
#include "win32/HostModules.h"

QUOBBLE_VERSION_BLOCK("9.8.7 test");

namespace
{
typedef DWORD(WINAPI* SizeProc)(LPCSTR, LPDWORD);
typedef BOOL(WINAPI* ReadProc)(LPCSTR, DWORD, DWORD, LPVOID);
typedef BOOL(WINAPI* QueryProc)(LPCVOID, LPCSTR, LPVOID*, UINT*);

class VersionInfo : public testing::Test
{
protected:
    void SetUp() override
    {
        mModule = LoadLibraryA("version.dll");
        ASSERT_NE(mModule, nullptr);
        mSize = Win32Host::AsFunction<SizeProc>(GetProcAddress(mModule, "GetFileVersionInfoSizeA"));
        mRead = Win32Host::AsFunction<ReadProc>(GetProcAddress(mModule, "GetFileVersionInfoA"));
        mQuery = Win32Host::AsFunction<QueryProc>(GetProcAddress(mModule, "VerQueryValueA"));
        ASSERT_TRUE(mSize && mRead && mQuery);
        char path[MAX_PATH];
        DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        mProgram.assign(path, length);
    }
    void TearDown() override { FreeLibrary(mModule); }

    // The product version the way the application reads it, or "-" when
    // any step fails.
    std::string ProductVersion(const std::string& thePath, DWORD theBufferSize = 0)
    {
        DWORD handle = 1;
        DWORD size = mSize(thePath.c_str(), &handle);
        EXPECT_EQ(handle, 0u);
        if (size == 0)
            return "-";
        std::string block(theBufferSize ? theBufferSize : size, '\0');
        if (!mRead(thePath.c_str(), 0, static_cast<DWORD>(block.size()), &block[0]))
            return "-";
        LPVOID text = nullptr;
        UINT length = 0;
        if (!mQuery(block.data(), "\\StringFileInfo\\040904b0\\ProductVersion", &text, &length))
            return "-";
        EXPECT_EQ(length, std::strlen(static_cast<const char*>(text)) + 1);
        return static_cast<const char*>(text);
    }

    HMODULE mModule = nullptr;
    SizeProc mSize = nullptr;
    ReadProc mRead = nullptr;
    QueryProc mQuery = nullptr;
    std::string mProgram;
};
}

TEST_F(VersionInfo, ProgramAnswersItsEmbeddedProductVersion)
{
    EXPECT_EQ(ProductVersion(mProgram), "9.8.7 test");
    std::string block(mSize(mProgram.c_str(), nullptr), '\0');
    ASSERT_TRUE(mRead(mProgram.c_str(), 0, static_cast<DWORD>(block.size()), &block[0]));
    LPVOID text = nullptr;
    UINT length = 0;
    EXPECT_FALSE(mQuery(block.data(), "\\StringFileInfo\\040904E4\\ProductVersion", &text, &length));
    EXPECT_FALSE(mQuery(block.data(), "\\StringFileInfo\\040904B0", &text, &length));
    // a buffer too short for the text ends the block before it
    EXPECT_EQ(ProductVersion(mProgram, 20), "-");
    EXPECT_FALSE(mRead(mProgram.c_str(), 0, 3, &block[0]));
}

TEST_F(VersionInfo, FilesWithoutABlockOrWithBrokenHeadersHaveNone)
{
    TempTree tree;
    std::ifstream in(mProgram, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(image.size(), sizeof(Elf64_Ehdr));
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);

    auto withHeader = [&](void (*change)(Elf64_Ehdr&)) {
        Elf64_Ehdr changed = header;
        change(changed);
        std::string bytes = image;
        std::memcpy(&bytes[0], &changed, sizeof changed);
        return bytes;
    };
    struct Case
    {
        const char* mName;
        std::string mBytes;
    } cases[] = {
        {"text.exe", "MZ not an ELF file"},
        {"empty.exe", ""},
        {"header-only.exe", image.substr(0, sizeof(Elf64_Ehdr))},
        {"cut.exe", image.substr(0, image.size() / 2)},
        {"far-table.exe", withHeader([](Elf64_Ehdr& h) { h.e_shoff = ~0ull - 8; })},
        {"many-sections.exe", withHeader([](Elf64_Ehdr& h) { h.e_shnum = 0xFFFF; })},
        {"bad-names.exe", withHeader([](Elf64_Ehdr& h) { h.e_shstrndx = h.e_shnum; })},
    };
    for (const Case& c : cases)
    {
        tree.File(c.mName, c.mBytes);
        EXPECT_EQ(ProductVersion(tree.Path(c.mName)), "-") << c.mName;
    }
    EXPECT_EQ(ProductVersion(Win32Host::ProgramFolder() + "/quobble-test.dll"), "-");
    EXPECT_EQ(ProductVersion(tree.Path("missing.exe")), "-");
    EXPECT_EQ(mSize(tree.Path("missing.exe").c_str(), nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    // an intact copy keeps its block, found by a Windows-style path
    tree.File("copy.exe", image);
    std::string windowsPath = tree.Path("COPY.EXE");
    for (char& c : windowsPath)
        c = c == '/' ? '\\' : c;
    EXPECT_EQ(ProductVersion(windowsPath), "9.8.7 test");
}
