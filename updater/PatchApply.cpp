// PatchArchive::Apply: checks, builds and verifies every new file in an
// owner-only temporary folder, then commits the touched files into the
// installation under a journal, so an interrupted or failed commit is rolled
// back (now, or by the next apply to the same installation).
#include <cstdlib>
#include <vector>

#include "updater/ApplyFaults.h"
#include "updater/ContentUpdateInformation.h"
#include "updater/PatchArchive.h"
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

BOOL Delete(const WideString& path)
{
    return ApplyFileStepAllowed() && DeleteFileW(path.c_str());
}

BOOL MakeFolder(const WideString& path, LPSECURITY_ATTRIBUTES security)
{
    return ApplyFileStepAllowed() && CreateDirectoryW(path.c_str(), security);
}

struct JournalFile
{
    unsigned mNumber;
    bool mExisted;
    WideString mName;
};

struct Journal
{
    std::vector<JournalFile> mFiles;
    std::vector<WideString> mFolders; // made by the commit, in making order
};

struct SideFiles
{
    WideString mLock, mJournal, mBackup;
    explicit SideFiles(const WideString& target)
    {
        WideString base = VeskCommon::StripTrailingSlash(target);
        mLock = base + u".nimbrel-lock";
        mJournal = base + u".nimbrel-journal";
        mBackup = base + u".nimbrel-backup";
    }
    WideString BackupOf(unsigned number) const
    {
        return VeskCommon::ResolveWidePath(VeskCommon::FormatWideText(u"%u", number), mBackup);
    }
};

WideString HexOf(const WideString& text)
{
    WideString out;
    for (WCHAR c : text)
        out += VeskCommon::FormatWideText(u"%04X", unsigned(c));
    return out;
}

bool TextOfHex(const std::string& hex, WideString& out)
{
    if (hex.size() % 4 != 0)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 4)
    {
        int value = 0;
        if (!VeskCommon::ParseWideInt(u"0x" + VeskCommon::WidenText(hex.substr(i, 4)), value))
            return false;
        out += WCHAR(value);
    }
    return true;
}

WideString NewPathOf(const WideString& path, unsigned number)
{
    WideString folder = VeskCommon::FolderPartOf(path);
    return VeskCommon::ResolveWidePath(VeskCommon::FormatWideText(u".nimbrel-new-%u", number), folder);
}

bool WriteJournal(const SideFiles& side, const Journal& journal)
{
    std::string text;
    for (const JournalFile& f : journal.mFiles)
        text += "F " + std::to_string(f.mNumber) + " " + (f.mExisted ? "1 " : "0 ") +
                VeskCommon::NarrowText(HexOf(f.mName)) + "\n";
    for (const WideString& folder : journal.mFolders)
        text += "D " + VeskCommon::NarrowText(HexOf(folder)) + "\n";
    WideString temporary = side.mJournal + u".tmp";
    FILE* file = ApplyFileStepAllowed() ? _wfopen(temporary.c_str(), u"wb") : nullptr;
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // Renamed into place whole: a journal is either there complete or not
    // at all. It guards against a crash or kill of the process; it is not
    // synced to disk, so a power cut is not covered.
    ok = ok && Move(temporary, side.mJournal, MOVEFILE_REPLACE_EXISTING);
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}

bool ReadJournal(const SideFiles& side, Journal& journal)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(side.mJournal, 1 << 26, bytes))
        return false;
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return false;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        WideString name;
        if (line.size() > 2 && line[0] == 'F')
        {
            size_t a = line.find(' ', 2), b = a == std::string::npos ? a : line.find(' ', a + 1);
            if (b == std::string::npos)
                return false;
            JournalFile f;
            f.mNumber = unsigned(std::strtoul(line.substr(2, a - 2).c_str(), nullptr, 10));
            f.mExisted = line.substr(a + 1, b - a - 1) == "1";
            if (!TextOfHex(line.substr(b + 1), f.mName) || !IsSafeEntryName(f.mName))
                return false;
            journal.mFiles.push_back(f);
        }
        else if (line.size() > 2 && line[0] == 'D')
        {
            if (!TextOfHex(line.substr(2), name) || !IsSafeEntryName(name))
                return false;
            journal.mFolders.push_back(name);
        }
        else
        {
            return false;
        }
    }
    return true;
}

