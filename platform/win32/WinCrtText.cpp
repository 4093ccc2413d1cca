// Covers: _stricmp, _strnicmp. Leaves out: locales.
#include <windows.h>

namespace
{
int Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}
}

int _stricmp(const char* a, const char* b)
{
    return _strnicmp(a, b, static_cast<size_t>(-1));
}

int _strnicmp(const char* a, const char* b, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        int x = Fold(static_cast<unsigned char>(a[i]));
        int y = Fold(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x - y;
        if (x == 0)
            return 0;
    }
    return 0;
}
