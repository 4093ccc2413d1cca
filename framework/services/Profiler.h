// The profiler of named sections (the F2 debug key starts and stops it) and
// the debugger trace. Sections are recorded as enter and leave stamps and
// folded into a table ordered by name without regard to case.
#pragma once

#include <string>

namespace Vesk
{
bool ProfilerIsRunning();
void ProfilerStart();
void ProfilerStop();
std::string ProfilerReport();
// Recording calls for a section; nothing is recorded while stopped.
void ProfilerEnterSection(const char* theName);
void ProfilerLeaveSection(const char* theName);

// Formats like printf and sends the text to the debugger output.
void TraceOut(const char* theFormat, ...) __attribute__((format(printf, 1, 2)));
}
