// Demo files through the sample program and the dump tool: a recording read
// by an independent reader, damaged streams, hostile paths, saving beside
// other files, a fresh machine, numbered demos from another start folder
// and the window's close by signal.
#include <sys/stat.h>

#include <set>

#include "DemoLayoutReader.h"
#include "DemoRunFixture.h"

namespace
{
class DemoFiles : public DemoRunFixture
{
protected:
    std::vector<uint8_t> Bytes(const std::string& thePath)
    {
        std::string text = Read(thePath);
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    // Records the scripted session into theDemo; its state log in theLog.
    void Record(const std::string& theDemo, int theMilliseconds, const std::string& theLog = "")
    {
        Write(Path("session.txt"), SessionScript(theMilliseconds));
        RunOptions options;
        options.mEnvironment = {"QUOBBLE_INPUT_SCRIPT=" + Path("session.txt")};
        if (!theLog.empty())
            options.mEnvironment.push_back("DEMO_STATE_LOG=" + theLog);
        RunResult run = Run("demo-sample-app", {"-record", "-demofile=" + theDemo}, options);
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    }

    // A recorded session read by the layout reader, with the place of its
    // loading record (the start-up records are those before it).
    struct Recording
    {
        std::vector<uint8_t> mBytes;
        layout::File mFile;
        size_t mLoaded = 0;
    };
    Recording RecordSession(int theMilliseconds)
    {
        Recording recording;
        Record(Path("session.dmo"), theMilliseconds);
        recording.mBytes = Bytes(Path("session.dmo"));
        recording.mFile = layout::Parse(recording.mBytes);
        const std::vector<layout::Record>& records = recording.mFile.mRecords;
        while (recording.mLoaded < records.size() && records[recording.mLoaded].mKind != 9)
            ++recording.mLoaded;
        return recording;
    }

    // Plays theDemo with a close scripted at theCloseAt ms.
    RunResult Play(const std::string& theDemo, int theCloseAt, const std::string& theLog = "")
    {
        Write(Path("close.txt"), std::to_string(theCloseAt) + " close\n");
        RunOptions options;
        options.mDeadlineSeconds = 30;
        options.mEnvironment = {"QUOBBLE_INPUT_SCRIPT=" + Path("close.txt")};
        if (!theLog.empty())
            options.mEnvironment.push_back("DEMO_STATE_LOG=" + theLog);
        return Run("demo-sample-app", {"-play", "-demofile=" + theDemo}, options);
    }

    // Every *.dmo file below theFolder.
    std::set<std::string> DemoFilesBelow(const std::string& theFolder)
    {
        static std::set<std::string>* sFound;
        std::set<std::string> found;
        sFound = &found;
        nftw(
            theFolder.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*)
            {
                std::string name = path;
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dmo") == 0)
                    sFound->insert(name);
                return 0;
            },
            16, FTW_PHYS);
        return found;
    }
};
} // namespace

TEST_F(DemoFiles, ARecordingPassesAnIndependentReadersCheck)
{
    std::string demo = Path("session.dmo");
    Record(demo, 6000);
    layout::File file = layout::Parse(Bytes(demo));
    ASSERT_EQ(file.mError, "");
    EXPECT_TRUE(file.mCleanEnd);
    EXPECT_EQ(file.mVersion, "1.0");
    EXPECT_GE(file.mLength, 599u);
    int buttons = 0, positions = 0, entered = 0;
    for (const layout::Record& record : file.mRecords)
    {
        EXPECT_LE(record.mUpdate, (int)file.mLength);
        if (record.mShort && record.mKind == 0)
        {
            EXPECT_FALSE(record.mX == 0 && record.mY == 0) << "a move of nothing at update " << record.mUpdate;
            ++positions;
        }
        buttons += record.mShort && record.mKind == 1;
        positions += !record.mShort && record.mKind == 0;
        entered += !record.mShort && record.mKind == 7;
    }
    // Clicks come in place after a move: button records only.
    EXPECT_GE(buttons, 4);
    EXPECT_GE(positions, 7);
    EXPECT_GE(entered, 1);
    EXPECT_EQ(file.mRecords.back().mKind, 6) << "the session ends with its close";
}

