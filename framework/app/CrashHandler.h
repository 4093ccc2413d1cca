// The process-wide unhandled-exception filter: it builds the crash text
// (exception, module and logical address, stack, registers, system and
// application lines), writes "crash.txt", copies the text to the clipboard,
// saves a demo being recorded and shows the crash window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Vesk
{

class VeskAppBase;

extern VeskAppBase* gCrashApp;
extern LPTOP_LEVEL_EXCEPTION_FILTER gPreviousCrashFilter;
extern HMODULE gImageHlp;
extern std::string gCrashTitle;
extern std::string gCrashText;
extern std::string gCrashReportFile;
extern bool gSendCrashReportFile;

void InstallCrashHandler();
void RemoveCrashHandler();
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* thePointers);
void ReportCrash(EXCEPTION_POINTERS* thePointers);
bool LoadImageHlp();
void FreeImageHlp();
bool GetLogicalAddress(const void* theAddress, char* theName, size_t theNameSize, uint32_t& theSection,
                       uintptr_t& theOffset);
std::string FileNameOfPath(const std::string& thePath);
bool HexToNumber(uint32_t& theValue, const std::string& theText);
std::string ImageHlpStackWalk(const CONTEXT* theContext);
std::string FramePointerStackWalk(const CONTEXT* theContext);
std::string GetSystemInfoText();
void SymbolizeFromMapFile(std::string& theText);
void WriteCrashFile(const std::string& theText);
// The name of an exception code, or null for a code outside the table.
const char* CrashExceptionName(uint32_t theCode);

// The symbol and line tables of a linker map file, keyed by (segment, offset).
typedef std::pair<uint32_t, uint32_t> MapAddress;
struct MapFileTables
{
    std::map<MapAddress, std::string> mSymbols;
    std::map<MapAddress, std::pair<std::string, int>> mLines;
    std::string mCurrentSource;

    // One line of the map file, without its line end.
    void ReadLine(const std::string& theLine);
    // Replaces every "SSSS:OOOOOOOO" of the text that a symbol covers.
    void Symbolize(std::string& theText) const;
};

} // namespace Vesk
