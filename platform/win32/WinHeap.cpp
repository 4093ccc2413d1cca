#include "win32/WinHeap.h"

#include <malloc.h>

namespace
{
// Any non-null value: there is one heap.
char gProcessHeap;
}

HANDLE GetProcessHeap()
{
    return &gProcessHeap;
}

SIZE_T HeapCompact(HANDLE heap, DWORD)
{
    if (heap != &gProcessHeap)
        return 0;
    malloc_trim(0);
    return mallinfo2().fordblks;
}
