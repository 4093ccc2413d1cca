// The command line: name or name=value options, applied one by one through
// a virtual operation so that a product layer can add its own.
#include <cstdio>
#include <set>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Common.h"

namespace Vesk
{

void VeskAppBase::ReadCommandLine()
{
    std::string line = GetCommandLineA();
    size_t start = 0;
    bool haveName = true;
    if (!line.empty() && line[0] == '"')
    {
        size_t close = line.find('"', 1);
        if (close == std::string::npos)
            haveName = false;
        else
            start = close + 1;
    }
    if (haveName)
    {
        size_t blank = line.find(' ', start);
        if (blank != std::string::npos)
            SplitCommandLine(line.substr(blank + 1));
    }
    mCommandLineRead = true;
}

void VeskAppBase::SplitCommandLine(const std::string& theText)
{
    std::string name, value;
    bool inQuotes = false, inValue = false;
    for (size_t i = 0; i < theText.size(); ++i)
    {
        char c = theText[i];
        bool tokenEnded = false;
        if (c == '"')
        {
            inQuotes = !inQuotes;
            tokenEnded = !inQuotes;
        }
        else if (c == ' ' && !inQuotes)
            tokenEnded = true;
        else if (c == '=')
            inValue = true;
        else if (inValue)
            value += c;
        else
            name += c;
        if ((tokenEnded || i + 1 == theText.size()) && !name.empty())
        {
            ApplyCommandLineOption(name, value);
            name.clear();
            value.clear();
            inValue = false;
        }
    }
}

void VeskAppBase::ApplyCommandLineOption(const std::string& theName, const std::string& theValue)
{
    if (theName == "-play")
    {
        mPlayingDemo = true;
        mRecordingDemo = false;
    }
    else if (theName == "-recnum")
    {
        int count = 0;
        if (!ParseInt(theValue, count) || count <= 0)
            count = 5;
        int last = PruneDemoFiles(NumberedDemoFolder() + mDemoPrefix, count, true);
        mDemoFileName = NumberedDemoFolder() + mDemoPrefix + std::to_string(last + 1) + ".dmo";
        mRecordingDemo = true;
        mPlayingDemo = false;
    }
    else if (theName == "-playnum")
    {
        int number = 0;
        ParseInt(theValue, number);
        int k = number - 1 < 0 ? 0 : number - 1;
        int last = PruneDemoFiles(NumberedDemoFolder() + mDemoPrefix, k, false);
        mDemoFileName = NumberedDemoFolder() + mDemoPrefix + std::to_string(last - k) + ".dmo";
        mRecordingDemo = false;
        mPlayingDemo = true;
    }
    else if (theName == "-record")
    {
        mRecordingDemo = true;
        mPlayingDemo = false;
    }
    else if (theName == "-demofile")
    {
        mDemoFileName = IsAbsoluteDemoPath(theValue) ? theValue : GetWritableDataFolder() + theValue;
    }
    else if (theName == "-crash")
    {
        // Deliberate fault for the crash handler.
        volatile int* nowhere = nullptr;
        *nowhere = 0;
    }
    else if (theName == "-screensaver")
        mScreenSaverMode = true;
    else if (theName == "-changedir")
        mProgramFolder = theValue;
    else
    {
        ShowError(PropertyText("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ") + theName);
        ExitProcessClean(kExitStartFailed);
    }
}

std::string VeskAppBase::NumberedDemoFolder()
{
    // Searched, written and played in one folder, whatever the start folder:
    // the writable data folder, or without one the program folder (where
    // the working folder moves at start-up).
    std::string folder = GetWritableDataFolder();
    return folder.empty() ? EnsureTrailingSeparator(mProgramFolder) : folder;
}

int VeskAppBase::PruneDemoFiles(const std::string& thePath, int theKeep, bool deleteOldest)
{
    // thePath is a folder and the file names' prefix.
    size_t separator = thePath.find_last_of("/\\");
    std::string thePrefix = separator == std::string::npos ? thePath : thePath.substr(separator + 1);
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((thePath + "*.dmo").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    std::set<int> numbers;
    do
    {
        // The whole name must match: the prefix, a number and ".dmo".
        std::string name = data.cFileName;
        int number;
        char tail[8] = {0};
        if (name.compare(0, thePrefix.size(), thePrefix) == 0 &&
            std::sscanf(name.c_str() + thePrefix.size(), "%d%7s", &number, tail) == 2 &&
            std::string(tail) == ".dmo")
            numbers.insert(number);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    if (numbers.empty())
        return 0;
    if (deleteOldest && (int)numbers.size() >= theKeep)
        DeleteFileA((thePath + std::to_string(*numbers.begin()) + ".dmo").c_str());
    return *numbers.rbegin();
}

} // namespace Vesk
