// Placeholder so the library has a translation unit until its areas land.
#include <windows.h>
