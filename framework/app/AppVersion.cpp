// The product version from a file's version block, and the block of the
// program itself: its product version is set when the program is built.
#include "framework/app/AppModules.h"
#include "framework/app/VeskAppBase.h"

#ifndef QUOBBLE_PRODUCT_VERSION
#define QUOBBLE_PRODUCT_VERSION "1.0"
#endif

QUOBBLE_VERSION_BLOCK(QUOBBLE_PRODUCT_VERSION);

namespace Vesk
{

namespace
{
typedef DWORD(WINAPI* VersionInfoSizeProc)(LPCSTR, LPDWORD);
typedef BOOL(WINAPI* VersionInfoProc)(LPCSTR, DWORD, DWORD, LPVOID);
typedef BOOL(WINAPI* VersionQueryProc)(LPCVOID, LPCSTR, LPVOID*, UINT*);
} // namespace

std::string VeskAppBase::ReadProductVersion(const std::string& thePath)
{
    HMODULE module = gAppModules.mVersion;
    if (!module)
        return std::string();
    auto sizeOf = (VersionInfoSizeProc)(void (*)())GetProcAddress(module, "GetFileVersionInfoSizeA");
    auto read = (VersionInfoProc)(void (*)())GetProcAddress(module, "GetFileVersionInfoA");
    auto query = (VersionQueryProc)(void (*)())GetProcAddress(module, "VerQueryValueA");
    if (!sizeOf || !read || !query)
        return std::string();
    DWORD handle = 0;
    DWORD size = sizeOf(thePath.c_str(), &handle);
    if (size == 0)
        return std::string();
    std::string block(size, '\0');
    if (!read(thePath.c_str(), 0, size, &block[0]))
        return std::string();
    for (const char* entry :
         {"\\StringFileInfo\\040904B0\\ProductVersion", "\\StringFileInfo\\040904E4\\ProductVersion"})
    {
        LPVOID text = nullptr;
        UINT length = 0;
        if (query(block.data(), entry, &text, &length) && text)
        {
            // the text ends at its terminator, and never past the block
            const char* begin = static_cast<const char*>(text);
            const char* end = block.data() + block.size();
            if (begin < block.data() || begin >= end)
                return std::string();
            const char* stop = begin;
            while (stop < end && *stop)
                ++stop;
            return std::string(begin, stop);
        }
    }
    return std::string();
}

} // namespace Vesk
