#include "framework/app/WholeFileWriter.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "framework/services/Common.h"

namespace Vesk
{

namespace
{
// Made with CREATE_NEW, so neither a file of that name nor a link, folder or
// pipe planted there is written through: a taken name is passed over. The
// process id keeps two programs on the same folder apart, the counter two
// threads of one.
HANDLE CreateTemporaryBeside(const std::string& thePath, std::string& theTemporary)
{
    static std::atomic<uint32_t> sCounter{0};
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        uint32_t tag = (GetTickCount() * 40503u) ^ ++sCounter;
        theTemporary = FormatText("%s.%lu-%08x.tmp", thePath.c_str(), (unsigned long)GetCurrentProcessId(), tag);
        HANDLE file = CreateFileA(theTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        if (GetFileAttributesA(theTemporary.c_str()) == INVALID_FILE_ATTRIBUTES)
            return INVALID_HANDLE_VALUE; // nothing there: the folder itself refuses
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool WriteFileWhole(const std::string& thePath, const void* theData, size_t theSize)
{
    std::string temporary;
    HANDLE file = CreateTemporaryBeside(thePath, temporary);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    const char* bytes = (const char*)theData;
    size_t left = theSize;
    while (ok && left > 0)
    {
        DWORD chunk = left > 0x40000000 ? 0x40000000 : (DWORD)left;
        DWORD written = 0;
        ok = WriteFile(file, bytes, chunk, &written, nullptr) && written == chunk;
        bytes += chunk;
        left -= chunk;
    }
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    if (ok)
        ok = MoveFileExA(temporary.c_str(), thePath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileA(temporary.c_str());
    return ok;
}

} // namespace Vesk
