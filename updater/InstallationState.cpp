#include "updater/InstallationState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "updater/ApplyFaults.h"
#include "updater/DiffInstruction.h"
#include "updater/FileCabinet.h"
#include "updater/PatchArchive.h"
#include "win32/Utf16Text.h"
#include "win32/WinCrtFiles.h"
#include "win32/WinFiles.h"
#include "win32/WinWideFiles.h"

namespace DiffArchive
{
namespace
{
using VeskCommon::WideString;

const size_t kTokenSize = 16;

BOOL Move(const WideString& from, const WideString& to, DWORD flags)
{
    return ApplyFileStepAllowed() && MoveFileExW(from.c_str(), to.c_str(), flags);
}

BOOL Delete(const WideString& path)
{
    return ApplyFileStepAllowed() && DeleteFileW(path.c_str());
}

WideString HexOf(const WideString& text)
{
    WideString out;
    for (WCHAR c : text)
        out += VeskCommon::FormatWideText(u"%04X", unsigned(c));
    return out.empty() ? WideString(u"-") : out;
}

bool TextOfHex(const std::string& hex, WideString& out)
{
    out.clear();
    if (hex == "-")
        return true;
    if (hex.empty() || hex.size() % 4 != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += 4)
    {
        int value = 0;
        if (!VeskCommon::ParseWideInt(u"0x" + VeskCommon::WidenText(hex.substr(i, 4)), value))
            return false;
        out += WCHAR(value);
    }
    return true;
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= line.size())
    {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

bool ReadToken(const WideString& path, uint8_t token[kTokenSize])
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD read = 0;
    bool ok = ReadFile(file, token, DWORD(kTokenSize), &read, nullptr) && read == kTokenSize;
    CloseHandle(file);
    return ok;
}
} // namespace

InstallationState::InstallationState(const WideString& target)
    : mTarget(target), mEntry(VeskCommon::ResolveWidePath(kStateEntryName, target)),
      mLockFile(INVALID_HANDLE_VALUE)
{
    mLock = VeskCommon::ResolveWidePath(u"lock", mEntry);
    mJournal = VeskCommon::ResolveWidePath(u"journal", mEntry);
    mStage = VeskCommon::ResolveWidePath(u"stage", mEntry);
    mBackup = VeskCommon::ResolveWidePath(u"backup", mEntry);
}

InstallationState::~InstallationState()
{
    if (mLockFile != INVALID_HANDLE_VALUE)
    {
        UnlockFileEx(mLockFile, 0, 1, 0, nullptr);
        CloseHandle(mLockFile);
    }
}

WideString InstallationState::CanonicalFolder(const WideString& folder)
{
    if (folder.empty())
        return WideString();
    std::string narrow = Win32Host::Utf8FromWide(folder.c_str());
    DWORD size = GetFullPathNameA(narrow.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return WideString();
    std::string full(size, '\0');
    DWORD length = GetFullPathNameA(narrow.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size)
        return WideString();
    full.resize(length);
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return Win32Host::WideFromUtf8(full.c_str());
}

WideString InstallationState::BackupOf(unsigned number) const
{
    return SpreadPath(mBackup, number, false);
}

bool InstallationState::Acquire(bool wait)
{
    static std::random_device random;
    SECURITY_ATTRIBUTES ownerOnly = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    // The lock file goes when an apply ends, so a waiter may wake holding
    // a file no longer in place: the token it writes through its handle is
    // read back by name to tell.
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        CreateDirectoryW(mEntry.c_str(), &ownerOnly);
        // Only a plain folder of ours: a link there would carry the lock,
        // staging and clean-up somewhere else.
        DWORD attributes = GetFileAttributesW(mEntry.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !(attributes & FILE_ATTRIBUTE_DIRECTORY)))
            return false;
        HANDLE file = CreateFileW(mLock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
        {
            if (!VeskCommon::FileExists(mTarget))
                return false;
            continue; // the entry went between making it and opening the lock
        }
        DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
        if (!LockFileEx(file, flags, 0, 1, 0, nullptr))
        {
            CloseHandle(file);
            return false;
        }
        uint8_t token[kTokenSize], seen[kTokenSize];
        for (uint8_t& b : token)
            b = uint8_t(random());
        DWORD written = 0;
        bool same = SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
                    WriteFile(file, token, DWORD(kTokenSize), &written, nullptr) && written == kTokenSize &&
                    ReadToken(mLock, seen) && std::memcmp(token, seen, kTokenSize) == 0;
        if (same)
        {
            mLockFile = file;
            return true;
        }
        UnlockFileEx(file, 0, 1, 0, nullptr);
        CloseHandle(file);
    }
    return false;
}

void InstallationState::Release()
{
    if (mLockFile == INVALID_HANDLE_VALUE)
        return;
    // A journal still there (a roll-back that could not finish) keeps the
    // entry for the next recovery.
    if (!VeskCommon::FileExists(mJournal))
    {
        RemoveLeftovers();
        DeleteFileW(mLock.c_str());
        RemoveDirectoryW(mEntry.c_str());
    }
    UnlockFileEx(mLockFile, 0, 1, 0, nullptr);
    CloseHandle(mLockFile);
    mLockFile = INVALID_HANDLE_VALUE;
}

void InstallationState::RemoveLeftovers()
{
    VeskCommon::DeleteFolderTree(mStage);
    VeskCommon::DeleteFolderTree(mBackup);
    DeleteFileW((mJournal + u".tmp").c_str());
}

bool InstallationState::Recover()
{
    if (VeskCommon::FileExists(mJournal))
    {
        Journal journal;
        if (!ReadJournal(journal) || !RollBack(journal))
            return false;
    }
    RemoveLeftovers();
    return true;
}

bool InstallationState::WriteJournal(const Journal& journal)
{
    std::string text;
    for (const JournalFile& f : journal.mFiles)
        text += "F " + std::to_string(f.mNumber) + (f.mExisted ? " 1 " : " 0 ") +
                VeskCommon::NarrowText(HexOf(f.mName)) + " " + VeskCommon::NarrowText(HexOf(f.mOriginalName)) +
                "\n";
    for (const WideString& folder : journal.mMadeFolders)
        text += "D " + VeskCommon::NarrowText(HexOf(folder)) + "\n";
    for (const WideString& folder : journal.mRemovedFolders)
        text += "R " + VeskCommon::NarrowText(HexOf(folder)) + "\n";
    WideString temporary = mJournal + u".tmp";
    FILE* file = ApplyFileStepAllowed() ? _wfopen(temporary.c_str(), u"wb") : nullptr;
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // Renamed into place whole: a journal is either there complete or not
    // at all. It guards against a crash or kill of the process; it is not
    // synced to disk, so a power cut is not covered.
    ok = ok && Move(temporary, mJournal, MOVEFILE_REPLACE_EXISTING);
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}

bool InstallationState::EndJournal()
{
    return Delete(mJournal) != FALSE;
}

bool InstallationState::ReadJournal(Journal& journal) const
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(mJournal, 1 << 28, bytes))
        return false;
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return false;
        std::vector<std::string> words = Words(text.substr(start, end - start));
        start = end + 1;
        WideString name;
        if (words[0] == "F" && words.size() == 5)
        {
            JournalFile f;
            f.mNumber = unsigned(std::strtoul(words[1].c_str(), nullptr, 10));
            f.mExisted = words[2] == "1";
            if (!TextOfHex(words[3], f.mName) || !IsSafeEntryName(f.mName) ||
                !TextOfHex(words[4], f.mOriginalName) ||
                (f.mExisted && !IsSafeEntryName(f.mOriginalName)))
                return false;
            journal.mFiles.push_back(f);
        }
        else if ((words[0] == "D" || words[0] == "R") && words.size() == 2)
        {
            if (!TextOfHex(words[1], name) || !IsSafeEntryName(name))
                return false;
            (words[0] == "D" ? journal.mMadeFolders : journal.mRemovedFolders).push_back(name);
        }
        else
        {
            return false;
        }
    }
    return true;
}

