// The function symbols of the loaded ELF objects, read from each object's
// file on first use (.symtab, else .dynsym) and kept for the process.
#pragma once

#include <cstdint>
#include <string>

namespace ImageHlpHost
{
class ElfSymbols
{
public:
    // The function holding theAddress: its mangled name and start address.
    static bool Lookup(uintptr_t theAddress, std::string& theName, uintptr_t& theStart);
    // The load address of the object holding theAddress, or 0.
    static uintptr_t ModuleBase(uintptr_t theAddress);
};
}
