// Structured exceptions over signals. The signal handler only copies the
// fault into static storage, wakes the crash thread through a pipe and waits
// on a second pipe for the filter to finish: no allocation, no lock and no
// other call that is not async-signal-safe runs inside it.
#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace
{
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> gFilter{nullptr};
UINT gErrorMode = 0;

int gWakePipe[2] = {-1, -1};
int gDonePipe[2] = {-1, -1};
std::atomic<pid_t> gCrashThread{0};
std::atomic<pid_t> gCrashingThread{0};
std::atomic<bool> gReporting{false};
bool gHandlersInstalled = false;
pid_t gInstallingProcess = 0; // a forked child has no crash thread

EXCEPTION_RECORD gRecord;
CONTEXT gContext;
EXCEPTION_POINTERS gPointers = {&gRecord, &gContext};

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
alignas(16) char gAlternateStack[256 * 1024];

pid_t ThreadId()
{
    return (pid_t)syscall(SYS_gettid);
}

DWORD ExceptionCodeOf(int theSignal, const siginfo_t* theInfo, const ucontext_t* theContext)
{
    switch (theSignal)
    {
    case SIGSEGV:
    {
        uintptr_t fault = (uintptr_t)theInfo->si_addr;
        uintptr_t sp = (uintptr_t)theContext->uc_mcontext.gregs[REG_RSP];
        // A fault within a page or two of the stack pointer is the guard page
        // of an exhausted stack.
        if (fault + 65536 >= sp && fault <= sp + 65536)
            return EXCEPTION_STACK_OVERFLOW;
        return EXCEPTION_ACCESS_VIOLATION;
    }
    case SIGBUS:
        return theInfo->si_code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_ACCESS_VIOLATION;
    case SIGILL:
        return theInfo->si_code == ILL_PRVOPC || theInfo->si_code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                                              : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (theInfo->si_code)
        {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB:
            return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default:
            return EXCEPTION_FLT_INVALID_OPERATION;
        }
    default:
        return EXCEPTION_BREAKPOINT;
    }
}

void CaptureContext(const ucontext_t* theContext)
{
    const greg_t* regs = theContext->uc_mcontext.gregs;
    gContext.Rax = (DWORD64)regs[REG_RAX];
    gContext.Rbx = (DWORD64)regs[REG_RBX];
    gContext.Rcx = (DWORD64)regs[REG_RCX];
    gContext.Rdx = (DWORD64)regs[REG_RDX];
    gContext.Rsi = (DWORD64)regs[REG_RSI];
    gContext.Rdi = (DWORD64)regs[REG_RDI];
    gContext.Rbp = (DWORD64)regs[REG_RBP];
    gContext.Rsp = (DWORD64)regs[REG_RSP];
    gContext.Rip = (DWORD64)regs[REG_RIP];
    gContext.R8 = (DWORD64)regs[REG_R8];
    gContext.R9 = (DWORD64)regs[REG_R9];
    gContext.R10 = (DWORD64)regs[REG_R10];
    gContext.R11 = (DWORD64)regs[REG_R11];
    gContext.R12 = (DWORD64)regs[REG_R12];
    gContext.R13 = (DWORD64)regs[REG_R13];
    gContext.R14 = (DWORD64)regs[REG_R14];
    gContext.R15 = (DWORD64)regs[REG_R15];
    // CSGSFS packs cs, gs and fs in its low three words; the data segments
    // are flat (0) in 64-bit user mode.
    uint64_t segments = (uint64_t)regs[REG_CSGSFS];
    gContext.SegCs = (WORD)(segments & 0xFFFF);
    gContext.SegGs = (WORD)((segments >> 16) & 0xFFFF);
    gContext.SegFs = (WORD)((segments >> 32) & 0xFFFF);
    gContext.SegDs = gContext.SegEs = gContext.SegSs = 0;
    gContext.EFlags = (DWORD)regs[REG_EFL];
}

void DefaultAction(int theSignal)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(theSignal, &action, nullptr);
}

