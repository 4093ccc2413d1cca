#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include <string>

#include "TempTree.h"
#include "win32/HostModules.h"
#include "win32/HostSwitches.h"

namespace
{
int WINAPI FakeEntry()
{
    return 7;
}

const Win32Host::ModuleExport kFakeExports[] = {
    {"FakeEntry", Win32Host::AsExport(&FakeEntry)},
};

class Modules : public testing::Test
{
protected:
    void SetUp() override
    {
        Win32Host::RegisterBuiltinModule("fake.dll", kFakeExports, 1);
        unsetenv(Win32Host::kSwitchHideModules);
    }
    void TearDown() override { unsetenv(Win32Host::kSwitchHideModules); }
};
}

TEST_F(Modules, BuiltinFoundByFileNameWithoutCase)
{
    for (const char* name : {"fake.dll", "FAKE.DLL", ".\\fake.dll", "C:\\Windows\\System32\\Fake.dll"})
    {
        HMODULE module = LoadLibraryA(name);
        ASSERT_NE(module, nullptr) << name;
        FARPROC entry = GetProcAddress(module, "FakeEntry");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Win32Host::AsFunction<int (*)()>(entry)(), 7);
        EXPECT_EQ(GetProcAddress(module, "fakeentry"), nullptr); // export names keep their case
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST_F(Modules, HiddenModulesAreMissing)
{
    setenv(Win32Host::kSwitchHideModules, "other.dll, FAKE.dll", 1);
    EXPECT_EQ(LoadLibraryA("fake.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    setenv(Win32Host::kSwitchHideModules, "quobble-test.dll", 1);
    EXPECT_EQ(LoadLibraryA("Quobble-Test.dll"), nullptr);
    setenv(Win32Host::kSwitchHideModules, "fake.dl", 1);
    HMODULE module = LoadLibraryA("fake.dll");
    EXPECT_NE(module, nullptr);
    FreeLibrary(module);
}

TEST_F(Modules, SharedObjectOnlyFromProgramFolder)
{
    HMODULE module = LoadLibraryA("D:\\elsewhere\\Quobble-Test.dll");
    ASSERT_NE(module, nullptr);
    FARPROC answer = GetProcAddress(module, "TestModuleAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(Win32Host::AsFunction<int (*)()>(answer)(), 42);
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    EXPECT_EQ(std::string(path, length), Win32Host::ProgramFolder() + "/quobble-test.dll");
    EXPECT_EQ(GetModuleHandleA("QUOBBLE-TEST.DLL"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module));

    // a module in the working folder but not beside the program is not loaded
    TempTree tree;
    tree.File("stray.dll", "not a shared object");
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(tree.Root().c_str()), 0);
    EXPECT_EQ(LoadLibraryA("stray.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA((tree.Root() + "/stray.dll").c_str()), nullptr);
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(LoadLibraryA("no-such-module.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(Modules, DecoratedNamesFallBackToThePlainExport)
{
    HMODULE module = LoadLibraryA("quobble-test.dll");
    ASSERT_NE(module, nullptr);
    struct Case
    {
        const char* mName;
        bool mFound;
    } cases[] = {
        {"_TestModuleAnswer@0", true},
        {"_TestModuleAnswer@12", true},
        {"TestModuleAnswer@0", false}, // no leading underscore: not a decoration
        {"_TestModuleAnswer@", false},
        {"_TestModuleAnswer@x", false},
        {"_@0", false},
        {"_TestModuleAnswerX@0", false},
    };
    for (const Case& c : cases)
    {
        FARPROC answer = GetProcAddress(module, c.mName);
        EXPECT_EQ(answer != nullptr, c.mFound) << c.mName;
        if (answer != nullptr)
            EXPECT_EQ(Win32Host::AsFunction<int (*)()>(answer)(), 42);
        else
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << c.mName;
    }
    FreeLibrary(module);
    HMODULE fake = LoadLibraryA("fake.dll");
    EXPECT_NE(GetProcAddress(fake, "_FakeEntry@0"), nullptr);
    FreeLibrary(fake);
}

TEST_F(Modules, ProgramFileName)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::string(path, length), Win32Host::ProgramFolder() + "/test_win32");
    EXPECT_EQ(GetModuleHandleA(nullptr) != nullptr, true);
    char small[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[4], '\0');
}

TEST(Version, RecordSizesAndReportedVersion)
{
    OSVERSIONINFOA basic = {};
    basic.dwOSVersionInfoSize = sizeof basic;
    ASSERT_EQ(sizeof basic, 148u);
    ASSERT_TRUE(GetVersionExA(&basic));
    EXPECT_EQ(basic.dwMajorVersion, 6u);
    EXPECT_EQ(basic.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    OSVERSIONINFOEXA extended = {};
    extended.dwOSVersionInfoSize = sizeof extended;
    ASSERT_EQ(sizeof extended, 156u);
    EXPECT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended)));
    basic.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&basic));
    setenv(Win32Host::kSwitchWindowsVersion, "4.10", 1);
    basic.dwOSVersionInfoSize = sizeof basic;
    ASSERT_TRUE(GetVersionExA(&basic));
    EXPECT_EQ(basic.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
    unsetenv(Win32Host::kSwitchWindowsVersion);
}
