#include "updater/PackageNote.h"

#include <random>
#include <vector>

#include "updater/InstallationState.h"
#include "win32/WinFiles.h"
#include "win32/WinWideFiles.h"

namespace Nimbrel
{
namespace
{
using VeskCommon::WideString;

const DWORD kMaxRecordBytes = 65536;

WideString RecordFolder()
{
    WCHAR buffer[261] = {};
    DWORD length = GetTempPathW(260, buffer);
    if (length == 0 || length > 260)
        return WideString();
    return VeskCommon::ResolveWidePath(u"nimbrel-packages", WideString(buffer, length));
}

void CloseLocked(HANDLE file)
{
    UnlockFileEx(file, 0, 1, 0, nullptr);
    CloseHandle(file);
}

// Only a name the manager draws for a download (16 upper-case letters and
// ".pca") is ever removed on a note's word.
bool IsDownloadName(const WideString& path)
{
    const size_t kLength = 16 + 4;
    if (path.size() <= kLength || (path[path.size() - kLength - 1] != u'/' && path[path.size() - kLength - 1] != u'\\'))
        return false;
    for (size_t i = path.size() - kLength; i < path.size() - 4; ++i)
    {
        if (path[i] < u'A' || path[i] > u'Z')
            return false;
    }
    return path.compare(path.size() - 4, 4, u".pca") == 0;
}

// The installation is back to whole (or gone); false while another apply
// holds it.
bool RecoverInstallation(const WideString& folder)
{
    WideString target = DiffArchive::InstallationState::CanonicalFolder(folder);
    if (target.empty() || !VeskCommon::FileExists(target))
        return true;
    DiffArchive::InstallationState state(target);
    if (!state.Acquire(false))
        return false;
    bool ok = state.Recover();
    state.Release();
    return ok;
}

void RecoverRecord(const WideString& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, nullptr))
    {
        CloseHandle(file); // its job is running
        return;
    }
    std::vector<char16_t> text(kMaxRecordBytes / 2);
    DWORD read = 0;
    bool ok = ReadFile(file, text.data(), kMaxRecordBytes, &read, nullptr) != FALSE;
    WideString contents(text.data(), read / 2);
    size_t cut = contents.find(u'\0');
    if (ok && cut != WideString::npos && RecoverInstallation(contents.substr(0, cut)))
    {
        WideString archive = contents.substr(cut + 1);
        if (IsDownloadName(archive))
            DeleteFileW(archive.c_str());
        DeleteFileW(path.c_str());
    }
    else if (ok && cut == WideString::npos)
    {
        DeleteFileW(path.c_str()); // not a note of ours
    }
    CloseLocked(file);
}
} // namespace

bool PackageNote::Create(const WideString& target, const WideString& archive)
{
    WideString folder = RecordFolder();
    if (folder.empty())
        return false;
    SECURITY_ATTRIBUTES ownerOnly = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    CreateDirectoryW(folder.c_str(), &ownerOnly);
    static std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        WideString path =
            VeskCommon::ResolveWidePath(VeskCommon::FormatWideText(u"%08X%08X.job", unsigned(random()), unsigned(random())), folder);
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, nullptr))
        {
            CloseHandle(file);
            DeleteFileW(path.c_str());
            return false;
        }
        WideString contents = target + u'\0' + archive;
        DWORD bytes = DWORD(contents.size() * 2), written = 0;
        if (bytes > kMaxRecordBytes || !WriteFile(file, contents.data(), bytes, &written, nullptr) || written != bytes)
        {
            DeleteFileW(path.c_str());
            CloseLocked(file);
            return false;
        }
        mPath = path;
        mFile = file;
        return true;
    }
    return false;
}

void PackageNote::Remove()
{
    if (mFile == INVALID_HANDLE_VALUE)
        return;
    DeleteFileW(mPath.c_str());
    CloseLocked(mFile);
    mFile = INVALID_HANDLE_VALUE;
}

void PackageNote::RecoverAbandoned()
{
    WideString folder = RecordFolder();
    if (folder.empty())
        return;
    std::vector<WideString> records;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(VeskCommon::ResolveWidePath(u"*.job", folder).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
        records.push_back(VeskCommon::ResolveWidePath(WideString(data.cFileName), folder));
    while (FindNextFileW(search, &data));
    FindClose(search);
    for (const WideString& path : records)
        RecoverRecord(path);
}
} // namespace Nimbrel