// Puts every journalled file back as it was before the commit began.
bool RollBack(const WideString& target, const SideFiles& side, const Journal& journal)
{
    bool ok = true;
    for (auto it = journal.mFiles.rbegin(); it != journal.mFiles.rend(); ++it)
    {
        WideString path = VeskCommon::ResolveWidePath(it->mName, target);
        WideString backup = side.BackupOf(it->mNumber);
        WideString fresh = NewPathOf(path, it->mNumber);
        if (VeskCommon::FileExists(fresh))
            ok = Delete(fresh) && ok;
        if (VeskCommon::FileExists(backup))
            ok = Move(backup, path, MOVEFILE_REPLACE_EXISTING) && ok;
        else if (!it->mExisted && VeskCommon::FileExists(path))
            ok = Delete(path) && ok;
    }
    for (auto it = journal.mFolders.rbegin(); it != journal.mFolders.rend(); ++it)
    {
        WideString folder = VeskCommon::ResolveWidePath(*it, target);
        if (VeskCommon::FileExists(folder))
            ok = ApplyFileStepAllowed() && RemoveDirectoryW(folder.c_str()) && ok;
    }
    // The journal goes only once everything is back; otherwise the next
    // apply to this installation tries again.
    if (ok)
    {
        VeskCommon::DeleteFolderTree(side.mBackup);
        ok = Delete(side.mJournal);
    }
    return ok;
}

// An earlier apply that stopped part-way through its commit is undone.
bool RecoverInterruptedCommit(const WideString& target, const SideFiles& side)
{
    if (!VeskCommon::FileExists(side.mJournal))
    {
        VeskCommon::DeleteFolderTree(side.mBackup); // left after a finished commit
        DeleteFileW((side.mJournal + u".tmp").c_str());
        return true;
    }
    Journal journal;
    return ReadJournal(side, journal) && RollBack(target, side, journal);
}

// The installation holds nothing but folders and plain files.
bool IsPlainTree(const WideString& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(VeskCommon::ResolveWidePath(u"*.*", folder).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do
    {
        WideString name(data.cFileName);
        if (name == u"." || name == u"..")
            continue;
        WideString path = VeskCommon::ResolveWidePath(name, folder);
        DWORD attributes = data.dwFileAttributes | GetFileAttributesW(path.c_str());
        if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
            ok = false;
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = IsPlainTree(path);
    } while (ok && FindNextFileW(search, &data));
    FindClose(search);
    return ok;
}

bool MakeTemporaryFolder(WideString& folder)
{
    WCHAR buffer[261] = {};
    DWORD length = GetTempPathW(260, buffer);
    if (length == 0 || length > 260)
        return false;
    WideString base(buffer, length);
    std::srand(unsigned(_time64(nullptr)));
    uint32_t first = uint32_t(std::rand());
    uint32_t second = uint32_t(std::rand());
    uint32_t n = ((first << 16) | (second & 0xFFFF)) + 16777216u;
    SECURITY_ATTRIBUTES ownerOnly = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    for (int attempt = 0; attempt < 10000; ++attempt, ++n)
    {
        folder = VeskCommon::ResolveWidePath(VeskCommon::FormatWideText(u"tmp%08X", n), base);
        if (!VeskCommon::FileExists(folder) && CreateDirectoryW(folder.c_str(), &ownerOnly))
            return true;
    }
    return false;
}

class TargetLock
{
public:
    explicit TargetLock(const WideString& path)
        : mFile(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr))
    {
        mHeld = mFile != INVALID_HANDLE_VALUE && LockFileEx(mFile, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, nullptr);
    }
    ~TargetLock()
    {
        if (mHeld)
            UnlockFileEx(mFile, 0, 1, 0, nullptr);
        if (mFile != INVALID_HANDLE_VALUE)
            CloseHandle(mFile);
    }
    bool Held() const { return mHeld; }

private:
    HANDLE mFile;
    bool mHeld = false;
};

