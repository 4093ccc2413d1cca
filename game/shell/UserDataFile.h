// A user-data file read and written through the application's demo-aware
// file access: a recorded demo holds the bytes read and the saves' outcomes,
// and a played one hands them back.
#pragma once

#include <string>

#include "framework/services/Buffer.h"

// The whole file into theBuffer, but only when theMinSize <= its size <=
// theMaxSize: a file of any other size is never read into memory and counts
// as unreadable (recorded as a failed read).
bool ReadUserDataFile(const std::string& thePath, long theMinSize, long theMaxSize, Vesk::Buffer& theBuffer);

// Replaces the file whole with theSize bytes. When it cannot be saved the
// player is told once, in a message box naming theWhat ("player profiles")
// and the file, and again only after a save of that file has succeeded.
bool WriteUserDataFile(const std::string& thePath, const void* theData, size_t theSize, const char* theWhat);
