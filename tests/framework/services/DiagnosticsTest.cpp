#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "framework/services/AllocationTracker.h"
#include "framework/services/HiResTimer.h"
#include "framework/services/Profiler.h"

using namespace Vesk;

TEST(HiResTimer, StoppedTimerKeepsItsDuration)
{
    Win32Host::SetVirtualClock(true);
    HiResTimer timer;
    EXPECT_EQ(timer.ElapsedMs(), 0.0);
    timer.Start();
    Sleep(25);
    EXPECT_DOUBLE_EQ(timer.ElapsedMs(), 25.0);
    Sleep(5);
    timer.Stop();
    Sleep(100);
    EXPECT_DOUBLE_EQ(timer.ElapsedMs(), 30.0);
    timer.Stop(); // stopping again changes nothing
    EXPECT_DOUBLE_EQ(timer.ElapsedMs(), 30.0);
    // the busy wait of the rate measurement gives up under a clock that
    // does not move, instead of spinning for ever
    EXPECT_EQ(MeasureCpuTicksPerSecond(), 0);
    Win32Host::SetVirtualClock(false);
    EXPECT_GT(CpuTicksPerSecond(), 0);
}

TEST(Profiler, EmptyRunReportsOneLine)
{
    ProfilerStart();
    EXPECT_TRUE(ProfilerIsRunning());
    ProfilerStop();
    EXPECT_FALSE(ProfilerIsRunning());
    EXPECT_TRUE(std::regex_match(ProfilerReport(), std::regex("Total Time: [0-9]+\\.[0-9]{2}\n")))
        << ProfilerReport();
}

TEST(Profiler, NestedSectionsCountEveryCallAndTimeTheOutermost)
{
    ProfilerEnterSection("ignored while stopped");
    ProfilerStart();
    ProfilerEnterSection("Draw");
    ProfilerEnterSection("draw"); // the same section: names ignore case
    ProfilerLeaveSection("DRAW");
    ProfilerLeaveSection("Draw");
    ProfilerEnterSection("Update");
    ProfilerLeaveSection("Update");
    ProfilerLeaveSection("never entered");
    ProfilerStop();
    std::string report = ProfilerReport();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(report, match,
                                  std::regex("\nDraw \\(2 calls, %[0-9.]+ time\\): ([0-9.]+) \\(([0-9.]+) avg, "
                                             "([0-9.]+) longest\\)\nUpdate \\(1 calls, ")))
        << report;
    // one span only: the longest equals the total
    EXPECT_EQ(match[1], match[3]);
    EXPECT_EQ(report.find("ignored"), std::string::npos);
    EXPECT_EQ(report.find("never"), std::string::npos);
}

TEST(AllocationTracker, LeakReport)
{
    char folder[] = "/tmp/quobble-leaks-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    int a, b, c;
    TrackAllocation(&a, 1, "one.cpp", 10);
    TrackAllocation(&b, 2048, "two.cpp", 20);
    TrackAllocation(&c, 5, "gone.cpp", 30);
    ForgetAllocation(&c);
    WriteLeakReport();
    ForgetAllocation(&a);
    ForgetAllocation(&b);
    std::ifstream in("mem_leaks.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(chdir(old), 0);
    EXPECT_TRUE(std::regex_search(text, std::regex("^Memory Leak Report for .+\n\n"))) << text;
    EXPECT_NE(text.find("one.cpp(10) : Leak 1 byte\n"), std::string::npos) << text;
    EXPECT_NE(text.find("two.cpp(20) : Leak 2048 bytes\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("gone.cpp"), std::string::npos);
    EXPECT_NE(text.find("\n" + std::string(59, '-') + "\nTotal Unfreed: 2049 bytes (2KB)\n\n"), std::string::npos)
        << text;
    std::string cleanup = std::string("rm -rf ") + folder;
    ASSERT_EQ(system(cleanup.c_str()), 0);
}
