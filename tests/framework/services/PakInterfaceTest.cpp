#include "framework/services/PakInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PakTestFolder.h"
#include "tests/ResidentMemory.h"
#include "tools/pak/PakWriter.h"

namespace
{
std::string Scrambled(const std::string& thePlain)
{
    std::string out = thePlain;
    for (char& c : out)
        c = static_cast<char>(c ^ PAK_SCRAMBLE);
    return out;
}

std::string Le32(uint32_t theValue)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(theValue >> (8 * i));
    return out;
}

// A plain (unscrambled) directory record.
std::string Record(const std::string& theName, uint32_t theSize)
{
    return std::string(1, '\0') + static_cast<char>(theName.size()) + theName + Le32(theSize) + Le32(0) + Le32(0);
}

// The archive format's own header: magic 0xBAC04AC0, version 0, stated
// here rather than taken from the reader's header.
const uint32_t kFormatMagic = 0xBAC04AC0u;

std::string Header()
{
    return Le32(kFormatMagic) + Le32(0);
}

std::string ReadEntry(PakInterface& thePak, const std::string& theName)
{
    PakHandle* handle = thePak.Open(theName.c_str(), "rb");
    if (handle == nullptr)
        return "<none>";
    std::string out;
    char buffer[64];
    int got;
    while ((got = thePak.Read(buffer, 1, sizeof(buffer), handle)) > 0)
        out.append(buffer, got);
    thePak.Close(handle);
    return out;
}

class PakInterfaceTest : public ::testing::Test
{
protected:
    // A one-archive interface over files written with the project's writer.
    void AddArchive(const std::vector<std::pair<std::string, std::string>>& theFiles)
    {
        PakWriter writer;
        for (const auto& file : theFiles)
            ASSERT_TRUE(writer.AddFile(file.first, file.second));
        ASSERT_TRUE(writer.WriteTo("main.pak"));
        ASSERT_TRUE(mPak.AddArchive("main.pak"));
    }

    PakTestFolder mFolder;
    PakInterface mPak;
};
}

TEST(PakNormalizeName, Keys)
{
    struct Case
    {
        const char* mName;
        const char* mKey;
    } cases[] = {
        {"images/Logo.PNG", "IMAGES\\LOGO.PNG"},
        {"IMAGES\\logo.png", "IMAGES\\LOGO.PNG"},
        {"images//logo.png", "IMAGES\\LOGO.PNG"},
        {"images\\sub\\..\\a.png", "IMAGES\\A.PNG"},
        {"images\\..\\a.png", "A.PNG"},
        {"\\a\\..\\b", "\\B"},
        {"a\\..b", "B"},
        {"./a", ".\\A"},
        {"..\\a", "..\\A"},
        {"x/../../y", "Y"},
    };
    for (const Case& c : cases)
    {
        std::string key;
        ASSERT_TRUE(PakInterface::NormalizeName(c.mName, key)) << c.mName;
        EXPECT_EQ(key, c.mKey) << c.mName;
    }
}

TEST(PakNormalizeName, AbsolutePathInsideWorkingFolderBecomesRelative)
{
    PakTestFolder folder;
    std::string key;
    ASSERT_TRUE(PakInterface::NormalizeName(folder.Path() + "/images/a.png", key));
    EXPECT_EQ(key, "IMAGES\\A.PNG");
    ASSERT_TRUE(PakInterface::NormalizeName("C:" + folder.Path() + "\\Images\\a.png", key));
    EXPECT_EQ(key, "IMAGES\\A.PNG");
    // a folder that merely starts with the same letters is not inside it
    ASSERT_TRUE(PakInterface::NormalizeName(folder.Path() + "x/a.png", key));
    EXPECT_NE(key, "X\\A.PNG");
    EXPECT_EQ(key[0], '\\');
}

TEST(PakNormalizeName, KeyLongerThanBufferIsRefused)
{
    std::string key;
    EXPECT_TRUE(PakInterface::NormalizeName(std::string(259, 'a'), key));
    EXPECT_FALSE(PakInterface::NormalizeName(std::string(260, 'a'), key));
}

TEST_F(PakInterfaceTest, ServesEntriesUnderEveryEquivalentName)
{
    AddArchive({{"images\\logo.png", "LOGO"}, {"a.txt", "text"}});
    for (const std::string& name : std::vector<std::string>{"images/Logo.PNG", "IMAGES\\logo.png", "images//logo.png",
                             mFolder.Path() + "/images/logo.png"})
        EXPECT_EQ(ReadEntry(mPak, name), "LOGO") << name;
    EXPECT_EQ(ReadEntry(mPak, "./images/logo.png"), "<none>");
    EXPECT_EQ(ReadEntry(mPak, "A.TXT"), "text");
}

