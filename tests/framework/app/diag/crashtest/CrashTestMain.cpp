// Makes the application object and then writes through a null pointer, so
// that the crash handler reports an access violation. An argument sets the
// report server.
#include <cstdio>

#include "framework/app/HTTPTransfer.h"
#include "framework/app/VeskAppBase.h"

// Left uninstrumented so that the sanitizers of a checked build do not catch
// the write first; the pointer is read through a volatile so that the
// compiler cannot see it is null.
__attribute__((no_sanitize("address", "undefined"), noinline)) static void WriteNowhere()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 42;
}

int main(int argc, char** argv)
{
    Vesk::VeskAppBase app;
    app.mProductName = "CrashTest";
    if (argc > 1)
        Vesk::gReportServer = argv[1];
    WriteNowhere();
    std::puts("still running");
    return 0;
}
