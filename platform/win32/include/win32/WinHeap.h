// The process heap, as far as the code compacts it.
// Covers: GetProcessHeap (the one heap of the C runtime's allocator),
// HeapCompact (gives the heap's free pages back to the system; returns the
// free bytes the heap still keeps, not its largest free block).
// Leaves out: other heaps, HeapAlloc and the rest of the heap calls.
#pragma once

#include "win32/WinTypes.h"

HANDLE GetProcessHeap();
SIZE_T HeapCompact(HANDLE heap, DWORD flags);
