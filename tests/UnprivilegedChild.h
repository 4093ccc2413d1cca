// Permission checks mean nothing to root, and CI runs as root: such a check
// runs in a child that has given root up. Use inside EXPECT_EXIT with the
// threadsafe death-test style; the child's exit code tells the result.
#pragma once

#include <grp.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace UnprivilegedChild
{
// The uid and gid of "nobody" on Debian.
const uid_t kUser = 65534;
const gid_t kGroup = 65534;

// Drops root, if held, for good; then makes and returns a folder of the
// child's own under /tmp (the parent's scratch folders are closed to it).
// Ends the child with code 90 when either fails.
inline std::string BecomeOrdinaryUser()
{
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kGroup) != 0 || setuid(kUser) != 0))
        _exit(90);
    char folder[] = "/tmp/quobble-unprivileged-XXXXXX";
    if (!mkdtemp(folder))
        _exit(90);
    return folder;
}
}
