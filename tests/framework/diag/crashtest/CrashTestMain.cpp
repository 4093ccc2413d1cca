// Makes the application object and then writes through a null pointer, so
// that the crash handler reports an access violation. An argument sets the
// report server.
#include <cstdio>

#include "framework/app/VeskAppBase.h"
#include "framework/services/HTTPTransfer.h"

int main(int argc, char** argv)
{
    Vesk::VeskAppBase app;
    app.mProductName = "CrashTest";
    if (argc > 1)
        Vesk::gReportServer = argv[1];
    volatile int* nowhere = nullptr;
    *nowhere = 42;
    std::puts("still running");
    return 0;
}
