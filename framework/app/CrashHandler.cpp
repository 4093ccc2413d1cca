#include "framework/app/CrashHandler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <imagehlp.h>
#include <win32/HostModules.h>

#include "framework/app/CrashWindow.h"
#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"

namespace Vesk
{

VeskAppBase* gCrashApp = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousCrashFilter = nullptr;
HMODULE gImageHlp = nullptr;
std::string gCrashTitle;
std::string gCrashText;
std::string gCrashReportFile;
bool gSendCrashReportFile = false;

namespace
{
struct ExceptionName
{
    uint32_t mCode;
    const char* mName;
};

const ExceptionName kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
    {0xFFFFFFFF, nullptr},
};

const char* const kImageHlpEntries[] = {"SymInitialize",          "SymSetOptions",    "SymCleanup",
                                        "UnDecorateSymbolName",   "StackWalk",        "SymFunctionTableAccess",
                                        "SymGetModuleBase",       "SymGetSymFromAddr"};
FARPROC gImageHlpProcs[8] = {};

template <class Proc> Proc ImageHlpCall(int theIndex)
{
    return Win32Host::AsFunction<Proc>(gImageHlpProcs[theIndex]);
}
enum
{
    SYM_INITIALIZE,
    SYM_SET_OPTIONS,
    SYM_CLEANUP,
    UNDECORATE_SYMBOL_NAME,
    STACK_WALK,
    SYM_FUNCTION_TABLE_ACCESS,
    SYM_GET_MODULE_BASE,
    SYM_GET_SYM_FROM_ADDR
};

struct CrashHandlerInstaller
{
    CrashHandlerInstaller() { InstallCrashHandler(); }
    ~CrashHandlerInstaller() { RemoveCrashHandler(); }
} gCrashHandlerInstaller;

// The folder of the program's file, with its trailing separator cut.
std::string ProgramFolder()
{
    char path[260] = {0};
    GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
    std::string text = path;
    size_t cut = text.rfind('/');
    if (cut == std::string::npos)
        cut = text.rfind('\\');
    return cut == std::string::npos ? std::string() : text.substr(0, cut);
}

template <class Map, class Key> typename Map::const_iterator FindNearest(const Map& theMap, const Key& theKey)
{
    auto found = theMap.lower_bound(theKey);
    if (found == theMap.end())
        return found;
    if (found->first.second != theKey.second)
    {
        // Below the first symbol nothing covers the address.
        if (found == theMap.begin())
            return theMap.end();
        --found;
    }
    if (found->first.first != theKey.first)
        return theMap.end();
    return found;
}
} // namespace

const char* CrashExceptionName(uint32_t theCode)
{
    for (const ExceptionName* each = kExceptionNames; each->mCode != 0xFFFFFFFF; ++each)
        if (each->mCode == theCode)
            return each->mName;
    return nullptr;
}

void InstallCrashHandler()
{
    ImageHlpRegisterModule();
    gPreviousCrashFilter = SetUnhandledExceptionFilter(&CrashFilter);
}

void RemoveCrashHandler()
{
    SetUnhandledExceptionFilter(gPreviousCrashFilter);
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* thePointers)
{
    // 1. The machine part of the report is on disk before anything of the
    // application runs, so a fault there still leaves a report.
    ReportCrash(thePointers);
    SetErrorMode(SEM_NOGPFAULTERRORBOX);
    return EXCEPTION_CONTINUE_SEARCH;
}

