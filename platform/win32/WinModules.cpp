// Covers: LoadLibraryA/W, GetProcAddress, FreeLibrary, GetModuleHandleA,
// GetModuleFileNameA/W over built-in modules and dlopen of shared objects
// from the program folder; a stdcall-decorated name ("_Name@8") that a
// module does not export is looked up as the plain name, since ELF symbols
// cannot carry the '@'. Leaves out: ordinals, DllMain notifications.
#include <windows.h>

#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win32/HostModules.h"
#include "win32/HostPath.h"
#include "win32/HostSwitches.h"

namespace Win32Host
{
namespace
{
struct Module
{
    std::string mName;      // lower-case file name, the key
    std::string mPath;      // host path reported by GetModuleFileName
    const ModuleExport* mExports = nullptr;
    size_t mExportCount = 0;
    void* mShared = nullptr; // dlopen handle, or null for a built-in
    int mLoads = 0;
};

struct Registry
{
    std::mutex mLock;
    std::map<std::string, std::vector<ModuleExport>> mBuiltins;
    std::map<std::string, Module*> mLoaded; // by lower-case name
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // built-ins may register during static init
    return *registry;
}

std::string Lower(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string FileNameOf(const char* path)
{
    std::string text = TranslateSeparators(path);
    size_t cut = text.rfind('/');
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

// The program module is the one handle that is not in the registry.
HMODULE ProgramHandle()
{
    static char marker;
    return reinterpret_cast<HMODULE>(&marker);
}

// "_Name@12" -> "Name"; false for a name without that decoration.
bool Undecorated(const char* name, std::string& plain)
{
    const char* at = std::strrchr(name, '@');
    if (name[0] != '_' || at == nullptr || at == name + 1 || at[1] == '\0')
        return false;
    for (const char* p = at + 1; *p; ++p)
    {
        if (*p < '0' || *p > '9')
            return false;
    }
    plain.assign(name + 1, at);
    return true;
}

FARPROC LookUp(const Module& module, const char* name)
{
    if (module.mShared != nullptr)
        return reinterpret_cast<FARPROC>(dlsym(module.mShared, name));
    for (size_t i = 0; i < module.mExportCount; ++i)
    {
        if (std::strcmp(module.mExports[i].mName, name) == 0)
            return module.mExports[i].mAddress;
    }
    return nullptr;
}

Module* Find(HMODULE handle)
{
    Registry& registry = TheRegistry();
    for (auto& entry : registry.mLoaded)
    {
        if (reinterpret_cast<HMODULE>(entry.second) == handle)
            return entry.second;
    }
    return nullptr;
}
}

void RegisterBuiltinModule(const char* name, const ModuleExport* exports, size_t count)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mLock);
    registry.mBuiltins[Lower(name)] = std::vector<ModuleExport>(exports, exports + count);
}

std::string ProgramFolder()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    path[length] = '\0';
    char* cut = std::strrchr(path, '/');
    if (cut == nullptr)
        return ".";
    *cut = '\0';
    return path[0] == '\0' ? "/" : path;
}

bool ModuleHidden(const char* fileName)
{
    const char* list = SwitchValue(kSwitchHideModules);
    if (list == nullptr)
        return false;
    std::string wanted = Lower(fileName);
    std::string all = list;
    size_t pos = 0;
    while (pos <= all.size())
    {
        size_t end = all.find(',', pos);
        if (end == std::string::npos)
            end = all.size();
        std::string item = all.substr(pos, end - pos);
        while (!item.empty() && item.front() == ' ')
            item.erase(0, 1);
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        if (!item.empty() && Lower(item) == wanted)
            return true;
        pos = end + 1;
    }
    return false;
}
}

using namespace Win32Host;

HMODULE LoadLibraryA(LPCSTR name)
{
    if (name == nullptr || name[0] == '\0')
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string fileName = FileNameOf(name);
    std::string key = Lower(fileName);
    if (key.empty() || ModuleHidden(fileName.c_str()))
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mLock);
    auto loaded = registry.mLoaded.find(key);
    if (loaded != registry.mLoaded.end())
    {
        ++loaded->second->mLoads;
        return reinterpret_cast<HMODULE>(loaded->second);
    }
    auto module = std::make_unique<Module>();
    module->mName = key;
    module->mLoads = 1;
    auto builtin = registry.mBuiltins.find(key);
    if (builtin != registry.mBuiltins.end())
    {
        module->mPath = ProgramFolder() + "/" + fileName;
        module->mExports = builtin->second.data();
        module->mExportCount = builtin->second.size();
    }
    else
    {
        // only the program's own folder, by absolute path: the name's own
        // folder part, the working folder and the library path are never used
        std::string path = TranslatePath((ProgramFolder() + "/" + fileName).c_str());
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        module->mShared = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module->mShared == nullptr)
        {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        module->mPath = path;
    }
    Module* raw = module.release();
    registry.mLoaded[key] = raw;
    return reinterpret_cast<HMODULE>(raw);
}

HMODULE LoadLibraryW(LPCWSTR name)
{
    return LoadLibraryA(Utf8FromWide(name).c_str());
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR name)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mLock);
    Module* module = Find(handle);
    if (module == nullptr || name == nullptr)
    {
        SetLastError(module == nullptr ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    FARPROC address = LookUp(*module, name);
    std::string plain;
    if (address == nullptr && Undecorated(name, plain))
        address = LookUp(*module, plain.c_str());
    if (address == nullptr)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return address;
}

BOOL FreeLibrary(HMODULE handle)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mLock);
    Module* module = Find(handle);
    if (module == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--module->mLoads == 0)
    {
        registry.mLoaded.erase(module->mName);
        if (module->mShared != nullptr)
            dlclose(module->mShared);
        delete module;
    }
    return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR name)
{
    if (name == nullptr)
        return ProgramHandle();
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mLock);
    auto loaded = registry.mLoaded.find(Lower(FileNameOf(name)));
    if (loaded == registry.mLoaded.end())
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(loaded->second);
}

namespace
{
bool ModulePath(HMODULE handle, std::string& path)
{
    if (handle == nullptr || handle == ProgramHandle())
    {
        char buffer[4096];
        ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (length <= 0)
            return false;
        path.assign(buffer, static_cast<size_t>(length));
        return true;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mLock);
    Module* module = Find(handle);
    if (module == nullptr)
        return false;
    path = module->mPath;
    return true;
}
}

// A path that does not fit is cut, terminated, and reported with the buffer
// size and ERROR_INSUFFICIENT_BUFFER, as newer Windows versions do.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    std::string path;
    if (!ModulePath(module, path))
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (size == 0 || buffer == nullptr)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() + 1 > size)
    {
        std::memcpy(buffer, path.c_str(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    std::string path;
    if (!ModulePath(module, path))
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::u16string wide = WideFromUtf8(path.c_str());
    if (size == 0 || buffer == nullptr)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (wide.size() + 1 > size)
    {
        std::memcpy(buffer, wide.c_str(), (size - 1) * sizeof(WCHAR));
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(wide.size());
}
