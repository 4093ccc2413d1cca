#include "framework/services/Profiler.h"

#include <windows.h>

#include <cstdarg>
#include <map>
#include <vector>

#include "framework/services/Common.h"
#include "framework/services/HiResTimer.h"

namespace Vesk
{
namespace
{
struct PendingRecord
{
    std::string mName;
    uint64_t mStamp;
    bool mEnter;
};

struct Section
{
    int mCalls = 0;
    int mDepth = 0;
    uint64_t mStart = 0;
    uint64_t mTotalTicks = 0;
    double mTotalMs = 0.0;
    double mLongest = 0.0; // ticks while running, milliseconds once stopped
};

struct NoCaseLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return _stricmp(a.c_str(), b.c_str()) < 0;
    }
};

struct ProfilerState
{
    bool mRunning = false;
    uint64_t mStart = 0;
    uint64_t mOverhead = 0;
    std::vector<PendingRecord> mPending;
    std::map<std::string, Section, NoCaseLess> mSections;
    double mTotalMs = 0.0;
};

ProfilerState gProfiler;

void ApplyPending()
{
    uint64_t began = ReadTimeStamp();
    for (const PendingRecord& record : gProfiler.mPending)
    {
        if (record.mEnter)
        {
            Section& section = gProfiler.mSections[record.mName];
            ++section.mCalls;
            if (section.mDepth++ == 0)
                section.mStart = record.mStamp;
        }
        else
        {
            auto found = gProfiler.mSections.find(record.mName);
            if (found == gProfiler.mSections.end() || found->second.mDepth == 0)
                continue;
            Section& section = found->second;
            if (--section.mDepth == 0)
            {
                uint64_t span = record.mStamp - section.mStart;
                section.mTotalTicks += span;
                if (static_cast<double>(span) > section.mLongest)
                    section.mLongest = static_cast<double>(span);
            }
        }
    }
    gProfiler.mPending.clear();
    gProfiler.mOverhead += ReadTimeStamp() - began;
}

void Record(const char* theName, bool theEnter)
{
    if (gProfiler.mRunning && theName != nullptr)
        gProfiler.mPending.push_back({theName, ReadTimeStamp(), theEnter});
}
}

bool ProfilerIsRunning()
{
    return gProfiler.mRunning;
}

void ProfilerStart()
{
    gProfiler.mSections.clear();
    gProfiler.mPending.clear();
    gProfiler.mOverhead = 0;
    gProfiler.mRunning = true;
    gProfiler.mStart = ReadTimeStamp();
}

void ProfilerStop()
{
    uint64_t end = ReadTimeStamp();
    ApplyPending();
    gProfiler.mRunning = false;
    double rate = static_cast<double>(CpuTicksPerSecond());
    // the overhead can only shrink the span, never take it below zero
    uint64_t span = end - gProfiler.mStart;
    span = gProfiler.mOverhead < span ? span - gProfiler.mOverhead : 0;
    gProfiler.mTotalMs = static_cast<double>(span) * 1000.0 / rate;
    for (auto& entry : gProfiler.mSections)
    {
        entry.second.mTotalMs = static_cast<double>(entry.second.mTotalTicks) * 1000.0 / rate;
        entry.second.mLongest = entry.second.mLongest * 1000.0 / rate;
    }
}

std::string ProfilerReport()
{
    std::string report = FormatText("Total Time: %.2f\n", gProfiler.mTotalMs);
    for (const auto& entry : gProfiler.mSections)
    {
        const Section& section = entry.second;
        double share = gProfiler.mTotalMs > 0.0 ? section.mTotalMs * 100.0 / gProfiler.mTotalMs : 0.0;
        double average = section.mCalls > 0 ? section.mTotalMs / section.mCalls : 0.0;
        report += FormatText("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", entry.first.c_str(),
                             section.mCalls, share, section.mTotalMs, average, section.mLongest);
    }
    return report;
}

void ProfilerEnterSection(const char* theName)
{
    Record(theName, true);
}

void ProfilerLeaveSection(const char* theName)
{
    Record(theName, false);
}

void TraceOut(const char* theFormat, ...)
{
    va_list arguments;
    va_start(arguments, theFormat);
    std::string text = FormatTextV(theFormat, arguments);
    va_end(arguments);
    OutputDebugStringA(text.c_str());
}
}
