// The product version from the program file's version block, and the
// load-progress query.
#include "framework/app/AppModules.h"
#include "framework/app/VeskAppBase.h"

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
            return std::string((const char*)text);
    }
    return std::string();
}

double VeskAppBase::GetLoadProgress()
{
    // Nothing counts the loading tasks, so progress jumps from 0 to 1.
    return mLoadingDone ? 1.0 : 0.0;
}

} // namespace Vesk
