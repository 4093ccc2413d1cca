// The built-in "IMAGEHLP.DLL": its entry points and their registration.
#include <imagehlp.h>

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <libunwind.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ElfSymbols.h"
#include "win32/HostModules.h"

namespace
{
// Marks a frame whose Reserved[0] holds a walk of ours.
const DWORD64 kWalkMark = 0x57414C4B494D4748ull;

struct Walk
{
    // the cursor reads the registers from here while it walks
    ucontext_t mRegisters;
    unw_cursor_t mCursor;
};

BOOL WINAPI SymInitializeStandIn(HANDLE, LPCSTR, BOOL)
{
    return TRUE;
}

DWORD WINAPI SymSetOptionsStandIn(DWORD theOptions)
{
    return theOptions;
}

BOOL WINAPI SymCleanupStandIn(HANDLE)
{
    return TRUE;
}

DWORD WINAPI UnDecorateSymbolNameStandIn(LPCSTR theName, LPSTR theOut, DWORD theSize, DWORD)
{
    if (theName == nullptr || theOut == nullptr || theSize == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int status = 0;
    char* plain = abi::__cxa_demangle(theName, nullptr, nullptr, &status);
    std::string text = status == 0 && plain ? plain : theName;
    std::free(plain);
    size_t length = text.size() < theSize - 1 ? text.size() : theSize - 1;
    std::memcpy(theOut, text.data(), length);
    theOut[length] = 0;
    return (DWORD)length;
}

DWORD64 WINAPI SymGetModuleBaseStandIn(HANDLE, DWORD64 theAddress)
{
    return ImageHlpHost::ElfSymbols::ModuleBase((uintptr_t)theAddress);
}

PVOID WINAPI SymFunctionTableAccessStandIn(HANDLE, DWORD64 theBase)
{
    // the unwind tables are found by the walk itself
    return (PVOID)(uintptr_t)theBase;
}

// Reads stack words without faulting on an unmapped address.
void ReadWords(uintptr_t theAddress, DWORD64* theWords, int theCount)
{
    std::memset(theWords, 0, sizeof(DWORD64) * theCount);
    iovec local = {theWords, sizeof(DWORD64) * theCount};
    iovec remote = {(void*)theAddress, sizeof(DWORD64) * theCount};
    if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) != (ssize_t)local.iov_len)
        std::memset(theWords, 0, sizeof(DWORD64) * theCount);
}

void DescribeFrame(Walk& theWalk, STACKFRAME* theFrame)
{
    unw_word_t pc = 0, sp = 0;
    unw_get_reg(&theWalk.mCursor, UNW_REG_IP, &pc);
    unw_get_reg(&theWalk.mCursor, UNW_REG_SP, &sp);
    theFrame->AddrPC = {(DWORD64)pc, 0, AddrModeFlat};
    theFrame->AddrFrame = {(DWORD64)sp, 0, AddrModeFlat};
    theFrame->AddrStack = {(DWORD64)sp, 0, AddrModeFlat};
    ReadWords((uintptr_t)sp, theFrame->Params, 4);
}

void EndWalk(STACKFRAME* theFrame)
{
    delete reinterpret_cast<Walk*>((uintptr_t)theFrame->Reserved[0]);
    theFrame->Reserved[0] = 0;
    theFrame->Reserved[1] = 0;
}

