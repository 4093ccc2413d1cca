// The command line from /proc/self/cmdline and the process end.
#include "win32/WinProcess.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "WindowHost.h"

namespace
{
std::string gCommandLine;
bool gCommandLineRead = false;

std::string QuoteArgument(const std::string& arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
        return arg;
    std::string quoted = "\"";
    for (char c : arg)
        quoted += c == '"' ? '\'' : c; // a quote cannot be carried inside quotes
    return quoted + "\"";
}
} // namespace

LPSTR GetCommandLineA()
{
    if (!gCommandLineRead)
    {
        gCommandLineRead = true;
        std::ifstream file("/proc/self/cmdline", std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::string current;
        for (char c : raw)
        {
            if (c == 0)
            {
                args.push_back(current);
                current.clear();
            }
            else
                current += c;
        }
        if (!current.empty())
            args.push_back(current);
        for (size_t i = 0; i < args.size(); ++i)
        {
            if (i)
                gCommandLine += ' ';
            // The program name is always quoted, as Windows shells start programs.
            gCommandLine += i == 0 ? "\"" + args[i] + "\"" : QuoteArgument(args[i]);
        }
    }
    return &gCommandLine[0];
}

void ExitProcess(UINT code)
{
    std::fflush(nullptr);
    Win32Host::CloseInstanceMailbox();
    _exit((int)code);
}
