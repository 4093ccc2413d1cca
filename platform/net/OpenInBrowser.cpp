#include "platform/net/OpenInBrowser.h"

#include <climits>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace NetHost
{
namespace
{
bool IsPlainText(const std::string& theText)
{
    for (unsigned char c : theText)
        if (c <= 0x20 || c >= 0x7F)
            return false;
    return !theText.empty();
}

bool StartsWith(const std::string& theText, const char* thePrefix)
{
    return theText.compare(0, std::char_traits<char>::length(thePrefix), thePrefix) == 0;
}
} // namespace

bool BrowserTarget(const std::string& theAddress, std::string& theTarget)
{
    if (StartsWith(theAddress, "http://") || StartsWith(theAddress, "https://"))
    {
        if (!IsPlainText(theAddress))
            return false;
        theTarget = theAddress;
        return true;
    }
    if (!StartsWith(theAddress, "file://"))
        return false;
    std::string path = theAddress.substr(7);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    char resolved[PATH_MAX];
    char folder[PATH_MAX];
    if (!realpath(path.c_str(), resolved) || !getcwd(folder, sizeof(folder)) )
        return false;
    char folderResolved[PATH_MAX];
    if (!realpath(folder, folderResolved))
        return false;
    std::string inside = resolved;
    std::string base = std::string(folderResolved) + "/";
    struct stat info;
    if (!StartsWith(inside, base.c_str()) || stat(resolved, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    theTarget = inside;
    return true;
}

bool RunBrowser(const std::string& theTarget)
{
    char program[] = "xdg-open";
    std::string argument = theTarget;
    char* argv[] = {program, &argument[0], nullptr};
    pid_t child;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) < 0)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace NetHost