void SignalHandler(int theSignal, siginfo_t* theInfo, void* theContext)
{
    pid_t self = ThreadId();
    bool expected = false;
    if (self == gCrashThread || !gFilter || getpid() != gInstallingProcess ||
        !gReporting.compare_exchange_strong(expected, true))
    {
        // A fault while reporting: end at once with the signal.
        DefaultAction(theSignal);
        if (theInfo->si_code <= 0)
            raise(theSignal);
        return;
    }
    const ucontext_t* context = (const ucontext_t*)theContext;
    std::memset(&gRecord, 0, sizeof(gRecord));
    gRecord.ExceptionCode = ExceptionCodeOf(theSignal, theInfo, context);
    gRecord.ExceptionAddress = (PVOID)context->uc_mcontext.gregs[REG_RIP];
    if (gRecord.ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
    {
        gRecord.NumberParameters = 2;
        gRecord.ExceptionInformation[0] = (context->uc_mcontext.gregs[REG_ERR] & 2) ? 1 : 0;
        gRecord.ExceptionInformation[1] = (ULONG_PTR)theInfo->si_addr;
    }
    CaptureContext(context);
    gCrashingThread = self;

    char signal = 1;
    if (write(gWakePipe[1], &signal, 1) == 1)
    {
        char done = 0;
        while (read(gDonePipe[0], &done, 1) < 0 && errno == EINTR)
        {
        }
    }
    DefaultAction(theSignal);
    // A fault re-raises itself when the instruction runs again; a signal
    // sent by kill or raise must be sent again.
    if (theInfo->si_code <= 0 || theSignal == SIGTRAP)
        raise(theSignal);
}

void* CrashThreadMain(void*)
{
    gCrashThread = ThreadId();
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGSEGV);
    sigdelset(&all, SIGBUS);
    sigdelset(&all, SIGILL);
    sigdelset(&all, SIGFPE);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    for (;;)
    {
        char signal = 0;
        ssize_t got = read(gWakePipe[0], &signal, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return nullptr;
        LPTOP_LEVEL_EXCEPTION_FILTER filter = gFilter;
        if (filter)
            filter(&gPointers);
        char done = 1;
        while (write(gDonePipe[1], &done, 1) < 0 && errno == EINTR)
        {
        }
    }
}

bool InstallHandlers()
{
    if (gHandlersInstalled)
        return true;
    if (pipe2(gWakePipe, O_CLOEXEC) != 0)
        return false;
    if (pipe2(gDonePipe, O_CLOEXEC) != 0)
        return false;
    pthread_t thread;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, 8 * 1024 * 1024);
    bool started = pthread_create(&thread, &attributes, &CrashThreadMain, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        return false;

    stack_t alternate;
    alternate.ss_sp = gAlternateStack;
    alternate.ss_size = sizeof(gAlternateStack);
    alternate.ss_flags = 0;
    sigaltstack(&alternate, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &SignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int each : kSignals)
        sigaction(each, &action, nullptr);
    gInstallingProcess = getpid();
    gHandlersInstalled = true;
    return true;
}

// One line of /proc/self/maps at a time, read with plain reads into a fixed
// buffer, so that the walk is safe inside a crash.
struct Mapping
{
    uintptr_t mStart;
    uintptr_t mEnd;
    char mPermissions[5];
    uintptr_t mOffset;
    char mPath[512];
};

uintptr_t ParseHex(const char*& p)
{
    uintptr_t value = 0;
    for (;; ++p)
    {
        char c = *p;
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return value;
        value = value * 16 + (uintptr_t)digit;
    }
}

bool ParseMapping(const char* theLine, Mapping& theMapping)
{
    const char* p = theLine;
    theMapping.mStart = ParseHex(p);
    if (*p++ != '-')
        return false;
    theMapping.mEnd = ParseHex(p);
    if (*p++ != ' ')
        return false;
    for (int i = 0; i < 4; ++i)
        theMapping.mPermissions[i] = *p ? *p++ : '-';
    theMapping.mPermissions[4] = 0;
    while (*p == ' ')
        ++p;
    theMapping.mOffset = ParseHex(p);
    // device and inode
    for (int field = 0; field < 2; ++field)
    {
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p;
    }
    while (*p == ' ')
        ++p;
    size_t n = 0;
    while (*p && n + 1 < sizeof(theMapping.mPath))
        theMapping.mPath[n++] = *p++;
    theMapping.mPath[n] = 0;
    return true;
}

template <class Visit> void ForEachMapping(Visit theVisit)
{
    int file = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return;
    char buffer[4096];
    char line[1024];
    size_t lineLength = 0;
    bool stop = false;
    ssize_t got;
    while (!stop && (got = read(file, buffer, sizeof(buffer))) > 0)
    {
        for (ssize_t i = 0; i < got && !stop; ++i)
        {
            if (buffer[i] != '\n')
            {
                if (lineLength + 1 < sizeof(line))
                    line[lineLength++] = buffer[i];
                continue;
            }
            line[lineLength] = 0;
            lineLength = 0;
            Mapping mapping;
            if (ParseMapping(line, mapping))
                stop = theVisit(mapping);
        }
    }
    close(file);
}
} // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    LPTOP_LEVEL_EXCEPTION_FILTER previous = gFilter.exchange(filter);
    if (filter)
        InstallHandlers();
    return previous;
}

