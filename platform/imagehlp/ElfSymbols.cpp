#include "ElfSymbols.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ImageHlpHost
{
namespace
{
struct Symbol
{
    uintptr_t mValue;
    uintptr_t mSize;
    std::string mName;
    bool operator<(const Symbol& theOther) const { return mValue < theOther.mValue; }
};

// One object file's functions, sorted by address (relative to its load bias).
typedef std::vector<Symbol> SymbolTable;

struct LoadedObject
{
    std::string mPath;
    uintptr_t mBias = 0;
    uintptr_t mBase = 0;
    bool mFound = false;
};

// Every offset and size is checked against the file before it is read, so a
// damaged or foreign file gives no symbols rather than a second fault.
SymbolTable ReadTable(const unsigned char* theFile, size_t theSize)
{
    SymbolTable table;
    if (theSize < sizeof(Elf64_Ehdr))
        return table;
    const Elf64_Ehdr* header = reinterpret_cast<const Elf64_Ehdr*>(theFile);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_shentsize != sizeof(Elf64_Shdr) || header->e_shoff > theSize ||
        header->e_shnum > (theSize - header->e_shoff) / sizeof(Elf64_Shdr))
        return table;
    const Elf64_Shdr* sections = reinterpret_cast<const Elf64_Shdr*>(theFile + header->e_shoff);
    for (uint32_t wanted : {uint32_t(SHT_SYMTAB), uint32_t(SHT_DYNSYM)})
    {
        for (int i = 0; i < header->e_shnum; ++i)
        {
            const Elf64_Shdr& symbols = sections[i];
            if (symbols.sh_type != wanted || symbols.sh_link >= header->e_shnum ||
                symbols.sh_entsize != sizeof(Elf64_Sym) || symbols.sh_offset > theSize ||
                symbols.sh_size > theSize - symbols.sh_offset)
                continue;
            const Elf64_Shdr& strings = sections[symbols.sh_link];
            if (strings.sh_offset > theSize || strings.sh_size > theSize - strings.sh_offset)
                continue;
            const char* text = reinterpret_cast<const char*>(theFile + strings.sh_offset);
            const Elf64_Sym* each = reinterpret_cast<const Elf64_Sym*>(theFile + symbols.sh_offset);
            size_t count = symbols.sh_size / sizeof(Elf64_Sym);
            for (size_t s = 0; s < count; ++s)
            {
                int type = ELF64_ST_TYPE(each[s].st_info);
                if ((type != STT_FUNC && type != STT_GNU_IFUNC) || each[s].st_value == 0 ||
                    each[s].st_name >= strings.sh_size)
                    continue;
                const char* name = text + each[s].st_name;
                size_t length = strnlen(name, strings.sh_size - each[s].st_name);
                table.push_back({each[s].st_value, each[s].st_size, std::string(name, length)});
            }
        }
        if (!table.empty())
            break;
    }
    std::sort(table.begin(), table.end());
    return table;
}

SymbolTable ReadTableOf(const std::string& thePath)
{
    SymbolTable table;
    int file = open(thePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return table;
    struct stat info;
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    {
        void* view = mmap(nullptr, (size_t)info.st_size, PROT_READ, MAP_PRIVATE, file, 0);
        if (view != MAP_FAILED)
        {
            table = ReadTable(static_cast<const unsigned char*>(view), (size_t)info.st_size);
            munmap(view, (size_t)info.st_size);
        }
    }
    close(file);
    return table;
}

LoadedObject ObjectHolding(uintptr_t theAddress)
{
    struct Search
    {
        uintptr_t mAddress;
        LoadedObject mObject;
    } search = {theAddress, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            Search& search = *static_cast<Search*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i)
            {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                if (segment.p_type != PT_LOAD || search.mAddress < start || search.mAddress >= start + segment.p_memsz)
                    continue;
                search.mObject.mFound = true;
                search.mObject.mBias = info->dlpi_addr;
                search.mObject.mBase = info->dlpi_addr + (info->dlpi_phdr[0].p_vaddr & ~uintptr_t(0xFFF));
                search.mObject.mPath =
                    info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name : std::string("/proc/self/exe");
                return 1;
            }
            return 0;
        },
        &search);
    return search.mObject;
}
} // namespace

bool ElfSymbols::Lookup(uintptr_t theAddress, std::string& theName, uintptr_t& theStart)
{
    LoadedObject object = ObjectHolding(theAddress);
    if (!object.mFound)
        return false;
    static std::mutex sLock;
    static std::map<std::string, SymbolTable> sTables;
    std::lock_guard<std::mutex> guard(sLock);
    auto known = sTables.find(object.mPath);
    if (known == sTables.end())
        known = sTables.emplace(object.mPath, ReadTableOf(object.mPath)).first;
    const SymbolTable& table = known->second;
    uintptr_t relative = theAddress - object.mBias;
    auto after = std::upper_bound(table.begin(), table.end(), Symbol{relative, 0, std::string()});
    if (after == table.begin())
        return false;
    const Symbol& symbol = *(after - 1);
    // a return address may sit just past a function that ends in a call
    if (symbol.mSize != 0 && relative > symbol.mValue + symbol.mSize)
        return false;
    theName = symbol.mName;
    theStart = symbol.mValue + object.mBias;
    return true;
}

uintptr_t ElfSymbols::ModuleBase(uintptr_t theAddress)
{
    LoadedObject object = ObjectHolding(theAddress);
    return object.mFound ? object.mBase : 0;
}
}