BOOL WINAPI StackWalkStandIn(DWORD theMachine, HANDLE, HANDLE, STACKFRAME* theFrame, PVOID theContext, PVOID,
                             SymFunctionTableAccessProc, SymGetModuleBaseProc, PVOID)
{
    if (theFrame == nullptr || (theMachine != IMAGE_FILE_MACHINE_AMD64 && theMachine != IMAGE_FILE_MACHINE_I386))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (theFrame->Reserved[1] == kWalkMark)
    {
        Walk& walk = *reinterpret_cast<Walk*>((uintptr_t)theFrame->Reserved[0]);
        if (unw_step(&walk.mCursor) <= 0)
        {
            EndWalk(theFrame);
            SetLastError(ERROR_NO_MORE_ITEMS);
            return FALSE;
        }
        DescribeFrame(walk, theFrame);
        return TRUE;
    }
    const CONTEXT* context = static_cast<const CONTEXT*>(theContext);
    if (context == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The registers of a stopped thread, as a signal frame: its program
    // counter is the faulting instruction, not a return address.
    Walk* walk = new Walk();
    std::memset(&walk->mRegisters, 0, sizeof(walk->mRegisters));
    greg_t* g = walk->mRegisters.uc_mcontext.gregs;
    g[REG_RAX] = (greg_t)context->Rax;
    g[REG_RBX] = (greg_t)context->Rbx;
    g[REG_RCX] = (greg_t)context->Rcx;
    g[REG_RDX] = (greg_t)context->Rdx;
    g[REG_RSI] = (greg_t)context->Rsi;
    g[REG_RDI] = (greg_t)context->Rdi;
    g[REG_RBP] = (greg_t)context->Rbp;
    g[REG_RSP] = (greg_t)context->Rsp;
    g[REG_RIP] = (greg_t)context->Rip;
    g[REG_R8] = (greg_t)context->R8;
    g[REG_R9] = (greg_t)context->R9;
    g[REG_R10] = (greg_t)context->R10;
    g[REG_R11] = (greg_t)context->R11;
    g[REG_R12] = (greg_t)context->R12;
    g[REG_R13] = (greg_t)context->R13;
    g[REG_R14] = (greg_t)context->R14;
    g[REG_R15] = (greg_t)context->R15;
    if (unw_init_local2(&walk->mCursor, &walk->mRegisters, UNW_INIT_SIGNAL_FRAME) != 0)
    {
        delete walk;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    theFrame->Reserved[0] = (DWORD64)(uintptr_t)walk;
    theFrame->Reserved[1] = kWalkMark;
    DescribeFrame(*walk, theFrame);
    return TRUE;
}

BOOL WINAPI SymGetSymFromAddrStandIn(HANDLE, DWORD64 theAddress, DWORD64* theDisplacement, IMAGEHLP_SYMBOL* theSymbol)
{
    std::string name;
    uintptr_t start = 0;
    if (theSymbol == nullptr || theSymbol->MaxNameLength == 0 ||
        !ImageHlpHost::ElfSymbols::Lookup((uintptr_t)theAddress, name, start))
    {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    size_t length = name.size() < theSymbol->MaxNameLength - 1 ? name.size() : theSymbol->MaxNameLength - 1;
    std::memcpy(theSymbol->Name, name.data(), length);
    theSymbol->Name[length] = 0;
    theSymbol->Address = start;
    if (theDisplacement)
        *theDisplacement = theAddress - start;
    return TRUE;
}

} // namespace

void ImageHlpRegisterModule()
{
    // made here, not at namespace scope: the crash handler registers the
    // module during static initialisation, maybe before this file's
    static const Win32Host::ModuleExport kExports[] = {
        {"SymInitialize", Win32Host::AsExport(&SymInitializeStandIn)},
        {"SymSetOptions", Win32Host::AsExport(&SymSetOptionsStandIn)},
        {"SymCleanup", Win32Host::AsExport(&SymCleanupStandIn)},
        {"UnDecorateSymbolName", Win32Host::AsExport(&UnDecorateSymbolNameStandIn)},
        {"StackWalk", Win32Host::AsExport(&StackWalkStandIn)},
        {"SymFunctionTableAccess", Win32Host::AsExport(&SymFunctionTableAccessStandIn)},
        {"SymGetModuleBase", Win32Host::AsExport(&SymGetModuleBaseStandIn)},
        {"SymGetSymFromAddr", Win32Host::AsExport(&SymGetSymFromAddrStandIn)},
    };
    static std::atomic<bool> registered{false};
    if (!registered.exchange(true))
        Win32Host::RegisterBuiltinModule("IMAGEHLP.DLL", kExports, sizeof(kExports) / sizeof(kExports[0]));
}