UINT SetErrorMode(UINT mode)
{
    UINT previous = gErrorMode;
    gErrorMode = mode;
    return previous;
}

SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, SIZE_T length)
{
    if (!info || length < sizeof(MEMORY_BASIC_INFORMATION))
        return 0;
    uintptr_t target = (uintptr_t)address;
    bool found = false;
    // The first mapping of each file is remembered, so that a later mapping
    // of the same file reports it as its allocation base.
    uintptr_t fileStart = 0;
    uintptr_t nextStart = 0;
    char filePath[512] = {0};
    ForEachMapping([&](const Mapping& mapping) {
        if (mapping.mPath[0] == '/' && (mapping.mOffset == 0 || std::strcmp(mapping.mPath, filePath) != 0))
        {
            if (std::strcmp(mapping.mPath, filePath) != 0)
            {
                fileStart = mapping.mStart;
                std::memcpy(filePath, mapping.mPath, sizeof(filePath));
            }
        }
        if (target >= mapping.mEnd)
            return false;
        if (target < mapping.mStart)
        {
            nextStart = mapping.mStart;
            return true;
        }
        bool isFile = mapping.mPath[0] == '/' && std::strcmp(mapping.mPath, filePath) == 0;
        info->BaseAddress = (PVOID)(target & ~(uintptr_t)4095);
        info->AllocationBase = (PVOID)(isFile ? fileStart : mapping.mStart);
        info->RegionSize = mapping.mEnd - (uintptr_t)info->BaseAddress;
        info->State = MEM_COMMIT;
        bool r = mapping.mPermissions[0] == 'r', w = mapping.mPermissions[1] == 'w',
             x = mapping.mPermissions[2] == 'x';
        DWORD protect = PAGE_NOACCESS;
        if (x)
            protect = w ? PAGE_EXECUTE_READWRITE : PAGE_EXECUTE_READ;
        else if (w)
            protect = PAGE_READWRITE;
        else if (r)
            protect = PAGE_READONLY;
        info->Protect = info->AllocationProtect = protect;
        info->Type = isFile ? MEM_IMAGE : MEM_PRIVATE;
        found = true;
        return true;
    });
    if (!found)
    {
        std::memset(info, 0, sizeof(*info));
        info->BaseAddress = (PVOID)(target & ~(uintptr_t)4095);
        info->State = MEM_FREE;
        info->Protect = PAGE_NOACCESS;
        // a free region reaches the next mapping (or the top of the user
        // address space), so that a walk from 0 moves on
        const uintptr_t top = (uintptr_t)1 << 47;
        uintptr_t end = nextStart ? nextStart : top;
        info->RegionSize = end > (uintptr_t)info->BaseAddress ? end - (uintptr_t)info->BaseAddress : 0;
    }
    return sizeof(MEMORY_BASIC_INFORMATION);
}

BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD protect, DWORD* oldProtect)
{
    MEMORY_BASIC_INFORMATION info;
    if (!address || size == 0 || !oldProtect || VirtualQuery(address, &info, sizeof info) != sizeof info ||
        info.State != MEM_COMMIT)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int flags;
    switch (protect)
    {
    case PAGE_NOACCESS:
        flags = PROT_NONE;
        break;
    case PAGE_READONLY:
        flags = PROT_READ;
        break;
    case PAGE_READWRITE:
        flags = PROT_READ | PROT_WRITE;
        break;
    case PAGE_EXECUTE_READ:
        flags = PROT_READ | PROT_EXEC;
        break;
    case PAGE_EXECUTE_READWRITE:
        flags = PROT_READ | PROT_WRITE | PROT_EXEC;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uintptr_t start = (uintptr_t)address & ~(uintptr_t)4095;
    uintptr_t end = ((uintptr_t)address + size + 4095) & ~(uintptr_t)4095;
    if (mprotect((void*)start, end - start, flags) != 0)
    {
        Win32Host::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    *oldProtect = info.Protect;
    return TRUE;
}

BOOL IsBadWritePtr(LPVOID address, UINT_PTR size)
{
    if (size == 0)
        return FALSE;
    uintptr_t start = (uintptr_t)address;
    uintptr_t end = start + size;
    if (end < start)
        return TRUE;
    // Every byte must lie in writable mappings without gaps.
    uintptr_t covered = start;
    ForEachMapping([&](const Mapping& mapping) {
        if (mapping.mEnd <= covered || mapping.mStart > covered)
            return mapping.mStart > covered;
        if (mapping.mPermissions[1] != 'w')
            return true;
        covered = mapping.mEnd;
        return covered >= end;
    });
    return covered >= end ? FALSE : TRUE;
}

DWORD GetMappedFileNameA(HANDLE, LPVOID address, LPSTR name, DWORD size)
{
    if (!name || size == 0)
        return 0;
    uintptr_t target = (uintptr_t)address;
    DWORD length = 0;
    ForEachMapping([&](const Mapping& mapping) {
        if (target < mapping.mStart || target >= mapping.mEnd)
            return false;
        if (mapping.mPath[0] == '/')
        {
            while (mapping.mPath[length] && length + 1 < size)
            {
                name[length] = mapping.mPath[length];
                ++length;
            }
        }
        return true;
    });
    name[length] = 0;
    return length;
}

int _open(const char* path, int flags, int mode)
{
    int hostFlags = O_CLOEXEC;
    hostFlags |= (flags & _O_WRONLY) ? O_WRONLY : O_RDONLY;
    if (flags & _O_CREAT)
        hostFlags |= O_CREAT;
    if (flags & _O_TRUNC)
        hostFlags |= O_TRUNC;
    mode_t hostMode = 0;
    if (mode & _S_IREAD)
        hostMode |= 0444;
    if (mode & _S_IWRITE)
        hostMode |= 0222;
    return open(path, hostFlags, hostMode & 0644);
}

int _write(int file, const void* data, unsigned int length)
{
    const char* bytes = (const char*)data;
    unsigned int left = length;
    while (left > 0)
    {
        ssize_t n = write(file, bytes, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        bytes += n;
        left -= (unsigned int)n;
    }
    return (int)length;
}

int _close(int file)
{
    return close(file);
}

namespace Win32Host
{
DWORD CrashingThreadId()
{
    return gReporting ? (DWORD)gCrashingThread : 0;
}
} // namespace Win32Host