bool Commit(const WideString& target, const SideFiles& side, const ApplyStage& stage)
{
    Journal journal;
    unsigned number = 0;
    for (const auto& entry : stage.mFiles)
    {
        WideString path = VeskCommon::ResolveWidePath(entry.second.mName, target);
        // Names were checked when the archive was read; a path that still
        // leaves the installation is refused before anything is touched.
        if (!Nimbrel::IsInsideFolder(path, target) ||
            (!entry.second.mDeleted && !Nimbrel::IsInsideFolder(entry.second.mStagedPath, stage.mTempFolder)))
            return false;
        journal.mFiles.push_back({number++, VeskCommon::FileExists(path), entry.second.mName});
        if (entry.second.mDeleted)
            continue;
        // Folders the new file needs, outermost first.
        std::vector<WideString> missing;
        for (WideString folder = VeskCommon::FolderPartOf(entry.second.mName); !folder.empty();
             folder = VeskCommon::FolderPartOf(folder))
        {
            if (!VeskCommon::FileExists(VeskCommon::ResolveWidePath(folder, target)))
                missing.insert(missing.begin(), folder);
        }
        for (const WideString& folder : missing)
        {
            bool known = false;
            for (const WideString& f : journal.mFolders)
                known = known || VeskCommon::UppercaseWideText(f) == VeskCommon::UppercaseWideText(folder);
            if (!known)
                journal.mFolders.push_back(folder);
        }
    }
    if (!WriteJournal(side, journal))
        return false;
    SECURITY_ATTRIBUTES ownerOnly = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    bool ok = MakeFolder(side.mBackup, &ownerOnly) != FALSE;
    for (const WideString& folder : journal.mFolders)
        ok = ok && MakeFolder(VeskCommon::ResolveWidePath(folder, target), nullptr);
    number = 0;
    for (auto it = stage.mFiles.begin(); ok && it != stage.mFiles.end(); ++it, ++number)
    {
        const JournalFile& record = journal.mFiles[number];
        WideString path = VeskCommon::ResolveWidePath(it->second.mName, target);
        WideString fresh = NewPathOf(path, number);
        // The new contents first come next to their place, so the final
        // step is a rename inside one folder.
        if (!it->second.mDeleted)
            ok = Move(it->second.mStagedPath, fresh, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
        if (ok && record.mExisted)
            ok = Move(path, side.BackupOf(number), MOVEFILE_REPLACE_EXISTING);
        if (ok && !it->second.mDeleted)
        {
            ok = Move(fresh, path, MOVEFILE_REPLACE_EXISTING);
            if (ok && it->second.mAttributes != 0)
                SetFileAttributesW(path.c_str(), it->second.mAttributes);
        }
    }
    if (!ok)
    {
        RollBack(target, side, journal);
        return false;
    }
    // Removing the journal is the commit point.
    if (!Delete(side.mJournal))
    {
        RollBack(target, side, journal);
        return false;
    }
    VeskCommon::DeleteFolderTree(side.mBackup);
    return true;
}
} // namespace

ApplyResult PatchArchive::Apply(const WideString& target)
{
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (target.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return APPLY_FAILED;
    SideFiles side(target);
    TargetLock lock(side.mLock);
    if (!lock.Held() || !RecoverInterruptedCommit(target, side) || !IsPlainTree(target))
        return APPLY_FAILED;

    ApplyStage stage;
    stage.mTarget = target;
    if (!MakeTemporaryFolder(stage.mTempFolder))
        return APPLY_FAILED;
    ApplyResult result = APPLY_OK;
    for (auto& instruction : mInstructions)
    {
        if (!instruction->Check(stage))
        {
            result = APPLY_FAILED;
            break;
        }
    }
    if (result == APPLY_OK)
    {
        for (auto& instruction : mInstructions)
            instruction->Apply(stage);
        for (auto& instruction : mInstructions)
        {
            if (!instruction->Verify(stage))
            {
                result = APPLY_VERIFY_FAILED;
                break;
            }
        }
    }
    if (result == APPLY_OK)
    {
        // A file edited in the installation since it was checked stops the
        // apply before anything is replaced.
        for (auto& instruction : mInstructions)
        {
            auto* change = dynamic_cast<ChangeFileInstruction*>(instruction.get());
            if (change != nullptr && change->ReadsInstalledFile() &&
                !FileDigestMatches(VeskCommon::ResolveWidePath(change->OldEntry()->mName, target),
                                   *change->OldEntry()))
            {
                result = APPLY_FAILED;
                break;
            }
        }
    }
    if (result == APPLY_OK && !Commit(target, side, stage))
        result = APPLY_FAILED;
    VeskCommon::DeleteFolderTree(stage.mTempFolder);
    return result;
}
} // namespace DiffArchive
