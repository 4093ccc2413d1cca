// The sample program: the application runs until its window is closed and
// prints its counters.
#include <cstdio>

#include "SampleApp.h"

int main()
{
    std::string report;
    {
        SampleApp app;
        app.Init();
        app.Start();
        report = app.Report();
    }
    std::printf("%s\n", report.c_str());
    return 0;
}
