// The per-user registry file: typed values, sizes as stored, names without
// regard to case, sub keys, and a file that is replaced whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "TempTree.h"

namespace
{
class Registry : public testing::Test
{
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", mTree.Root().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    HKEY Create(const char* path)
    {
        HKEY key = nullptr;
        char keyClass[] = "Key";
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, keyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    TempTree mTree;
};
} // namespace

TEST_F(Registry, ValuesKeepTypeAndSize)
{
    HKEY key = Create("SOFTWARE\\Kelvex\\Quobble");
    uint32_t dword = 0x01020304;
    const char text[] = "abc"; // stored without its terminator
    const BYTE blob[] = {0, 255, 10, 13, 37};
    ASSERT_EQ(RegSetValueExA(key, "Number", 0, REG_DWORD, (const BYTE*)&dword, 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Text", 0, REG_SZ, (const BYTE*)text, 3), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, sizeof(blob)), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Empty", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
    RegCloseKey(key);

    struct Case
    {
        const char* mName;
        DWORD mType;
        std::string mBytes;
    } cases[] = {
        {"number", REG_DWORD, std::string("\x04\x03\x02\x01", 4)},
        {"TEXT", REG_SZ, "abc"},
        {"Blob", REG_BINARY, std::string((const char*)blob, sizeof(blob))},
        {"Empty", REG_SZ, ""},
    };
    HKEY reopened = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\kelvex\\quobble", 0, KEY_READ, &reopened), ERROR_SUCCESS);
    for (const Case& c : cases)
    {
        BYTE data[16];
        std::memset(data, 0x55, sizeof(data));
        DWORD type = 0, size = sizeof(data);
        ASSERT_EQ(RegQueryValueExA(reopened, c.mName, nullptr, &type, data, &size), ERROR_SUCCESS) << c.mName;
        EXPECT_EQ(type, c.mType) << c.mName;
        EXPECT_EQ(std::string((const char*)data, size), c.mBytes) << c.mName;
    }
    RegCloseKey(reopened);
}

TEST_F(Registry, SmallBufferAndMissingValues)
{
    HKEY key = Create("SOFTWARE\\A");
    ASSERT_EQ(RegSetValueExA(key, "Long", 0, REG_BINARY, (const BYTE*)"123456", 6), ERROR_SUCCESS);
    BYTE data[4];
    DWORD size = sizeof(data), type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Long", nullptr, &type, data, &size), 234L); // ERROR_MORE_DATA
    EXPECT_EQ(size, 6u);
    size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Long", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(key, "long"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "Long", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    HKEY none = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Nowhere", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, SubKeysAndSeparators)
{
    HKEY key = Create("SOFTWARE\\Kelvex\\Quobble\\Test3D\\");
    uint32_t one = 1;
    ASSERT_EQ(RegSetValueExA(key, "Version", 0, REG_DWORD, (const BYTE*)&one, 4), ERROR_SUCCESS);
    RegCloseKey(key);
    // Every key on the way exists, and "a\\b\" names the same key as "a\b".
    for (const char* path : {"SOFTWARE\\Kelvex", "SOFTWARE\\Kelvex\\Quobble", "SOFTWARE\\Kelvex\\\\Quobble\\Test3D",
                             "SOFTWARE/Kelvex/Quobble/Test3D"})
    {
        HKEY opened = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &opened), ERROR_SUCCESS) << path;
        RegCloseKey(opened);
    }
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Kelvex"), ERROR_ACCESS_DENIED); // has sub keys
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Kelvex\\Quobble\\Test3D"), ERROR_SUCCESS);
}

TEST_F(Registry, NamesNeverBecomePaths)
{
    HKEY key = Create("SOFTWARE\\..\\..\\..\\etc");
    uint32_t one = 1;
    ASSERT_EQ(RegSetValueExA(key, "../../passwd", 0, REG_DWORD, (const BYTE*)&one, 4), ERROR_SUCCESS);
    RegCloseKey(key);
    // Only the registry file and its lock exist in the folder.
    EXPECT_TRUE(mTree.Exists("quobble/registry.txt"));
    EXPECT_TRUE(mTree.Exists("quobble/registry.lock"));
    EXPECT_FALSE(mTree.Exists("etc"));
    EXPECT_FALSE(mTree.Exists("quobble/registry.txt.tmp"));
    std::string file = mTree.Read("quobble/registry.txt");
    EXPECT_EQ(file.find('\r'), std::string::npos);
    EXPECT_EQ(file.rfind("quobble-registry 1\n", 0), 0u);
}

TEST_F(Registry, DamagedLinesAreSkipped)
{
    mTree.Folder("quobble");
    mTree.File("quobble/registry.txt", "quobble-registry 1\n"
                                       "K SOFTWARE\\Good\n"
                                       "V SOFTWARE\\Good Kept 4 01000000\n"
                                       "V SOFTWARE\\Good Odd 3 ABC\n"
                                       "V SOFTWARE\\Good Bad%zz 3 00\n"
                                       "garbage line\n"
                                       "V\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Good", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, size = 4;
    uint32_t value = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Kept", nullptr, &type, (BYTE*)&value, &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(RegQueryValueExA(key, "Odd", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}
