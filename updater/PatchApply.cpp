// PatchArchive::Apply: checks, builds and verifies every new file in an
// owner-only staging folder inside the installation's own entry, then
// commits the touched files under a journal, so an interrupted or failed
// commit is rolled back (now, or by the next recovery of the installation).
#include <algorithm>
#include <map>
#include <new>
#include <set>
#include <vector>

#include "updater/ApplyFaults.h"
#include "updater/ContentUpdateInformation.h"
#include "updater/InstallationState.h"
#include "updater/PatchArchive.h"
#include "win32/HostExactNames.h"
#include "win32/WinCrtFiles.h"
#include "win32/WinFiles.h"
#include "win32/WinWideFiles.h"

namespace DiffArchive
{
bool (*gApplyFileStepHook)() = nullptr;

namespace
{
using VeskCommon::WideString;

BOOL Move(const WideString& from, const WideString& to, DWORD flags)
{
    return ApplyFileStepAllowed() && MoveFileExW(from.c_str(), to.c_str(), flags);
}

BOOL MakeFolder(const WideString& path, LPSECURITY_ATTRIBUTES security)
{
    return ApplyFileStepAllowed() && CreateDirectoryW(path.c_str(), security);
}

size_t DepthOf(const WideString& name)
{
    size_t depth = 0;
    for (WCHAR c : name)
        depth += c == u'/' || c == u'\\';
    return depth;
}

// The installation holds nothing but folders and plain files (the
// library's own entry at the top is not looked at).
bool IsPlainTree(const WideString& folder, bool top)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(VeskCommon::ResolveWidePath(u"*.*", folder).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do
    {
        WideString name(data.cFileName);
        if (name == u"." || name == u".." || (top && NameKey(name) == NameKey(kStateEntryName)))
            continue;
        WideString path = VeskCommon::ResolveWidePath(name, folder);
        DWORD attributes = data.dwFileAttributes | GetFileAttributesW(path.c_str());
        if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
            ok = false;
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = IsPlainTree(path, false);
    } while (ok && FindNextFileW(search, &data));
    FindClose(search);
    return ok;
}

// Every entry of the folder on disk is a file the commit deletes or a
// folder it removes.
bool EmptiedByCommit(const WideString& name, const WideString& target, const std::set<WideString>& deleted,
                     const std::set<WideString>& removed)
{
    WIN32_FIND_DATAW data;
    WideString folder = VeskCommon::ResolveWidePath(name, target);
    HANDLE search = FindFirstFileW(VeskCommon::ResolveWidePath(u"*.*", folder).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool emptied = true;
    do
    {
        WideString entry(data.cFileName);
        if (entry == u"." || entry == u"..")
            continue;
        WideString key = NameKey(name + u"/" + entry);
        emptied = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? removed.count(key) != 0
                                                                     : deleted.count(key) != 0;
    } while (emptied && FindNextFileW(search, &data));
    FindClose(search);
    return emptied;
}

// What one folder of the installation holds, listed once: by NameKey of
// the whole name, the entry's own spelling and attributes.
struct FolderEntry
{
    WideString mName;
    DWORD mAttributes;
};

class FolderListings
{
public:
    explicit FolderListings(const WideString& target) : mTarget(target) {}
    // The entry named name, or null when there is none.
    const FolderEntry* Find(const WideString& name)
    {
        std::map<WideString, FolderEntry>& listing = ListingOf(VeskCommon::FolderPartOf(name));
        auto found = listing.find(NameKey(name));
        return found == listing.end() ? nullptr : &found->second;
    }
    // A folder the commit makes has nothing in it yet; it is spelled in
    // its parent as the commit makes it.
    void MarkNew(const WideString& folder)
    {
        mListings[NameKey(folder)];
        WideString parent = VeskCommon::FolderPartOf(folder);
        ListingOf(parent)[NameKey(folder)] = {LastPartOf(folder), FILE_ATTRIBUTE_DIRECTORY};
    }
    // name as the installation spells it: each part takes the spelling of
    // the entry it names, a part without one keeps its own.
    WideString Spelled(const WideString& name)
    {
        WideString folder = VeskCommon::FolderPartOf(name);
        const FolderEntry* found = Find(name);
        WideString own = found != nullptr ? found->mName : LastPartOf(name);
        return folder.empty() ? own : Spelled(folder) + u"/" + own;
    }
    static WideString LastPartOf(const WideString& name)
    {
        size_t last = name.find_last_of(u"\\/");
        return last == WideString::npos ? name : name.substr(last + 1);
    }

private:
    std::map<WideString, FolderEntry>& ListingOf(const WideString& folder)
    {
        auto listing = mListings.find(NameKey(folder));
        if (listing == mListings.end())
            listing = mListings.emplace(NameKey(folder), List(folder)).first;
        return listing->second;
    }

    std::map<WideString, FolderEntry> List(const WideString& folder) const
    {
        std::map<WideString, FolderEntry> entries;
        WIN32_FIND_DATAW data;
        WideString path = folder.empty() ? mTarget : VeskCommon::ResolveWidePath(folder, mTarget);
        HANDLE search = FindFirstFileW(VeskCommon::ResolveWidePath(u"*.*", path).c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return entries;
        do
        {
            WideString name(data.cFileName);
            if (name != u"." && name != u"..")
                entries[NameKey(folder.empty() ? name : folder + u"/" + name)] = {name, data.dwFileAttributes};
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return entries;
    }

    WideString mTarget;
    std::map<WideString, std::map<WideString, FolderEntry>> mListings;
};

// Where the commit finds and puts one touched file, both spelled as the
// installation spells its folders, so the file steps need no lookup
// without regard to case: the file the installation holds under the name
// (when there is one), and where the new one lands, under the archive's
// spelling of its own name.
struct PlannedFile
{
    WideString mInstalled;
    WideString mLanding;
};

// Plans the commit: every touched file, the folders new files need and the
// folders deletions empty (when no new file lies under them). False, with
// nothing changed, when a name stands for a folder in the installation.
bool PlanCommit(const WideString& target, const ApplyStage& stage, Journal& journal, std::vector<PlannedFile>& planned)
{
    std::set<WideString> deleted, kept, removed; // kept: folders a new file lies in
    std::map<WideString, WideString> emptiable;  // by key
    FolderListings listings(target);
    unsigned number = 0;
    for (const auto& entry : stage.mFiles)
    {
        const StagedFile& staged = entry.second;
        WideString path = VeskCommon::ResolveWidePath(staged.mName, target);
        // Names were checked when the archive was read; a path that still
        // leaves the installation is refused before anything is touched.
        if (!Nimbrel::IsInsideFolder(path, target) ||
            (!staged.mStagedPath.empty() && !Nimbrel::IsInsideFolder(staged.mStagedPath, stage.mTempFolder)))
            return false;
        JournalFile record;
        record.mNumber = number++;
        record.mName = staged.mName;
        WideString folder = VeskCommon::FolderPartOf(staged.mName);
        if (const FolderEntry* found = listings.Find(staged.mName))
        {
            if (found->mAttributes & FILE_ATTRIBUTE_DIRECTORY)
                return false;
            record.mExisted = true;
            // A roll-back puts the file back under its own spelling.
            record.mOriginalName = folder.empty() ? found->mName : folder + u"/" + found->mName;
        }
        journal.mFiles.push_back(record);
        PlannedFile place;
        if (record.mExisted)
            place.mInstalled = listings.Spelled(staged.mName);
        if (staged.mDeleted)
        {
            deleted.insert(entry.first);
            for (; !folder.empty(); folder = VeskCommon::FolderPartOf(folder))
                emptiable.emplace(NameKey(folder), folder);
            planned.push_back(place);
            continue;
        }
        // Folders the new file needs, outermost first; each folder is
        // looked at once.
        size_t insertAt = journal.mMadeFolders.size();
        for (; !folder.empty(); folder = VeskCommon::FolderPartOf(folder))
        {
            if (!kept.insert(NameKey(folder)).second)
                break;
            if (VeskCommon::FileExists(VeskCommon::ResolveWidePath(folder, target)))
            {
                for (WideString up = VeskCommon::FolderPartOf(folder); !up.empty(); up = VeskCommon::FolderPartOf(up))
                    kept.insert(NameKey(up));
                break;
            }
            listings.MarkNew(folder);
            journal.mMadeFolders.insert(journal.mMadeFolders.begin() + insertAt, folder);
        }
        folder = VeskCommon::FolderPartOf(staged.mName);
        WideString own = FolderListings::LastPartOf(staged.mName);
        place.mLanding = folder.empty() ? own : listings.Spelled(folder) + u"/" + own;
        planned.push_back(place);
    }
    std::vector<WideString> candidates;
    for (const auto& folder : emptiable)
    {
        if (kept.count(folder.first) == 0)
            candidates.push_back(folder.second);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const WideString& a, const WideString& b) { return DepthOf(a) > DepthOf(b); });
    for (const WideString& folder : candidates)
    {
        if (EmptiedByCommit(folder, target, deleted, removed))
        {
            removed.insert(NameKey(folder));
            journal.mRemovedFolders.push_back(folder);
        }
    }
    return true;
}

bool Commit(InstallationState& state, const ApplyStage& stage)
{
    const WideString& target = state.Target();
    Journal journal;
    std::vector<PlannedFile> planned;
    if (!PlanCommit(target, stage, journal, planned) || !state.WriteJournal(journal))
        return false;
    SECURITY_ATTRIBUTES ownerOnly = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    bool ok = MakeFolder(state.BackupFolder(), &ownerOnly) != FALSE;
    for (const WideString& folder : journal.mMadeFolders)
        ok = ok && MakeFolder(VeskCommon::ResolveWidePath(folder, target), nullptr);
    size_t number = 0;
    for (auto it = stage.mFiles.begin(); ok && it != stage.mFiles.end(); ++it, ++number)
    {
        const JournalFile& record = journal.mFiles[number];
        const StagedFile& staged = it->second;
        WideString path = VeskCommon::ResolveWidePath(planned[number].mLanding, target);
        WideString backup = SpreadPath(state.BackupFolder(), record.mNumber, true);
        // Staging and backups lie inside the installation: every step is
        // a rename within one file system.
        if (record.mExisted)
            ok = Move(VeskCommon::ResolveWidePath(planned[number].mInstalled, target), backup, 0);
        // The plan knows nothing holds the name now: looking it up again
        // without regard to case would scan its folder once a file.
        Win32Host::ExactNames exact;
        if (ok && staged.mContents != nullptr)
            ok = WriteWholeFile(path, *staged.mContents);
        else if (ok && !staged.mDeleted)
            ok = Move(staged.mStagedPath, path, 0);
        // A new file is plain already; only other attributes need setting.
        if (ok && !staged.mDeleted && (staged.mAttributes & ~DWORD(FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE)) != 0)
            SetFileAttributesW(path.c_str(), staged.mAttributes);
    }
    for (auto it = journal.mRemovedFolders.begin(); ok && it != journal.mRemovedFolders.end(); ++it)
        ok = ApplyFileStepAllowed() && RemoveDirectoryW(VeskCommon::ResolveWidePath(*it, target).c_str());
    // Removing the journal is the commit point.
    if (!ok || !state.EndJournal())
    {
        state.RollBack(journal);
        return false;
    }
    return true;
}
} // namespace

ApplyResult PatchArchive::Apply(const WideString& folder)
{
    WideString target = InstallationState::CanonicalFolder(folder);
    DWORD attributes = target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return APPLY_FAILED;
    InstallationState state(target);
    if (!state.Acquire(true))
        return APPLY_FAILED;
    ApplyResult result = APPLY_FAILED;
    try
    {
        result = ApplyLocked(state);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory: a commit it stopped is rolled back by the journal.
        state.Recover();
    }
    state.Release();
    return result;
}

ApplyResult PatchArchive::ApplyLocked(InstallationState& state)
{
    const WideString& target = state.Target();
    SECURITY_ATTRIBUTES ownerOnly = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    if (!state.Recover() || !IsPlainTree(target, true) || !MakeFolder(state.StageFolder(), &ownerOnly))
        return APPLY_FAILED;
    ApplyStage stage;
    stage.mTarget = target;
    stage.mTempFolder = state.StageFolder();
    for (auto& instruction : mInstructions)
    {
        if (!instruction->Check(stage))
            return APPLY_FAILED;
    }
    for (auto& instruction : mInstructions)
        instruction->Apply(stage);
    for (auto& instruction : mInstructions)
    {
        if (!instruction->Verify(stage))
            return APPLY_VERIFY_FAILED;
    }
    // A file edited in the installation since it was checked stops the
    // apply before anything is replaced.
    for (auto& instruction : mInstructions)
    {
        auto* change = dynamic_cast<ChangeFileInstruction*>(instruction.get());
        if (change != nullptr && change->ReadsInstalledFile() &&
            !FileDigestMatches(VeskCommon::ResolveWidePath(change->OldEntry()->mName, target), *change->OldEntry()))
            return APPLY_FAILED;
    }
    return Commit(state, stage) ? APPLY_OK : APPLY_FAILED;
}
} // namespace DiffArchive
