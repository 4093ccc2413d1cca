#include <gtest/gtest.h>

#include <windows.h>

#include "LoopbackServer.h"
#include "ScratchFolder.h"
#include "framework/app/VeskAppBase.h"
#include "framework/app/InternetManager.h"

using namespace Vesk;

namespace
{
struct AdListFixture : public testing::Test
{
    ScratchFolder mFolder;
    VeskAppBase mApp;
};

AdEntry Parse(const std::string& theLine)
{
    InternetManager manager;
    manager.ParseEntryLine(theLine, false);
    AdEntry entry;
    if (!manager.mEntries.empty())
        entry = manager.mEntries.front();
    manager.mEntries.clear();
    return entry;
}

std::string MoreLine(const std::string& theFile, const std::string& theKey, bool selected, bool fromServer = false)
{
    (void)fromServer;
    return "more text " + theKey + " | " + theFile + " | 0 " + (selected ? "1" : "0");
}
} // namespace

TEST_F(AdListFixture, LinesParse)
{
    struct
    {
        const char* mLine;
        bool mTaken;
        int mKind;
        int mWidth;
        int mHeight;
        size_t mFiles;
        bool mUnseen;
        bool mSelected;
    } cases[] = {
        {"600 400 | a.htm | 0 0", true, AD_ENTRY_POPUP, 600, 400, 1, false, false},
        {"POPUP 600 400 | a.htm", true, AD_ENTRY_POPUP, 600, 400, 1, true, false},
        {"popup 400 300 | page.htm picture.gif | 1 1 ", true, AD_ENTRY_POPUP, 400, 300, 2, true, true},
        {"popup 10 20 |", true, AD_ENTRY_POPUP, 10, 20, 0, false, false},
        {"   more t k | m.htm", true, AD_ENTRY_MORE, 0, 0, 1, true, false},
        {"banner 1 2 | x", false, 0, 0, 0, 0, false, false},
        {"popup", false, 0, 0, 0, 0, false, false},
        {"", false, 0, 0, 0, 0, false, false},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mLine);
        InternetManager manager;
        manager.ParseEntryLine(each.mLine, false);
        ASSERT_EQ(manager.mEntries.size(), each.mTaken ? 1u : 0u);
        if (!each.mTaken)
            continue;
        const AdEntry& entry = manager.mEntries.front();
        EXPECT_EQ(entry.mKind, each.mKind);
        EXPECT_EQ(entry.mWidth, each.mWidth);
        EXPECT_EQ(entry.mHeight, each.mHeight);
        EXPECT_EQ(entry.mFiles.size(), each.mFiles);
        EXPECT_EQ(entry.mUnseen, each.mUnseen);
        EXPECT_EQ(entry.mSelected, each.mSelected);
        manager.mEntries.clear();
    }
    AdEntry more = Parse("more first second | m.htm m.gif | 1 0");
    EXPECT_EQ(more.mMoreText, "first");
    EXPECT_EQ(more.mMoreKey, "second");
}

TEST_F(AdListFixture, ListReadsAndWritesBack)
{
    // Both flags on every line, nothing selected: the same lines come back,
    // each with its trailing blank; a line without flags gains "1 0 ".
    ScratchFolder::Write("adlist.txt", "popup 400 300 | page.htm picture.gif | 1 0 \r\n"
                                       "more Games key1 | m1.htm | 0 0 \n"
                                       "600 200 | p2.htm\r\n"
                                       "junk line here\r\n");
    {
        InternetManager manager;
        ASSERT_TRUE(manager.LoadLocalList());
        EXPECT_EQ(manager.mEntries.size(), 3u);
    }
    EXPECT_EQ(ScratchFolder::Read("adlist.txt"), "popup 400 300 | page.htm picture.gif | 1 0 \r\n"
                                                 "more Games key1 | m1.htm | 0 0 \r\n"
                                                 "popup 600 200 | p2.htm | 1 0 \r\n");
}

TEST_F(AdListFixture, NoListLeavesNothingToWrite)
{
    {
        InternetManager manager;
        EXPECT_FALSE(manager.LoadLocalList());
    }
    EXPECT_FALSE(ScratchFolder::Exists("adlist.txt"));
}