bool InstallationState::RollBack(const Journal& journal)
{
    bool ok = true;
    // Folders the commit emptied and removed come back first (outermost
    // first), so the files they held can return into them.
    for (auto it = journal.mRemovedFolders.rbegin(); it != journal.mRemovedFolders.rend(); ++it)
    {
        WideString folder = VeskCommon::ResolveWidePath(*it, mTarget);
        if (!VeskCommon::FileExists(folder))
            ok = ApplyFileStepAllowed() && CreateDirectoryW(folder.c_str(), nullptr) && ok;
    }
    for (auto it = journal.mFiles.rbegin(); it != journal.mFiles.rend(); ++it)
    {
        WideString path = VeskCommon::ResolveWidePath(it->mName, mTarget);
        WideString backup = BackupOf(it->mNumber);
        if (VeskCommon::FileExists(backup))
        {
            // The original was moved away: whatever stands at its place now
            // is new.
            if (VeskCommon::FileExists(path))
                ok = Delete(path) && ok;
            ok = Move(backup, VeskCommon::ResolveWidePath(it->mOriginalName, mTarget), 0) && ok;
        }
        else if (!it->mExisted && VeskCommon::FileExists(path))
        {
            ok = Delete(path) && ok;
        }
    }
    for (auto it = journal.mMadeFolders.rbegin(); it != journal.mMadeFolders.rend(); ++it)
    {
        WideString folder = VeskCommon::ResolveWidePath(*it, mTarget);
        if (VeskCommon::FileExists(folder))
            ok = ApplyFileStepAllowed() && RemoveDirectoryW(folder.c_str()) && ok;
    }
    if (ok)
        ok = EndJournal();
    return ok;
}
} // namespace DiffArchive