void ReportCrash(EXCEPTION_POINTERS* thePointers)
{
    const EXCEPTION_RECORD* record = thePointers->ExceptionRecord;
    const CONTEXT* context = thePointers->ContextRecord;

    // 1.
    bool imageHlp = LoadImageHlp();

    // 2.
    DWORD thread = Win32Host::CrashingThreadId();
    if (thread == 0)
        thread = GetCurrentThreadId();
    unsigned long long address = (unsigned long long)(uintptr_t)record->ExceptionAddress;
    const char* name = CrashExceptionName(record->ExceptionCode);
    std::string text;
    if (name)
        text = FormatText("Exception: %s (code 0x%x) at address %08llX in thread %X\r\n", name,
                          (unsigned)record->ExceptionCode, address, (unsigned)thread);
    else
        text = FormatText("Unknown exception: (code 0x%x) at address %08llX in thread %X\r\n",
                          (unsigned)record->ExceptionCode, address, (unsigned)thread);

    // 3. and 4.
    char module[2048] = {0};
    uint32_t section = 0;
    uintptr_t offset = 0;
    if (!GetLogicalAddress(record->ExceptionAddress, module, sizeof(module), section, offset))
    {
        module[0] = 0;
        section = 0;
        offset = 0;
    }
    text += "Module: " + FileNameOfPath(module) + "\r\n";
    text += FormatText("Logical Address: %04X:%08X\r\n\r\n", (unsigned)section, (unsigned)offset);
    gCrashTitle = FormatText("Exception at %04X:%08X", (unsigned)section, (unsigned)offset);

    // 5.
    std::string stack;
    if (imageHlp)
        stack = ImageHlpStackWalk(context);
    if (stack.empty())
        stack = FramePointerStackWalk(context);
    text += stack + "\r\n";

    // 6. The x86 lines widened: the 64-bit registers under their R names,
    // 16 digits each, R8 to R15 on a line of their own.
    text += FormatText("RAX:%016llX RBX:%016llX RCX:%016llX RDX:%016llX RSI:%016llX RDI:%016llX\r\n",
                       (unsigned long long)context->Rax, (unsigned long long)context->Rbx,
                       (unsigned long long)context->Rcx, (unsigned long long)context->Rdx,
                       (unsigned long long)context->Rsi, (unsigned long long)context->Rdi);
    text += FormatText("R8:%016llX R9:%016llX R10:%016llX R11:%016llX R12:%016llX R13:%016llX R14:%016llX "
                       "R15:%016llX\r\n",
                       (unsigned long long)context->R8, (unsigned long long)context->R9,
                       (unsigned long long)context->R10, (unsigned long long)context->R11,
                       (unsigned long long)context->R12, (unsigned long long)context->R13,
                       (unsigned long long)context->R14, (unsigned long long)context->R15);
    text += FormatText("RIP:%016llX RSP:%016llX  RBP:%016llX\r\n", (unsigned long long)context->Rip,
                       (unsigned long long)context->Rsp, (unsigned long long)context->Rbp);
    text += FormatText("CS:%04X SS:%04X DS:%04X ES:%04X FS:%04X GS:%04X\r\n", context->SegCs, context->SegSs,
                       context->SegDs, context->SegEs, context->SegFs, context->SegGs);
    text += FormatText("Flags:%08X\r\n\r\n", (unsigned)context->EFlags);

    // 7.
    text += GetSystemInfoText();
    WriteCrashFile(text);

    // 8.
    VeskAppBase* app = gCrashApp;
    if (app)
    {
        app->OnCrash();
        std::string appText = app->GetCrashText();
        if (!appText.empty())
            text += "\r\n" + appText;
        app->PutTextOnClipboard(text);
    }

    // 9. and 10.
    if (imageHlp)
        SymbolizeFromMapFile(text);
    WriteCrashFile(text);

    // 11.
    if (app)
    {
        bool recording = app->mRecordingDemo && app->mDemoBuffer;
        if (recording)
        {
            app->DemoWriteUpdateDelta();
            app->mDemoBuffer->PutBits(0, 1);
            app->mDemoBuffer->PutBits(31, 5);
            app->SaveDemoFile();
            gCrashReportFile = app->mDemoFileName;
        }
        gSendCrashReportFile = recording;
        std::string file = app->GetCrashReportFile();
        if (!file.empty())
        {
            gCrashReportFile = file;
            gSendCrashReportFile = true;
        }
        app->mRecordingDemo = false;
        app->mPlayingDemo = false;
    }

    // 12. and 13.
    ShowCrashWindow(text, gCrashTitle);
    FreeImageHlp();
}

bool LoadImageHlp()
{
    gImageHlp = LoadLibraryA("IMAGEHLP.DLL");
    if (!gImageHlp)
        return false;
    for (int i = 0; i < 8; ++i)
    {
        gImageHlpProcs[i] = GetProcAddress(gImageHlp, kImageHlpEntries[i]);
        if (!gImageHlpProcs[i])
            return false;
    }
    ImageHlpCall<SymSetOptionsProc>(SYM_SET_OPTIONS)(SYMOPT_DEFERRED_LOADS);
    std::string folder = ProgramFolder();
    return ImageHlpCall<SymInitializeProc>(SYM_INITIALIZE)(GetCurrentProcess(),
                                                           folder.empty() ? nullptr : folder.c_str(), TRUE);
}

