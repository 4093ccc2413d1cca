// Covers: GetVersionExA; the version blocks of files and the built-in
// module "version.dll" with GetFileVersionInfoSizeA, GetFileVersionInfoA and
// VerQueryValueA. Leaves out: service-pack numbers beyond the text, version
// blocks of anything but 64-bit ELF files.
#include <windows.h>

#include <elf.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "win32/HostModules.h"
#include "win32/HostPath.h"
#include "win32/HostSwitches.h"

namespace
{
const char kVersionSection[] = "quobble_version";
const uint64_t kMaxBlock = 64 * 1024;
const uint64_t kMaxSectionNames = 1 << 20;

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

bool ReadAt(FILE* file, uint64_t offset, void* data, uint64_t size)
{
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(data, 1, size, file) == size;
}

// The bytes of the file's version section; false when it has none. Every
// offset and size of the file is checked against the file before use.
bool ReadVersionSection(LPCSTR fileName, std::vector<char>& block)
{
    if (fileName == nullptr)
        return false;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(Win32Host::TranslatePath(fileName).c_str(), "rb"));
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0)
        return false;
    uint64_t fileSize = static_cast<uint64_t>(ftello(file.get()));
    Elf64_Ehdr header;
    if (!ReadAt(file.get(), 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum)
        return false;
    uint64_t tableSize = static_cast<uint64_t>(header.e_shnum) * sizeof(Elf64_Shdr);
    if (header.e_shoff > fileSize || tableSize > fileSize - header.e_shoff)
        return false;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!ReadAt(file.get(), header.e_shoff, sections.data(), tableSize))
        return false;
    const Elf64_Shdr& nameSection = sections[header.e_shstrndx];
    if (nameSection.sh_offset > fileSize || nameSection.sh_size > fileSize - nameSection.sh_offset ||
        nameSection.sh_size > kMaxSectionNames)
        return false;
    std::vector<char> names(nameSection.sh_size + 1, '\0');
    if (!ReadAt(file.get(), nameSection.sh_offset, names.data(), nameSection.sh_size))
        return false;
    for (const Elf64_Shdr& section : sections)
    {
        if (section.sh_name >= nameSection.sh_size || std::strcmp(&names[section.sh_name], kVersionSection) != 0)
            continue;
        if (section.sh_type == SHT_NOBITS || section.sh_offset > fileSize ||
            section.sh_size > fileSize - section.sh_offset || section.sh_size == 0 || section.sh_size > kMaxBlock)
            return false;
        block.resize(section.sh_size);
        return ReadAt(file.get(), section.sh_offset, block.data(), section.sh_size);
    }
    return false;
}

bool SameName(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

const Win32Host::ModuleExport kVersionExports[] = {
    {"GetFileVersionInfoSizeA", Win32Host::AsExport(&GetFileVersionInfoSizeA)},
    {"GetFileVersionInfoA", Win32Host::AsExport(&GetFileVersionInfoA)},
    {"VerQueryValueA", Win32Host::AsExport(&VerQueryValueA)},
};

struct VersionRegistration
{
    VersionRegistration()
    {
        Win32Host::RegisterBuiltinModule("version.dll", kVersionExports,
                                         sizeof kVersionExports / sizeof kVersionExports[0]);
    }
} gVersionRegistration;
}

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle)
{
    if (handle != nullptr)
        *handle = 0;
    std::vector<char> block;
    if (!ReadVersionSection(fileName, block))
    {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    return static_cast<DWORD>(block.size() + 4);
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD length, LPVOID data)
{
    std::vector<char> block;
    if (data == nullptr || length < 4)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (!ReadVersionSection(fileName, block))
    {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    // a short buffer gets the start of the block, and a count that says so
    DWORD total = static_cast<DWORD>(block.size() + 4);
    DWORD kept = length < total ? length : total;
    std::memcpy(data, &kept, 4);
    std::memcpy(static_cast<char*>(data) + 4, block.data(), kept - 4);
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length)
{
    if (block == nullptr || subBlock == nullptr || buffer == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const char* bytes = static_cast<const char*>(block);
    DWORD total = 0;
    std::memcpy(&total, bytes, 4);
    const char* end = bytes + (total < 4 ? 4 : total);
    const char* at = bytes + 4;
    while (at < end)
    {
        const char* nameEnd = static_cast<const char*>(std::memchr(at, '\0', end - at));
        if (nameEnd == nullptr || nameEnd == at)
            break;
        const char* text = nameEnd + 1;
        const char* textEnd = text < end ? static_cast<const char*>(std::memchr(text, '\0', end - text)) : nullptr;
        if (textEnd == nullptr)
            break;
        if (SameName(at, subBlock))
        {
            *buffer = const_cast<char*>(text);
            if (length != nullptr)
                *length = static_cast<UINT>(textEnd - text + 1);
            return TRUE;
        }
        at = textEnd + 1;
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
}

BOOL GetVersionExA(LPOSVERSIONINFOA info)
{
    if (info == nullptr || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) &&
                            info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA)))
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    unsigned major = 6, minor = 1, build = 7601;
    if (const char* wanted = Win32Host::SwitchValue(Win32Host::kSwitchWindowsVersion))
    {
        unsigned a = 0, b = 0;
        if (std::sscanf(wanted, "%u.%u", &a, &b) == 2)
        {
            major = a;
            minor = b;
            build = major >= 6 ? 7601 : major == 5 ? 2600 : 1998;
        }
    }
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = build;
    info->dwPlatformId = major <= 4 ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA))
    {
        auto* extended = reinterpret_cast<OSVERSIONINFOEXA*>(info);
        extended->wServicePackMajor = 0;
        extended->wServicePackMinor = 0;
        extended->wSuiteMask = 0;
        extended->wProductType = 1; // workstation
        extended->wReserved = 0;
    }
    return TRUE;
}
