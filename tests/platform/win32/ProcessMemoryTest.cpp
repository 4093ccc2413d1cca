// Walking the process's memory with VirtualQuery, and page protection.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

namespace
{
char gWritable[8192] = {1};
}

TEST(ProcessMemory, WalkFromZeroReachesTheProgramImageAndEnds)
{
    uintptr_t address = 0;
    bool sawImage = false;
    int regions = 0;
    MEMORY_BASIC_INFORMATION info;
    while (VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof info) == sizeof info &&
           info.RegionSize != 0)
    {
        uintptr_t base = reinterpret_cast<uintptr_t>(info.BaseAddress);
        ASSERT_LE(base, address | 4095) << regions;
        uintptr_t target = reinterpret_cast<uintptr_t>(&gWritable[0]);
        if (target >= base && target < base + info.RegionSize)
        {
            EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
            EXPECT_EQ(info.Type, static_cast<DWORD>(MEM_IMAGE));
            EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READWRITE));
            sawImage = true;
        }
        ASSERT_GT(base + info.RegionSize, address);
        address = base + info.RegionSize;
        ASSERT_LT(++regions, 100000);
    }
    EXPECT_TRUE(sawImage);
    // the free regions reach the top of the user address space (the kernel's
    // vsyscall page above it may be reported too)
    EXPECT_GE(address, uintptr_t(1) << 47);
}

TEST(ProcessMemory, ProtectionChangesAndComesBack)
{
    char* page = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(&gWritable[4096]) + 4095) & ~uintptr_t(4095));
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(page, 16, PAGE_READONLY, &old));
    EXPECT_EQ(old, static_cast<DWORD>(PAGE_READWRITE));
    MEMORY_BASIC_INFORMATION info;
    ASSERT_EQ(VirtualQuery(page, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READONLY));
    ASSERT_TRUE(VirtualProtect(page, 16, old, &old));
    EXPECT_EQ(old, static_cast<DWORD>(PAGE_READONLY));
    page[0] = 2; // writable again
    EXPECT_FALSE(VirtualProtect(page, 16, 0x12345, &old));
    EXPECT_FALSE(VirtualProtect(nullptr, 16, PAGE_READONLY, &old));
}
