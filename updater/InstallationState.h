// The library's own entry inside an installation folder: the lock that lets
// one apply at a time work on it, the commit journal with the backups it
// names, and the staging folder. Recover puts back whatever a dead apply
// left half done; Release leaves nothing of the entry behind.
#pragma once

#include <vector>

#include "updater/WideCommon.h"
#include "win32/WinTypes.h"

namespace DiffArchive
{
// One file of a commit: its number (backup name), whether a file existed
// at its place, its name in the archive and, when it existed, the name the
// installation spelt it with.
struct JournalFile
{
    unsigned mNumber = 0;
    bool mExisted = false;
    VeskCommon::WideString mName;
    VeskCommon::WideString mOriginalName;
};

struct Journal
{
    std::vector<JournalFile> mFiles;
    std::vector<VeskCommon::WideString> mMadeFolders;    // outermost first
    std::vector<VeskCommon::WideString> mRemovedFolders; // innermost first
};

class InstallationState
{
public:
    // target must be canonical (CanonicalFolder).
    explicit InstallationState(const VeskCommon::WideString& target);
    InstallationState(const InstallationState&) = delete;
    InstallationState& operator=(const InstallationState&) = delete;
    ~InstallationState();

    // One absolute spelling per folder: ".", "..", doubled and trailing
    // separators resolved. Empty when the path cannot be formed.
    static VeskCommon::WideString CanonicalFolder(const VeskCommon::WideString& folder);

    // Takes the installation's lock; waits for another apply when wait is
    // set, else gives false at once while one runs.
    bool Acquire(bool wait);
    // Rolls back a commit that stopped before its end and removes staging
    // and backups left by a dead apply. Needs the lock.
    bool Recover();
    // Removes the whole entry (the lock last) and lets the lock go.
    void Release();

    bool WriteJournal(const Journal& journal);
    // Puts every journalled file back as it was before the commit began;
    // the journal goes only once all of it is back.
    bool RollBack(const Journal& journal);
    // The commit point: once the journal is gone the new files stand.
    bool EndJournal();

    const VeskCommon::WideString& Target() const { return mTarget; }
    const VeskCommon::WideString& Entry() const { return mEntry; }
    const VeskCommon::WideString& StageFolder() const { return mStage; }
    const VeskCommon::WideString& BackupFolder() const { return mBackup; }
    VeskCommon::WideString BackupOf(unsigned number) const;

private:
    bool ReadJournal(Journal& journal) const;
    void RemoveLeftovers();

    VeskCommon::WideString mTarget, mEntry, mLock, mJournal, mStage, mBackup;
    HANDLE mLockFile;
};
} // namespace DiffArchive
