// A scratch environment and an application object for the demo and
// resource tests: private registry and folders, message boxes on stderr, a
// full-screen widget that logs the input it receives, and a writer and
// reader of record streams.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/app/DemoFile.h"
#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

class DemoScratch
{
public:
    DemoScratch()
    {
        std::string pattern =
            std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-demo-XXXXXX";
        mRoot = mkdtemp(&pattern[0]);
    }
    ~DemoScratch()
    {
        nftw(
            mRoot.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string Path(const std::string& theRelative) const { return mRoot + "/" + theRelative; }
    void Write(const std::string& theRelative, const std::string& theBytes) const
    {
        std::ofstream(Path(theRelative), std::ios::binary) << theBytes;
    }
    std::string Read(const std::string& theRelative) const
    {
        std::ifstream in(Path(theRelative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& theRelative) const
    {
        struct stat info;
        return lstat(Path(theRelative).c_str(), &info) == 0;
    }

private:
    std::string mRoot;
};

class DemoEnvironment : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* folder : {"config", "data", "run", "work"})
            mkdir(mScratch.Path(folder).c_str(), 0700);
        setenv("XDG_CONFIG_HOME", mScratch.Path("config").c_str(), 1);
        setenv("XDG_DATA_HOME", mScratch.Path("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", mScratch.Path("run").c_str(), 1);
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        char cwd[4096];
        mOldFolder = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
        ASSERT_EQ(chdir(mScratch.Path("work").c_str()), 0);
    }
    void TearDown() override
    {
        if (chdir(mOldFolder.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << mOldFolder;
    }

    DemoScratch mScratch;
    std::string mOldFolder;
};

// Logs every input call, one short line each.
class LogWidget : public Vesk::Widget
{
public:
    std::vector<std::string> mLog;

    void MouseMove(int theX, int theY) override
    {
        mLog.push_back(Vesk::FormatText("move %d %d", theX, theY));
    }
    void MouseDrag(int theX, int theY) override
    {
        mLog.push_back(Vesk::FormatText("move %d %d", theX, theY));
    }
    void MouseDown(int theX, int theY, int theClickCount) override
    {
        mLog.push_back(Vesk::FormatText("down %d %d %d", theX, theY, theClickCount));
    }
    void MouseUp(int theX, int theY, int theClickCount) override
    {
        mLog.push_back(Vesk::FormatText("up %d %d %d", theX, theY, theClickCount));
    }
    void MouseWheel(int theNotches) override { mLog.push_back(Vesk::FormatText("wheel %d", theNotches)); }
    void KeyDown(int theKey) override { mLog.push_back(Vesk::FormatText("key %d", theKey)); }
    void KeyUp(int theKey) override { mLog.push_back(Vesk::FormatText("keyup %d", theKey)); }
    void KeyChar(char theChar) override { mLog.push_back(Vesk::FormatText("char %c", theChar)); }
};

class DemoApp : public Vesk::VeskAppBase
{
public:
    std::vector<std::string> mErrors;
    LogWidget* mLogWidget;

    DemoApp()
    {
        mProductVersion = "1.0.test";
        mLogWidget = new LogWidget();
        mLogWidget->Resize(0, 0, 640, 480);
        Vesk::Rect screen(0, 0, 640, 480);
        mWidgetManager->Resize(screen, screen);
        mWidgetManager->AddWidget(mLogWidget);
        mWidgetManager->SetFocus(mLogWidget);
    }
    ~DemoApp() override
    {
        mWidgetManager->RemoveWidget(mLogWidget);
        delete mLogWidget;
    }
    void ShowError(const std::string& theText) override { mErrors.push_back(theText); }

    // The stream as written so far, read from its start.
    Vesk::Buffer Stream() const
    {
        Vesk::Buffer copy = *mDemoBuffer;
        copy.RewindRead();
        return copy;
    }
    // Playback of a stream, positioned as after loading a file.
    void PlayStream(const Vesk::Buffer& theStream)
    {
        mPlayingDemo = true;
        *mDemoBuffer = theStream;
        mDemoBuffer->RewindRead();
    }
    // Pump steps without a window: the dispatcher, then one update when the
    // playback gate lets it run; stops at shutdown.
    void PlayUpdates(int theCount)
    {
        for (int i = 0; i < theCount && !mShutdown; ++i)
        {
            ApplyDueDemoRecords();
            RunUpdate();
        }
    }
};

// One decoded record with the update it belongs to.
struct DecodedRecord
{
    int mUpdate;
    Vesk::DemoRecord mRecord;
};

inline std::vector<DecodedRecord> DecodeStream(Vesk::Buffer theStream)
{
    std::vector<DecodedRecord> records;
    int update = 0;
    Vesk::DemoRecord record;
    while (Vesk::ReadDemoHeader(theStream, record))
    {
        update += record.mDelta;
        bool whole = Vesk::ReadDemoPayload(theStream, record);
        records.push_back(DecodedRecord{update, record});
        if (!whole)
            break;
    }
    return records;
}

inline std::vector<std::string> Describe(const std::vector<DecodedRecord>& theRecords)
{
    std::vector<std::string> lines;
    for (const DecodedRecord& decoded : theRecords)
    {
        std::string line = Vesk::DescribeDemoRecord(decoded.mRecord, decoded.mUpdate);
        lines.push_back(line.substr(line.find_first_not_of(' ')));
    }
    return lines;
}