TEST_F(AdListFixture, SelectMoreEntriesKeepsCountedEntriesAndReadmitsNewKeysFirst)
{
    for (int i = 1; i <= 8; ++i)
        ScratchFolder::Write("m" + std::to_string(i) + ".htm", "x");

    // Six ready, unselected entries all stay and are counted.
    InternetManager six;
    for (int i = 1; i <= 6; ++i)
        six.ParseEntryLine(MoreLine("m" + std::to_string(i) + ".htm", "k" + std::to_string(i), false), false);
    six.SelectMoreEntries();
    EXPECT_EQ(six.mEntries.size(), 6u);
    six.mEntries.clear();

    // Two counted entries (keys A, B); selected candidates re-enter while
    // fewer than four are counted, a new key before a known one.
    InternetManager mixed;
    mixed.ParseEntryLine(MoreLine("m1.htm", "A", false), false);
    mixed.ParseEntryLine(MoreLine("m2.htm", "B", false), false);
    mixed.ParseEntryLine(MoreLine("m3.htm", "a", true), false); // same key as A, ignoring case
    mixed.ParseEntryLine(MoreLine("m4.htm", "C", true), false);
    mixed.ParseEntryLine(MoreLine("m5.htm", "D", true), false);
    mixed.SelectMoreEntries();
    std::vector<std::string> files;
    for (const AdEntry& entry : mixed.mEntries)
        files.push_back(entry.mFiles.front() + (entry.mSelected ? "*" : ""));
    EXPECT_EQ(files, (std::vector<std::string>{"m1.htm", "m2.htm", "m4.htm*", "m5.htm*"}));
    mixed.mEntries.clear();
}

TEST_F(AdListFixture, SelectedPopupLeavesTheList)
{
    ScratchFolder::Write("p.htm", "x");
    InternetManager manager;
    manager.ParseEntryLine("popup 1 1 | p.htm | 1 1", false);
    manager.ParseEntryLine("popup 1 1 | q.htm | 1 0", false);
    manager.SelectMoreEntries();
    ASSERT_EQ(manager.mEntries.size(), 1u);
    EXPECT_EQ(manager.mEntries.front().mFiles.front(), "q.htm");
    manager.mEntries.clear();
}

TEST_F(AdListFixture, PopupShowsUnseenFirstThenAtRandom)
{
    setenv("QUOBBLE_BROWSER", "log", 1);
    ScratchFolder::Write("a.htm", "a");
    ScratchFolder::Write("b.htm", "b");
    InternetManager manager;
    manager.ParseEntryLine("popup 100 100 | a.htm | 0 0", false);
    manager.ParseEntryLine("popup 100 100 | b.htm | 1 0", false);
    manager.ParseEntryLine("popup 100 100 | missing.htm | 1 0", false);
    EXPECT_TRUE(manager.HasPopupReady());
    manager.ShowPopup();
    EXPECT_TRUE(manager.mEntries.back().mUnseen); // the missing page is never shown
    EXPECT_FALSE(manager.HasPopupReady());
    // Both ready pop-ups seen: one of them at random, both stay seen.
    manager.ShowPopup();
    for (const AdEntry& entry : manager.mEntries)
    {
        if (entry.mFiles.front() != "missing.htm")
        {
            EXPECT_FALSE(entry.mUnseen);
        }
    }
    manager.mEntries.clear();
    unsetenv("QUOBBLE_BROWSER");
}

TEST_F(AdListFixture, SafeDownloadPaths)
{
    struct
    {
        const char* mPath;
        bool mSafe;
    } cases[] = {
        {"a.htm", true},           {"ads/pic/b.gif", true}, {"../x.htm", false}, {"ads/../../x", false},
        {"/etc/passwd", false},    {"\\x.htm", false},      {"c:x.htm", false},  {"http://h/x", false},
        {"ads\\..\\x.htm", false}, {"", false},             {"ads//x", false},   {"ads/", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(InternetManager::IsSafeAdPath(each.mPath), each.mSafe) << each.mPath;
}

TEST_F(AdListFixture, DownloadedListFetchesItsFilesIntoTheFolder)
{
    LoopbackServer server;
    server.Queue({"HTTP/1.0 200 OK\r\n\r\n1\r\nHello there\r\npopup 10 10 | ads/page.htm ../evil.htm\r\n", 0, true});
    server.Queue({"HTTP/1.0 200 OK\r\n\r\n<html>page</html>", 0, true});

    InternetManager manager;
    manager.mListTransfer.FetchUrl(server.Url("/lists/adlist.txt"));
    std::string message;
    for (int i = 0; i < 1000 && message.empty(); ++i, Sleep(5))
        message = manager.MessageText();
    EXPECT_EQ(message, "Hello there");
    ASSERT_TRUE(manager.mDownloadsActive);
    auto idle = [&manager] {
        for (HTTPTransfer& transfer : manager.mFileTransfers)
            if (transfer.ResultCode() != TRANSFER_IDLE)
                return false;
        return manager.mFileQueue.empty();
    };
    manager.PumpDownloads();
    for (int i = 0; i < 2000 && !idle(); ++i, Sleep(5))
        manager.PumpDownloads();
    EXPECT_EQ(ScratchFolder::Read("ads/page.htm"), "<html>page</html>");
    EXPECT_FALSE(ScratchFolder::Exists("../evil.htm"));
    ASSERT_GE(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].substr(0, 30), "GET /lists/ads/page.htm HTTP/1");
    manager.mEntries.clear();
}