void FreeImageHlp()
{
    if (gImageHlp && gImageHlpProcs[SYM_CLEANUP])
        ImageHlpCall<SymCleanupProc>(SYM_CLEANUP)(GetCurrentProcess());
    if (gImageHlp)
        FreeLibrary(gImageHlp);
    gImageHlp = nullptr;
}

bool GetLogicalAddress(const void* theAddress, char* theName, size_t theNameSize, uint32_t& theSection,
                       uintptr_t& theOffset)
{
    // 1.
    MEMORY_BASIC_INFORMATION info;
    if (!VirtualQuery(theAddress, &info, sizeof(info)) || info.State != MEM_COMMIT || !info.AllocationBase)
        return false;
    if (!GetMappedFileNameA(GetCurrentProcess(), info.AllocationBase, theName, (DWORD)theNameSize))
        return false;

    // 2. The object file's loadable segments stand for the sections,
    // numbered from 1 in the order of its program headers.
    const unsigned char* base = (const unsigned char*)info.AllocationBase;
    MEMORY_BASIC_INFORMATION headerInfo;
    if (!VirtualQuery(base, &headerInfo, sizeof(headerInfo)) || headerInfo.Protect == PAGE_NOACCESS ||
        headerInfo.RegionSize < sizeof(Elf64_Ehdr) + 64 * sizeof(Elf64_Phdr))
        return false;
    const Elf64_Ehdr* header = (const Elf64_Ehdr*)base;
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_phentsize != sizeof(Elf64_Phdr) || header->e_phoff == 0 || header->e_phoff > 4096 ||
        header->e_phnum == 0 || header->e_phnum > 64)
        return false;
    const Elf64_Phdr* programHeaders = (const Elf64_Phdr*)(base + header->e_phoff);
    uintptr_t bias = 0;
    bool haveBias = false;
    uint32_t number = 0;
    for (int i = 0; i < header->e_phnum; ++i)
    {
        const Elf64_Phdr& segment = programHeaders[i];
        if (segment.p_type != PT_LOAD)
            continue;
        if (!haveBias)
        {
            uintptr_t alignment = segment.p_align ? segment.p_align : 1;
            bias = (uintptr_t)base - (segment.p_vaddr & ~(alignment - 1));
            haveBias = true;
        }
        ++number;
        uintptr_t rva = (uintptr_t)theAddress - bias;
        uintptr_t size = segment.p_filesz > segment.p_memsz ? segment.p_filesz : segment.p_memsz;
        if (segment.p_vaddr <= rva && rva <= segment.p_vaddr + size)
        {
            theSection = number;
            theOffset = rva - segment.p_vaddr;
            return true;
        }
    }
    return false;
}

std::string FileNameOfPath(const std::string& thePath)
{
    size_t back = thePath.rfind('\\');
    size_t forward = thePath.rfind('/');
    size_t cut = back == std::string::npos ? forward : forward == std::string::npos ? back : std::max(back, forward);
    return cut == std::string::npos ? thePath : thePath.substr(cut + 1);
}

bool HexToNumber(uint32_t& theValue, const std::string& theText)
{
    theValue = 0;
    for (char c : theText)
    {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return false;
        theValue = theValue * 16 + (uint32_t)digit;
    }
    return true;
}