TEST_F(DemoFiles, DamagedStreamsEndInAProgramThatClosesOnRequest)
{
    Recording recording = RecordSession(3000);
    const layout::File& file = recording.mFile;
    ASSERT_EQ(file.mError, "");
    ASSERT_LT(recording.mLoaded, file.mRecords.size());
    size_t startup = recording.mLoaded;
    std::vector<uint8_t> header(recording.mBytes.begin(), recording.mBytes.begin() + (long)file.mStreamAt);
    size_t startupBits = file.mRecords[startup].mBegin;

    auto gaps = []
    {
        layout::BitWriter out;
        for (int i = 0; i < 400; ++i)
        {
            out.Bits(15, 4);
            out.Bits(0, 1);
            out.Bits(31, 5);
        }
        return out.mBytes;
    };
    auto claim = [&](uint32_t theSize)
    {
        layout::BitWriter out;
        out.Copy(file.mStream, 0, file.mRecords[startup].mEnd);
        out.Bits(3, 4);
        out.Bits(0, 1);
        out.Bits(18, 5);
        out.Bits(theSize, 32);
        out.Bits(0xAB, 8);
        return out.mBytes;
    };
    auto cut = [&](size_t theBytes)
    {
        return std::vector<uint8_t>(file.mStream.begin(), file.mStream.begin() + (long)theBytes);
    };
    const struct
    {
        const char* mName;
        std::vector<uint8_t> mStream;
    } cases[] = {
        {"one byte", {0x00}},
        {"one byte of ones", {0xFF}},
        {"only gap records", gaps()},
        {"cut in the start-up records", cut(startupBits / 8 / 2)},
        {"cut right before the loading record", cut(startupBits / 8)},
        {"a data record claiming 4 GB", claim(0xFFFFFFFFu)},
        {"a data record claiming 2 GB", claim(0x7FFFFFFFu)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::vector<uint8_t> damaged = header;
        damaged.insert(damaged.end(), c.mStream.begin(), c.mStream.end());
        std::string demo = Path("damaged.dmo");
        Write(demo, std::string(damaged.begin(), damaged.end()));
        RunResult run = Play(demo, 2000);
        EXPECT_TRUE(run.mAnswered) << "the window stopped answering\n" << run.mOutput;
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_NE(run.mOutput.find("updates="), std::string::npos) << run.mOutput;
        EXPECT_LT(run.mPeakKilobytes, 256 * 1024) << "peak memory in KB";
    }
}

TEST_F(DemoFiles, APipeOrDeviceIsNoDemo)
{
    std::string pipe = Path("pipe.dmo");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/zero")})
    {
        SCOPED_TRACE(path);
        RunOptions options;
        options.mDeadlineSeconds = 20;
        RunResult play = Run("demo-sample-app", {"-play", "-demofile=" + path}, options);
        EXPECT_TRUE(play.mAnswered);
        EXPECT_NE(play.mOutput.find("Invalid demo file."), std::string::npos) << play.mOutput;
        RunResult dump = Run("demo", {"dump", path}, options);
        EXPECT_TRUE(dump.mAnswered);
        EXPECT_NE(dump.mExitCode, 0);
        EXPECT_NE(dump.mOutput.find("Invalid demo file."), std::string::npos) << dump.mOutput;
    }
}

TEST_F(DemoFiles, AFileOverTheSizeCapIsRefusedByPlayerAndDump)
{
    std::string small = Path("small.dmo");
    Record(small, 500);
    std::string big = Path("big.dmo");
    Write(big, Read(small));
    ASSERT_EQ(truncate(big.c_str(), (off_t)300 << 20), 0); // sparse: no disk used
    RunResult dump = Run("demo", {"dump", big});
    EXPECT_NE(dump.mExitCode, 0);
    EXPECT_NE(dump.mOutput.find("Invalid demo file."), std::string::npos) << dump.mOutput;
    EXPECT_NE(dump.mOutput.find("the most a demo holds"), std::string::npos) << dump.mOutput;
    EXPECT_EQ(dump.mOutput.find("version 2 seed"), std::string::npos) << dump.mOutput;
    RunResult play = Play(big, 1000);
    EXPECT_NE(play.mOutput.find("Invalid demo file."), std::string::npos) << play.mOutput;
    EXPECT_LT(play.mPeakKilobytes, 128 * 1024);
}

TEST_F(DemoFiles, SavingLeavesOtherFilesAndLinksBesideTheDemoAlone)
{
    std::string demo = Path("session.dmo");
    Write(Path("target.txt"), "the link's target");
    const struct
    {
        const char* mName;
        bool mLink;
    } cases[] = {{"a user's file named as the temporary", false}, {"a link there", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::string temporary = demo + ".tmp";
        remove(temporary.c_str());
        if (c.mLink)
            ASSERT_EQ(symlink(Path("target.txt").c_str(), temporary.c_str()), 0);
        else
            Write(temporary, "mine");
        Record(demo, 400);
        EXPECT_EQ(layout::Parse(Bytes(demo)).mError, "");
        EXPECT_EQ(Read(temporary), c.mLink ? "the link's target" : "mine");
        struct stat info;
        ASSERT_EQ(lstat(temporary.c_str(), &info), 0);
        EXPECT_EQ(S_ISLNK(info.st_mode), c.mLink);
        EXPECT_EQ(Read(Path("target.txt")), "the link's target");
        // No temporary file is left behind.
        EXPECT_EQ(DemoFilesBelow(mRoot), std::set<std::string>{demo});
    }
}

TEST_F(DemoFiles, RecordingOnAFreshMachineMakesTheDataFolder)
{
    for (const std::string& option : {std::string(), std::string("-demofile=relative.dmo")})
    {
        SCOPED_TRACE(option);
        Write(Path("close.txt"), "300 close\n");
        RunOptions options;
        options.mEnvironment = {"QUOBBLE_INPUT_SCRIPT=" + Path("close.txt")};
        std::vector<std::string> arguments = {"-record"};
        if (!option.empty())
            arguments.push_back(option);
        RunResult run = Run("demo-sample-app", arguments, options);
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_EQ(run.mOutput.find("was not saved"), std::string::npos) << run.mOutput;
        std::set<std::string> demos = DemoFilesBelow(Path("data"));
        ASSERT_EQ(demos.size(), 1u);
        const std::string& saved = *demos.begin();
        EXPECT_EQ(layout::Parse(Bytes(saved)).mError, "");
        // The folders made for it are this user's alone.
        std::string folder = saved.substr(0, saved.rfind('/'));
        struct stat info;
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
        remove(saved.c_str());
    }
}

TEST_F(DemoFiles, NumberedDemosUseOneFolderWhateverTheStartFolder)
{
    std::string elsewhere = Path("elsewhere");
    mkdir(elsewhere.c_str(), 0700);
    Write(Path("session.txt"), SessionScript(500));
    std::vector<std::string> logs;
    for (int run = 1; run <= 2; ++run)
    {
        RunOptions options;
        options.mFolder = elsewhere;
        logs.push_back(Path("recorded-" + std::to_string(run) + ".log"));
        options.mEnvironment = {"QUOBBLE_INPUT_SCRIPT=" + Path("session.txt"), "DEMO_STATE_LOG=" + logs.back()};
        ASSERT_EQ(Run("demo-sample-app", {"-recnum"}, options).mExitCode, 0);
    }
    std::set<std::string> demos = DemoFilesBelow(mRoot);
    ASSERT_EQ(demos.size(), 2u) << "the second recording took the first one's number";
    std::string first = *demos.begin(), second = *demos.rbegin();
    EXPECT_EQ(first.substr(0, first.rfind('/')), second.substr(0, second.rfind('/')));
    EXPECT_NE(first.rfind("kelvex1.dmo"), std::string::npos) << first;
    EXPECT_NE(second.rfind("kelvex2.dmo"), std::string::npos) << second;
    EXPECT_TRUE(DemoFilesBelow(elsewhere).empty());

    // The newest plays with -playnum=1, the one before with 2.
    for (int n = 1; n <= 2; ++n)
    {
        RunOptions options;
        options.mFolder = elsewhere;
        options.mEnvironment = {"DEMO_STATE_LOG=" + Path("played.log")};
        RunResult played = Run("demo-sample-app", {"-playnum=" + std::to_string(n)}, options);
        EXPECT_EQ(played.mExitCode, 0) << played.mOutput;
        EXPECT_EQ(Read(Path("played.log")), Read(logs[2 - n])) << n;
    }
}

TEST_F(DemoFiles, ASignalClosesTheWindowAndTheRecordingIsSaved)
{
    for (int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signal);
        std::string demo = Path("signalled.dmo");
        std::string log = Path("recorded.log");
        remove(demo.c_str());
        remove(log.c_str());
        RunOptions options;
        options.mVirtualClock = false;
        options.mDeadlineSeconds = 20;
        options.mEnvironment = {"DEMO_STATE_LOG=" + log};
        options.mWhileRunning = [&](pid_t theChild)
        {
            ASSERT_TRUE(WaitForLines(log, 30));
            kill(theChild, signal);
        };
        // A job started in the background of a script has SIGINT ignored.
        struct sigaction ignore = {}, before = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &before);
        RunResult run = Run("demo-sample-app", {"-record", "-demofile=" + demo}, options);
        sigaction(SIGINT, &before, nullptr);
        EXPECT_TRUE(run.mAnswered) << "the signal was ignored";
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        layout::File file = layout::Parse(Bytes(demo));
        ASSERT_EQ(file.mError, "");
        EXPECT_EQ(file.mRecords.back().mKind, 6) << "the close is recorded";
        // The played run ends by itself at the recorded close.
        RunOptions play;
        play.mEnvironment = {"DEMO_STATE_LOG=" + Path("played.log")};
        EXPECT_EQ(Run("demo-sample-app", {"-play", "-demofile=" + demo}, play).mExitCode, 0);
        EXPECT_EQ(Read(Path("played.log")), Read(log));
    }
}

