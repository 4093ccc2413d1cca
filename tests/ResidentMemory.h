// How much of one mapping of this process is resident, from the kernel's
// own account of it (/proc/self/smaps).
#pragma once

#include <cstdio>
#include <cstring>

namespace ResidentMemory
{
// Kilobytes resident of the mapping that starts at theStart; -1 when there
// is none.
inline long MappingKb(const void* theStart)
{
    char prefix[32];
    snprintf(prefix, sizeof prefix, "%lx-", reinterpret_cast<unsigned long>(theStart));
    FILE* smaps = fopen("/proc/self/smaps", "r");
    if (smaps == nullptr)
        return -1;
    char line[512];
    bool inside = false;
    long kb = -1;
    while (fgets(line, sizeof line, smaps) != nullptr)
    {
        if (strncmp(line, prefix, strlen(prefix)) == 0)
            inside = true;
        else if (inside && sscanf(line, "Rss: %ld kB", &kb) == 1)
            break;
    }
    fclose(smaps);
    return kb;
}
}
