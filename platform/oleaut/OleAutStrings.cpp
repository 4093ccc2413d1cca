// BSTR allocation over the C heap: [32-bit byte length][text][zero].
#include <oleauto.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// Byte lengths must fit the 32-bit prefix.
const size_t kMaxChars = (0x7FFFFFFFu - sizeof(uint32_t) - sizeof(OLECHAR)) / sizeof(OLECHAR);

size_t TextLength(const OLECHAR* text)
{
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

uint32_t* PrefixOf(BSTR text)
{
    return reinterpret_cast<uint32_t*>(text) - 1;
}
} // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    if (length > kMaxChars)
        return nullptr;
    size_t bytes = sizeof(uint32_t) + (size_t(length) + 1) * sizeof(OLECHAR);
    uint32_t* block = static_cast<uint32_t*>(std::malloc(bytes));
    if (block == nullptr)
        return nullptr;
    block[0] = uint32_t(length * sizeof(OLECHAR));
    BSTR result = reinterpret_cast<BSTR>(block + 1);
    if (text != nullptr)
        std::memcpy(result, text, length * sizeof(OLECHAR));
    else
        std::memset(result, 0, length * sizeof(OLECHAR));
    result[length] = 0;
    return result;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (text == nullptr)
        return nullptr;
    size_t n = TextLength(text);
    if (n > kMaxChars)
        return nullptr;
    return SysAllocStringLen(text, UINT(n));
}

INT SysReAllocString(BSTR* slot, const OLECHAR* text)
{
    if (slot == nullptr)
        return FALSE;
    BSTR copy = nullptr;
    if (text != nullptr)
    {
        copy = SysAllocString(text);
        if (copy == nullptr)
            return FALSE;
    }
    SysFreeString(*slot);
    *slot = copy;
    return TRUE;
}

void SysFreeString(BSTR text)
{
    if (text != nullptr)
        std::free(PrefixOf(text));
}

UINT SysStringLen(BSTR text)
{
    if (text == nullptr)
        return 0;
    return *PrefixOf(text) / sizeof(OLECHAR);
}