TEST_F(DemoFiles, ReplayedMovesStayInsideThePositionRange)
{
    Recording recording = RecordSession(300);
    const layout::File& file = recording.mFile;
    const std::vector<uint8_t>& bytes = recording.mBytes;
    ASSERT_EQ(file.mError, "");
    size_t loaded = recording.mLoaded;
    ASSERT_LT(loaded, file.mRecords.size());

    // Short moves past either end of 0..4095, one an update, against the
    // positions they must stop at.
    auto stream = [&](const std::function<void(layout::BitWriter&)>& theMoves)
    {
        layout::BitWriter out;
        out.Copy(file.mStream, 0, file.mRecords[loaded].mEnd);
        theMoves(out);
        out.Bits(1, 4);
        out.Bits(0, 1);
        out.Bits(6, 5); // close
        std::vector<uint8_t> demo(bytes.begin(), bytes.begin() + (long)file.mStreamAt);
        demo.insert(demo.end(), out.mBytes.begin(), out.mBytes.end());
        return std::string(demo.begin(), demo.end());
    };
    auto move = [](layout::BitWriter& theOut, int theDelta)
    {
        theOut.Bits(1, 4);
        theOut.Bits(1, 1);
        theOut.Bits(0, 1);
        theOut.Bits((uint32_t)theDelta, 6);
        theOut.Bits((uint32_t)theDelta, 6);
    };
    auto at = [](layout::BitWriter& theOut, int thePosition)
    {
        theOut.Bits(1, 4);
        theOut.Bits(0, 1);
        theOut.Bits(0, 5);
        theOut.Bits((uint32_t)thePosition, 12);
        theOut.Bits((uint32_t)thePosition, 12);
    };
    Write(Path("beyond.dmo"), stream(
                                  [&](layout::BitWriter& theOut)
                                  {
                                      for (int i = 0; i < 5; ++i)
                                          move(theOut, -31);
                                      for (int i = 0; i < 140; ++i)
                                          move(theOut, 31);
                                  }));
    Write(Path("stopped.dmo"), stream(
                                   [&](layout::BitWriter& theOut)
                                   {
                                       for (int i = 0; i < 5; ++i)
                                           at(theOut, 0);
                                       for (int i = 0; i < 132; ++i)
                                           move(theOut, 31);
                                       move(theOut, 3);
                                       for (int i = 0; i < 7; ++i)
                                           at(theOut, 4095);
                                   }));
    RunResult beyond = Play(Path("beyond.dmo"), 60000, Path("beyond.log"));
    RunResult stopped = Play(Path("stopped.dmo"), 60000, Path("stopped.log"));
    ASSERT_EQ(beyond.mExitCode, 0) << beyond.mOutput;
    ASSERT_EQ(stopped.mExitCode, 0) << stopped.mOutput;
    EXPECT_GT(Read(Path("stopped.log")).size(), 1000u);
    EXPECT_EQ(Read(Path("beyond.log")), Read(Path("stopped.log")));
}
