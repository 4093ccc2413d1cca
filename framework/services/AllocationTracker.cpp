#include "framework/services/AllocationTracker.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "framework/services/Common.h"
#include "framework/services/CriticalLock.h"

namespace Vesk
{
namespace
{
struct Allocation
{
    int mSize;
    std::string mFile;
    int mLine;
};

struct Tracker
{
    bool mTracking = false;
    bool mReportWanted = false;
    CriticalLock* mLock = nullptr;
    std::map<const void*, Allocation>* mAllocations = nullptr;
};

Tracker gTracker;

void EndTracking()
{
    if (gTracker.mReportWanted)
        WriteLeakReport();
    gTracker.mTracking = false;
    delete gTracker.mLock;
    gTracker.mLock = nullptr;
    delete gTracker.mAllocations;
    gTracker.mAllocations = nullptr;
}

struct StartAtInitialisation
{
    StartAtInitialisation() { StartAllocationTracking(); }
} gStartAtInitialisation;

// Both to the file and to the debugger.
void Emit(FILE* theFile, const std::string& theText)
{
    std::fputs(theText.c_str(), theFile);
    OutputDebugStringA(theText.c_str());
}
}

void StartAllocationTracking()
{
    if (gTracker.mTracking)
        return;
    gTracker.mAllocations = new std::map<const void*, Allocation>;
    gTracker.mLock = new CriticalLock;
    gTracker.mTracking = true;
    std::atexit(EndTracking);
}

void TrackAllocation(const void* theAddress, int theSize, const char* theFile, int theLine)
{
    if (!gTracker.mTracking)
        return;
    CriticalLockGuard guard(*gTracker.mLock);
    (*gTracker.mAllocations)[theAddress] = {theSize, theFile != nullptr ? theFile : "", theLine};
}

void ForgetAllocation(const void* theAddress)
{
    if (!gTracker.mTracking)
        return;
    CriticalLockGuard guard(*gTracker.mLock);
    gTracker.mAllocations->erase(theAddress);
}

void SetLeakReportWanted(bool theWanted)
{
    gTracker.mReportWanted = theWanted;
}

void WriteLeakReport()
{
    if (!gTracker.mTracking)
        return;
    CriticalLockGuard guard(*gTracker.mLock);
    // written beside the report and renamed over it, so an old report is
    // never left half overwritten
    const char* kReport = "mem_leaks.txt";
    const char* kTemporary = "mem_leaks.txt.tmp";
    FILE* file = win_fopen(kTemporary, "wt");
    if (file == nullptr)
        return;
    std::time_t now = std::time(nullptr);
    std::string heading = FormatText("Memory Leak Report for %s\n", std::asctime(std::localtime(&now)));
    std::fputs(heading.c_str(), file);
    OutputDebugStringA("\n");
    OutputDebugStringA(heading.c_str());
    long long total = 0;
    for (const auto& entry : *gTracker.mAllocations)
    {
        const Allocation& allocation = entry.second;
        Emit(file, FormatText("%s(%d) : Leak %d byte%s\n", allocation.mFile.c_str(), allocation.mLine,
                              allocation.mSize, allocation.mSize > 1 ? "s" : ""));
        total += allocation.mSize;
    }
    Emit(file, "-----------------------------------------------------------\n");
    Emit(file, FormatText("Total Unfreed: %lld bytes (%lldKB)\n\n", total, total / 1024));
    bool written = std::fclose(file) == 0;
    if (!written || !MoveFileExA(kTemporary, kReport, MOVEFILE_REPLACE_EXISTING))
        DeleteFileA(kTemporary);
}
}
