// inputsoak <seed> <milliseconds>: writes the random input script of that
// seed and length to standard output.
#include <cstdio>
#include <cstdlib>

#include "tools/inputsoak/InputSoak.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: inputsoak <seed> <milliseconds>\n");
        return 2;
    }
    InputSoak soak(std::strtoull(argv[1], nullptr, 10));
    std::fputs(soak.Script(std::atoi(argv[2])).c_str(), stdout);
    return 0;
}