std::string ImageHlpStackWalk(const CONTEXT* theContext)
{
    // 1. The x86-64 walk: it takes its registers from the context.
    STACKFRAME frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.AddrPC = {theContext->Rip, 0, AddrModeFlat};
    frame.AddrStack = {theContext->Rsp, 0, AddrModeFlat};
    frame.AddrFrame = {theContext->Rbp, 0, AddrModeFlat};
    CONTEXT context = *theContext;
    HANDLE process = GetCurrentProcess();
    HANDLE thread = GetCurrentThread();
    auto stackWalk = ImageHlpCall<StackWalkProc>(STACK_WALK);
    auto tableAccess = ImageHlpCall<SymFunctionTableAccessProc>(SYM_FUNCTION_TABLE_ACCESS);
    auto moduleBase = ImageHlpCall<SymGetModuleBaseProc>(SYM_GET_MODULE_BASE);

    // 2.
    if (!stackWalk(IMAGE_FILE_MACHINE_AMD64, process, thread, &frame, &context, nullptr, tableAccess, moduleBase,
                   nullptr))
        return FormatText("StackWalk failed (error %d)\r\n", (int)GetLastError());

    // 3.
    std::string text;
    const size_t kNameLength = 512;
    alignas(IMAGEHLP_SYMBOL) unsigned char symbolSpace[sizeof(IMAGEHLP_SYMBOL) + kNameLength];
    for (int depth = 0; depth < 256 && frame.AddrFrame.Offset != 0 && frame.AddrPC.Offset != 0; ++depth)
    {
        IMAGEHLP_SYMBOL* symbol = reinterpret_cast<IMAGEHLP_SYMBOL*>(symbolSpace);
        std::memset(symbolSpace, 0, sizeof(symbolSpace));
        symbol->SizeOfStruct = sizeof(IMAGEHLP_SYMBOL);
        symbol->MaxNameLength = kNameLength;
        DWORD64 displacement = 0;
        if (ImageHlpCall<SymGetSymFromAddrProc>(SYM_GET_SYM_FROM_ADDR)(process, frame.AddrPC.Offset, &displacement,
                                                                       symbol))
        {
            char name[256] = {0};
            ImageHlpCall<UnDecorateSymbolNameProc>(UNDECORATE_SYMBOL_NAME)(symbol->Name, name, sizeof(name), 0x47F8);
            text += FormatText("%08llX %08llX %s+%X\r\n", (unsigned long long)frame.AddrFrame.Offset,
                               (unsigned long long)frame.AddrPC.Offset, name, (unsigned)displacement);
        }
        else
        {
            char module[2048] = {0};
            uint32_t section = 0;
            uintptr_t offset = 0;
            if (!GetLogicalAddress((const void*)(uintptr_t)frame.AddrPC.Offset, module, sizeof(module), section,
                                   offset))
                module[0] = 0;
            text += FormatText("%08llX %08llX %04X:%08X %s\r\n", (unsigned long long)frame.AddrFrame.Offset,
                               (unsigned long long)frame.AddrPC.Offset, (unsigned)section, (unsigned)offset,
                               FileNameOfPath(module).c_str());
        }
        text += FormatText("Params: %08llX %08llX %08llX %08llX\r\n\r\n", (unsigned long long)frame.Params[0],
                           (unsigned long long)frame.Params[1], (unsigned long long)frame.Params[2],
                           (unsigned long long)frame.Params[3]);
        if (!stackWalk(IMAGE_FILE_MACHINE_AMD64, process, thread, &frame, &context, nullptr, tableAccess,
                       moduleBase, nullptr))
            break;
    }
    return text;
}

std::string FramePointerStackWalk(const CONTEXT* theContext)
{
    std::string text;
    uintptr_t pc = (uintptr_t)theContext->Rip;
    uintptr_t frame = (uintptr_t)theContext->Rbp;
    for (int depth = 0; depth < 256; ++depth)
    {
        char module[2048] = {0};
        uint32_t section = 0;
        uintptr_t offset = 0;
        if (!GetLogicalAddress((const void*)pc, module, sizeof(module), section, offset))
        {
            module[0] = 0;
            section = 0;
            offset = 0;
        }
        text += FormatText("%08llX  %08llX  %04X:%08X %s\r\n", (unsigned long long)pc, (unsigned long long)frame,
                           (unsigned)section, (unsigned)offset, FileNameOfPath(module).c_str());
        // Both saved words must lie in the thread's writable stack.
        if (IsBadWritePtr((void*)frame, 2 * sizeof(uintptr_t)))
            break;
        pc = ((const uintptr_t*)frame)[1];
        uintptr_t next = ((const uintptr_t*)frame)[0];
        if (next % sizeof(uintptr_t) != 0 || next <= frame)
            break;
        frame = next;
    }
    return text;
}