TEST_F(PakInterfaceTest, ReadModesUseTheArchiveOtherModesTheDisk)
{
    mFolder.Write("a.txt", "disk");
    AddArchive({{"a.txt", "pak"}});
    for (const char* mode : {"r", "rb", "rt", "RB"})
    {
        PakHandle* handle = mPak.Open("a.txt", mode);
        ASSERT_NE(handle, nullptr);
        EXPECT_NE(handle->mEntry, nullptr) << mode;
        mPak.Close(handle);
    }
    PakHandle* handle = mPak.Open("a.txt", "r+b");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->mEntry, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(mPak.Read(buffer, 1, 8, handle), 4);
    EXPECT_STREQ(buffer, "disk");
    mPak.Close(handle);
    EXPECT_EQ(mPak.Open("missing.txt", "rb"), nullptr);
}

TEST_F(PakInterfaceTest, LaterRecordWinsAndEarlierBytesStillCount)
{
    AddArchive({{"a.txt", "first"}, {"A.TXT", "second"}, {"b.txt", "third"}});
    EXPECT_EQ(ReadEntry(mPak, "a.txt"), "second");
    EXPECT_EQ(ReadEntry(mPak, "b.txt"), "third");
    EXPECT_EQ(mPak.mEntryMap.at("A.TXT").mName, "A.TXT");
}

TEST_F(PakInterfaceTest, ArchiveWithOnlyTheEndByteRegistersItself)
{
    mFolder.Write("main.pak", Scrambled(Header() + "\x80"));
    EXPECT_TRUE(mPak.AddArchive(mFolder.Path() + "/main.pak"));
    ASSERT_EQ(mPak.mEntryMap.size(), 1u);
    EXPECT_EQ(mPak.mEntryMap.begin()->first, "MAIN.PAK");
    // read through the archive's own entry, which unscrambles
    EXPECT_EQ(ReadEntry(mPak, "main.pak"), Header() + "\x80");
}

TEST_F(PakInterfaceTest, DamagedArchivesAddNoEntries)
{
    const std::string body = "abcdef";
    struct Case
    {
        const char* mWhat;
        std::string mPlain;
    } cases[] = {
        {"wrong magic", Le32(0xBAC04AC1) + Le32(0) + "\x80"},
        {"version 1", Le32(kFormatMagic) + Le32(1) + "\x80"},
        {"header cut short", Le32(kFormatMagic) + "\0\0"},
        {"no end byte", Header() + Record("a", 0)},
        {"directory stops after the flags", Header() + std::string(1, '\0')},
        {"name longer than the record", Header() + std::string(1, '\0') + "\x40" "abc"},
        {"fields cut by the end", Header() + Record("a", 1).substr(0, 10)},
        {"size past the end", Header() + Record("a", 7) + "\x80" + body},
        {"second entry past the end", Header() + Record("a", 3) + Record("b", 4) + "\x80" + body},
        {"sizes wrapping in 32 bits", Header() + Record("a", 0xFFFFFFFFu) + Record("b", 7) + "\x80" + body},
    };
    for (const Case& c : cases)
    {
        PakInterface pak;
        mFolder.Write("bad.pak", Scrambled(c.mPlain));
        EXPECT_FALSE(pak.AddArchive("bad.pak")) << c.mWhat;
        EXPECT_EQ(pak.mEntryMap.size(), 1u) << c.mWhat; // only the archive itself
        EXPECT_EQ(ReadEntry(pak, "a"), "<none>") << c.mWhat;
    }
    PakInterface pak;
    mFolder.Write("empty.pak", "");
    EXPECT_FALSE(pak.AddArchive("empty.pak"));
    EXPECT_FALSE(pak.AddArchive("missing.pak"));
    EXPECT_TRUE(pak.mEntryMap.empty());
}

TEST_F(PakInterfaceTest, ExactFitIsAccepted)
{
    mFolder.Write("fit.pak", Scrambled(Header() + Record("a", 2) + Record("b", 4) + "\x80" + "abcdef"));
    ASSERT_TRUE(mPak.AddArchive("fit.pak"));
    EXPECT_EQ(ReadEntry(mPak, "a"), "ab");
    EXPECT_EQ(ReadEntry(mPak, "b"), "cdef");
}

TEST_F(PakInterfaceTest, ClosedEntriesLeaveMemoryAndReadTheSameAgain)
{
    std::string big(256 * 1024, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 4096);
    AddArchive({{"small.txt", "small"}, {"big.bin", big}});
    const uint8_t* view = mPak.mArchiveList.back().mData;
    auto aReadAll = [&](const char* theName, size_t theSize) {
        PakHandle* handle = mPak.Open(theName, "rb");
        EXPECT_NE(handle, nullptr);
        std::string read(theSize, '\0');
        EXPECT_EQ(mPak.Read(&read[0], 1, read.size(), handle), static_cast<int>(theSize));
        return handle;
    };

    // While another entry is open only the closed one's pages go.
    PakHandle* small = aReadAll("small.txt", 5);
    PakHandle* whole = aReadAll("big.bin", big.size());
    EXPECT_GE(ResidentMemory::MappingKb(view), 256);
    mPak.Close(small);
    EXPECT_GE(ResidentMemory::MappingKb(view), 200);
    // The last one closed, nothing of the archive stays.
    mPak.Close(whole);
    EXPECT_EQ(ResidentMemory::MappingKb(view), 0);

    EXPECT_EQ(ReadEntry(mPak, "big.bin"), big);
    EXPECT_EQ(ReadEntry(mPak, "small.txt"), "small");
    EXPECT_EQ(ResidentMemory::MappingKb(view), 0);
}

