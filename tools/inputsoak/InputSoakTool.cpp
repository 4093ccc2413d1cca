// inputsoak <seed> <milliseconds> [alt-enter]: writes the random input script
// of that seed and length to standard output, with Alt+Enter when asked.
#include <cstdio>
#include <cstdlib>

#include "tools/inputsoak/InputSoak.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: inputsoak <seed> <milliseconds> [alt-enter]\n");
        return 2;
    }
    InputSoak soak(std::strtoull(argv[1], nullptr, 10), argc == 4);
    std::fputs(soak.Script(std::atoi(argv[2])).c_str(), stdout);
    return 0;
}
