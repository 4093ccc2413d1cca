// The C runtime's file calls, with the path translated as every stand-in
// call does (win32/HostPath.h). Framework code opens, removes and renames
// files only through these, never through fopen/remove/rename directly:
//   win_fopen(path, mode)    fopen; the Windows-only "t" mode letter is dropped
//   _wfopen(path, mode)      the same with UTF-16 path and mode
//   win_remove(path)         remove (a file, or an empty folder)
//   win_rename(from, to)     rename; like the Windows runtime it refuses to
//                            replace an existing target
//   _mkdir, _wmkdir, _rmdir, _unlink, _chdir, _access   as in the runtime
//   _getcwd(buffer, size)    the working folder as a host path
//   _time64(out)             seconds since 1970
// Covers: the calls above. Leaves out: _stat, _findfirst and the
// wide forms not named.
#pragma once

#include <cstdint>
#include <cstdio>

#include "win32/WinTypes.h"

FILE* win_fopen(const char* path, const char* mode);
FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
int win_remove(const char* path);
int win_rename(const char* from, const char* to);
int _mkdir(const char* path);
int _wmkdir(const WCHAR* path);
int _rmdir(const char* path);
int _unlink(const char* path);
int _chdir(const char* path);
int _access(const char* path, int mode);
char* _getcwd(char* buffer, int size);

typedef int64_t __time64_t;
__time64_t _time64(__time64_t* out);
