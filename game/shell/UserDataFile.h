// A user-data file read through the application's demo-aware file access:
// a recorded demo holds the bytes read, and a played one hands them back.
#pragma once

#include <string>

#include "framework/services/Buffer.h"

// The whole file into theBuffer, but only when theMinSize <= its size <=
// theMaxSize: a file of any other size is never read into memory and counts
// as unreadable (recorded as a failed read).
bool ReadUserDataFile(const std::string& thePath, long theMinSize, long theMaxSize, Vesk::Buffer& theBuffer);
