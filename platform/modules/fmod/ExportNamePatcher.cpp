// Build step of fmod.dll: gives its exports their decorated names
// ("_FSOUND_Init@12"). ELF linkers read '@' in a symbol name as a version, so
// the exports are linked as "_FSOUND_Init$12" and this tool turns the '$' of
// every exported "_F...$N" name into '@' in the dynamic string table, then
// rebuilds the SysV hash table (the library is linked with only that one).
// Usage: export-name-patcher <shared object>
#include <elf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
uint32_t ElfHash(const unsigned char* theName)
{
    uint32_t hash = 0;
    while (*theName)
    {
        hash = (hash << 4) + *theName++;
        uint32_t high = hash & 0xF0000000u;
        if (high)
            hash ^= high >> 24;
        hash &= ~high;
    }
    return hash;
}

int Fail(const char* theMessage)
{
    std::fprintf(stderr, "export-name-patcher: %s\n", theMessage);
    return 1;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail("usage: export-name-patcher <shared object>");
    std::vector<unsigned char> file;
    {
        std::ifstream in(argv[1], std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
        file[EI_CLASS] != ELFCLASS64)
        return Fail("not a 64-bit ELF file");
    const Elf64_Ehdr* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
    if (header->e_shoff + static_cast<uint64_t>(header->e_shnum) * sizeof(Elf64_Shdr) > file.size())
        return Fail("section table outside the file");
    const Elf64_Shdr* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header->e_shoff);
    const Elf64_Shdr* dynsym = nullptr;
    const Elf64_Shdr* hash = nullptr;
    for (int i = 0; i < header->e_shnum; ++i)
    {
        if (sections[i].sh_type == SHT_DYNSYM)
            dynsym = &sections[i];
        else if (sections[i].sh_type == SHT_HASH)
            hash = &sections[i];
        else if (sections[i].sh_type == SHT_GNU_HASH)
            return Fail("link with -Wl,--hash-style=sysv");
    }
    if (dynsym == nullptr || hash == nullptr || dynsym->sh_link >= header->e_shnum)
        return Fail("no dynamic symbols or hash table");
    const Elf64_Shdr* dynstr = &sections[dynsym->sh_link];
    if (dynsym->sh_offset + dynsym->sh_size > file.size() || dynstr->sh_offset + dynstr->sh_size > file.size() ||
        hash->sh_offset + hash->sh_size > file.size())
        return Fail("sections outside the file");

    Elf64_Sym* symbols = reinterpret_cast<Elf64_Sym*>(file.data() + dynsym->sh_offset);
    size_t count = dynsym->sh_size / sizeof(Elf64_Sym);
    unsigned char* strings = file.data() + dynstr->sh_offset;
    int renamed = 0;
    for (size_t i = 1; i < count; ++i)
    {
        if (symbols[i].st_name >= dynstr->sh_size)
            return Fail("symbol name outside the string table");
        char* name = reinterpret_cast<char*>(strings + symbols[i].st_name);
        char* dollar = std::strchr(name, '$');
        if (symbols[i].st_shndx != SHN_UNDEF && std::strncmp(name, "_F", 2) == 0 && dollar != nullptr)
        {
            *dollar = '@';
            ++renamed;
        }
    }

    uint32_t* table = reinterpret_cast<uint32_t*>(file.data() + hash->sh_offset);
    uint32_t buckets = table[0];
    uint32_t chains = table[1];
    if (chains != count || (2 + static_cast<uint64_t>(buckets) + chains) * 4 > hash->sh_size || buckets == 0)
        return Fail("unexpected hash table");
    uint32_t* bucket = table + 2;
    uint32_t* chain = bucket + buckets;
    std::memset(bucket, 0, buckets * 4);
    std::memset(chain, 0, chains * 4);
    for (size_t i = count - 1; i >= 1; --i)
    {
        uint32_t slot = ElfHash(strings + symbols[i].st_name) % buckets;
        chain[i] = bucket[slot];
        bucket[slot] = static_cast<uint32_t>(i);
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out)
        return Fail("cannot write the file");
    std::printf("export-name-patcher: %d decorated names\n", renamed);
    return 0;
}