std::string GetSystemInfoText()
{
    // 1.
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof(version));
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    std::string text = "Windows Ver: ";
    text += version.dwPlatformId == 2 ? "NT " : "9x ";
    text += FormatText("%d.%d", (int)version.dwMajorVersion, (int)version.dwMinorVersion);
    text += std::string(" ") + version.szCSDVersion + " " + "Build " +
            FormatText("%d", (int)version.dwBuildNumber) + "\r\n";

    // 2.
    if (gCrashApp)
    {
        const char* libraries[2][2] = {{"ddraw.dll", "DDraw Ver: "}, {"dsound.dll", "DSound Ver: "}};
        for (const auto& library : libraries)
        {
            HMODULE module = LoadLibraryA(library[0]);
            if (!module)
                continue;
            char path[256] = {0};
            GetModuleFileNameA(module, path, sizeof(path) - 1);
            text += library[1] + gCrashApp->ReadProductVersion(path) + "\r\n";
            FreeLibrary(module);
        }
    }
    return text;
}

void MapFileTables::ReadLine(const std::string& theLine)
{
    uint32_t segment = 0;
    uint32_t offset = 0;
    if (theLine.size() > 22 && theLine[5] == ':')
    {
        if (HexToNumber(segment, theLine.substr(1, 4)) && HexToNumber(offset, theLine.substr(6, 8)) &&
            theLine[20] == ' ')
        {
            size_t blank = theLine.find(' ', 21);
            if (blank != std::string::npos)
                mSymbols[MapAddress(segment, offset)] = theLine.substr(21, blank - 21);
        }
        return;
    }
    if (theLine.compare(0, 12, "Line numbers") == 0)
    {
        size_t open = theLine.find('(');
        size_t close = theLine.rfind(')');
        if (open == std::string::npos)
            mCurrentSource.clear();
        else if (close == std::string::npos || close < open)
            mCurrentSource = theLine.substr(open + 1);
        else
            mCurrentSource = theLine.substr(open + 1, close - open - 1);
        return;
    }
    if (!mCurrentSource.empty() && theLine.size() == 80)
    {
        for (size_t at = 0; at < 80; at += 20)
        {
            std::string record = theLine.substr(at, 20);
            if (record[11] != ':' || !HexToNumber(segment, record.substr(7, 4)) ||
                !HexToNumber(offset, record.substr(12, 8)))
                continue;
            mLines[MapAddress(segment, offset)] = std::make_pair(mCurrentSource, std::atoi(record.substr(0, 6).c_str()));
        }
    }
}

void MapFileTables::Symbolize(std::string& theText) const
{
    for (size_t k = 4; k + 8 < theText.size(); ++k)
    {
        if (theText[k] != ':')
            continue;
        uint32_t segment = 0;
        uint32_t offset = 0;
        if (!HexToNumber(segment, theText.substr(k - 4, 4)) || !HexToNumber(offset, theText.substr(k + 1, 8)))
            continue;
        MapAddress key(segment, offset);
        auto symbol = FindNearest(mSymbols, key);
        if (symbol == mSymbols.end())
            continue;
        std::string replacement = symbol->second;
        if (offset != symbol->first.second)
            replacement += FormatText("+0x%X", (unsigned)(offset - symbol->first.second));
        auto line = FindNearest(mLines, key);
        if (line != mLines.end())
            replacement += FormatText("\r\n    %s line %d +0x%X", line->second.first.c_str(), line->second.second,
                                      (unsigned)(offset - line->first.second));
        theText.replace(k - 4, 13, replacement);
        // Go on after the name put in: it may itself hold an address.
        k = k - 4 + replacement.size() - 1;
    }
}

void SymbolizeFromMapFile(std::string& theText)
{
    // 1. Only a map file beside the program is trusted.
    std::string folder = ProgramFolder();
    if (folder.empty())
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.map").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::string path = folder + "\\" + found.cFileName;
    FindClose(search);
    FILE* file = win_fopen(path.c_str(), "r");
    if (!file)
        return;

    // 2.
    MapFileTables tables;
    char line[4097];
    while (std::fgets(line, sizeof(line), file))
    {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        tables.ReadLine(text);
    }
    std::fclose(file);

    // 3.
    tables.Symbolize(theText);
}

void WriteCrashFile(const std::string& theText)
{
    int file = _open("crash.txt", _O_WRONLY | _O_CREAT | _O_TRUNC, _S_IREAD | _S_IWRITE);
    if (file < 0)
        return;
    _write(file, theText.data(), (unsigned)theText.size());
    _write(file, "\n", 1);
    _close(file);
}

} // namespace Vesk
