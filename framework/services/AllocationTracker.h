// The allocation tracker and its leak report "mem_leaks.txt", written at exit
// when asked for. Tracking starts during static initialisation.
#pragma once

#include <cstddef>

namespace Vesk
{
void StartAllocationTracking();
void TrackAllocation(const void* theAddress, int theSize, const char* theFile, int theLine);
void ForgetAllocation(const void* theAddress);
// The exit routine writes the report only once this is set.
void SetLeakReportWanted(bool theWanted);
// Writes the report into the working folder and the debugger output now.
void WriteLeakReport();
}
