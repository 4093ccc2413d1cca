#include "framework/services/PakFile.h"

#include <gtest/gtest.h>

#include <string>

#include "PakTestFolder.h"
#include "tools/pak/PakWriter.h"

TEST(PakFile, ProgramInterfaceIsPublishedOnce)
{
    EXPECT_EQ(SharedPakInterface(), &gPakInterface);
    PakInterface second;
    EXPECT_EQ(SharedPakInterface(), &gPakInterface);
    EXPECT_FALSE(PublishPakInterface(&second));
}

TEST(PakFile, PointerWrittenIntoTheSharedBlockIsNeverUsed)
{
    std::string name = "gPakInterfaceP_" + std::to_string(GetCurrentProcessId());
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    ASSERT_NE(mapping, nullptr);
    void** block = static_cast<void**>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(void*)));
    ASSERT_NE(block, nullptr);
    void* saved = *block;
    *block = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(SharedPakInterface(), &gPakInterface);
    PakTestFolder folder;
    folder.Write("loose.txt", "loose");
    PakHandle* handle = PakFileOpen("loose.txt", "rb");
    ASSERT_NE(handle, nullptr);
    PakFileClose(handle);
    *block = saved;
    UnmapViewOfFile(block);
    CloseHandle(mapping);
}

TEST(PakFile, FunctionsServeArchiveThenLooseFiles)
{
    PakTestFolder folder;
    PakWriter writer;
    writer.AddFile("pakfiletest\\in.txt", "in pak\r\nline");
    ASSERT_TRUE(writer.WriteTo("main.pak"));
    ASSERT_TRUE(gPakInterface.AddArchive(folder.Path() + "/main.pak"));
    folder.Write("pakfiletest/loose.txt", "on disk");

    PakHandle* handle = PakFileOpen("PakFileTest/In.txt", "r");
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(handle->mEntry, nullptr);
    EXPECT_EQ(PakFileSeek(handle, 0, SEEK_END), 0);
    EXPECT_EQ(PakFileTell(handle), 12);
    EXPECT_EQ(PakFileSeek(handle, 0, SEEK_SET), 0);
    EXPECT_EQ(PakFileGetChar(handle), 'i');
    PakFileUngetChar('i', handle);
    char buffer[16] = {};
    EXPECT_EQ(PakFileRead(buffer, 1, 6, handle), 6);
    EXPECT_STREQ(buffer, "in pak");
    EXPECT_EQ(PakFileGetChar(handle), '\n'); // carriage returns are dropped
    EXPECT_FALSE(PakFileAtEnd(handle));
    EXPECT_EQ(PakFileClose(handle), 0);

    handle = PakFileOpen("pakfiletest\\loose.txt", "rb");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->mEntry, nullptr);
    EXPECT_EQ(PakFileRead(buffer, 1, 16, handle), 7);
    EXPECT_EQ(PakFileGetChar(handle), -1);
    EXPECT_TRUE(PakFileAtEnd(handle));
    EXPECT_EQ(PakFileClose(handle), 0);

    EXPECT_EQ(PakFileOpen("pakfiletest/none.txt", "rb"), nullptr);
}

TEST(PakFile, NullHandleIsRefusedNotFollowed)
{
    char buffer[4];
    EXPECT_EQ(PakFileSeek(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(PakFileTell(nullptr), -1);
    EXPECT_EQ(PakFileRead(buffer, 1, 4, nullptr), 0);
    EXPECT_EQ(PakFileGetChar(nullptr), -1);
    EXPECT_EQ(PakFileUngetChar('a', nullptr), -1);
    EXPECT_TRUE(PakFileAtEnd(nullptr));
    EXPECT_EQ(PakFileClose(nullptr), -1);
}
