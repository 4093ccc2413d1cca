// A per-user note for each running package download and install job,
// naming the package and, for an install, its installation. The note is
// held locked while the work runs, so a note that can be locked was left by
// a process that died: the next manager (or check) recovers that
// installation and removes the package and the note.
#pragma once

#include "updater/WideCommon.h"
#include "win32/WinTypes.h"

namespace Nimbrel
{
class PackageNote
{
public:
    PackageNote() = default;
    PackageNote(const PackageNote&) = delete;
    PackageNote& operator=(const PackageNote&) = delete;
    ~PackageNote() { Remove(); }

    // Writes and locks the note (target empty for a download); false when
    // it cannot be made.
    bool Create(const VeskCommon::WideString& target, const VeskCommon::WideString& archive);
    void Remove();

    // Recovers the installation of every note no live job holds, removes
    // its package and the note. Notes of running jobs are left alone.
    static void RecoverAbandoned();

private:
    VeskCommon::WideString mPath;
    HANDLE mFile = INVALID_HANDLE_VALUE;
};
} // namespace Nimbrel