TEST_F(PakInterfaceTest, SeekClampsAndTellReports)
{
    AddArchive({{"ten", "0123456789"}});
    struct Case
    {
        long mOffset;
        int mOrigin;
        int mPos;
    } cases[] = {
        {0, SEEK_END, 10}, {-4, SEEK_END, 6}, {-20, SEEK_SET, 0}, {25, SEEK_SET, 10},
        {3, SEEK_SET, 3},  {2, SEEK_CUR, 5},  {-9, SEEK_CUR, 0},  {5, 7, 0},
    };
    PakHandle* handle = mPak.Open("ten", "rb");
    ASSERT_NE(handle, nullptr);
    for (const Case& c : cases)
    {
        EXPECT_EQ(mPak.Seek(handle, c.mOffset, c.mOrigin), 0);
        EXPECT_EQ(mPak.Tell(handle), c.mPos) << c.mOffset << " from " << c.mOrigin;
    }
    mPak.Close(handle);
}

TEST_F(PakInterfaceTest, ReadCopiesPartialElementsAndStopsAtTheEnd)
{
    AddArchive({{"ten", "0123456789"}});
    PakHandle* handle = mPak.Open("ten", "rb");
    mPak.Seek(handle, 4, SEEK_SET);
    char buffer[40] = {};
    EXPECT_EQ(mPak.Read(buffer, 4, 10, handle), 1);
    EXPECT_STREQ(buffer, "456789");
    EXPECT_EQ(mPak.Tell(handle), 10);
    EXPECT_TRUE(mPak.AtEnd(handle));
    EXPECT_EQ(mPak.Read(buffer, 1, 1, handle), 0);
    mPak.Seek(handle, 0, SEEK_SET);
    EXPECT_EQ(mPak.Read(buffer, 0, 5, handle), 0);
    EXPECT_EQ(mPak.Read(buffer, 5, 0, handle), 0);
    EXPECT_EQ(mPak.Tell(handle), 0);
    // an element count whose byte total overflows an int is cut, not wrapped
    EXPECT_EQ(mPak.Read(buffer, 0x10000, 0x10000, handle), 0);
    EXPECT_EQ(mPak.Tell(handle), 10);
    mPak.Close(handle);
}

TEST_F(PakInterfaceTest, CharacterAndLineReads)
{
    AddArchive({{"crlf", "a\r\n"}, {"six", "abcdef"}, {"lines", "one\r\ntwo"}});
    PakHandle* handle = mPak.Open("crlf", "rb");
    EXPECT_EQ(mPak.ReadChar(handle), 'a');
    EXPECT_EQ(mPak.ReadChar(handle), '\n');
    EXPECT_EQ(mPak.ReadChar(handle), -1);
    mPak.Close(handle);

    handle = mPak.Open("six", "rb");
    EXPECT_EQ(mPak.UnreadChar('x', handle), 'x');
    EXPECT_EQ(mPak.Tell(handle), 0);
    char line[16];
    ASSERT_EQ(mPak.ReadLine(line, 4, handle), line);
    EXPECT_STREQ(line, "abc");
    EXPECT_EQ(mPak.ReadChar(handle), 'd');
    EXPECT_EQ(mPak.UnreadChar('?', handle), '?');
    EXPECT_EQ(mPak.ReadChar(handle), 'd'); // the archive's byte, not the one pushed back
    EXPECT_EQ(mPak.ReadLine(line, 0, handle), nullptr);
    ASSERT_NE(mPak.ReadLine(line, 16, handle), nullptr);
    EXPECT_STREQ(line, "ef");
    std::strcpy(line, "kept");
    EXPECT_EQ(mPak.ReadLine(line, 16, handle), nullptr);
    EXPECT_STREQ(line, "kept");
    mPak.Close(handle);

    handle = mPak.Open("lines", "rb");
    ASSERT_NE(mPak.ReadLine(line, 16, handle), nullptr);
    EXPECT_STREQ(line, "one\n");
    mPak.Close(handle);
}

TEST_F(PakInterfaceTest, SearchListsArchiveEntriesInKeyOrderThenTheDisk)
{
    mFolder.Write("IMAGES/disk.png", "d");
    AddArchive({{"images\\b.png", "bb"}, {"images\\a.png", "a"}, {"images\\c.jpg", "c"}, {"other.png", "o"}});
    WIN32_FIND_DATAA data;
    HANDLE search = mPak.FindFirst("images/*.png", data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::string> names{data.cFileName};
    EXPECT_EQ(data.nFileSizeLow, 1u);
    while (mPak.FindNext(search, data))
        names.push_back(data.cFileName);
    EXPECT_TRUE(mPak.FindEnd(search));
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png", "disk.png"}));

    search = mPak.FindFirst("images\\a.png", data);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE); // no '*': only the disk, which lacks it
}
