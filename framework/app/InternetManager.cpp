#include "framework/app/InternetManager.h"

#include <windows.h>
#include <exdisp.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"

namespace Vesk
{

namespace
{
const char* const kListFile = "adlist.txt";

struct IgnoringCase
{
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

InternetManager::InternetManager() : mEntryLimit(4), mListEnabled(true), mDownloadsActive(false) {}

InternetManager::~InternetManager()
{
    SaveList();
}

bool InternetManager::LoadLocalList()
{
    if (!gApplication)
        return false;
    Buffer buffer;
    if (!gApplication->ReadDataFile(kListFile, buffer))
        return false;
    while (!buffer.IsAtEnd())
        ParseEntryLine(buffer.FetchTextLine(), false);
    SelectMoreEntries();
    return true;
}

void InternetManager::ParseEntryLine(const std::string& theLine, bool fromServer)
{
    // 1.
    size_t start = theLine.find_first_not_of(' ');
    if (start == std::string::npos)
        return;
    size_t blank = theLine.find(' ', start);
    if (blank == std::string::npos)
        return;
    std::string word = LowercaseOf(theLine.substr(start, blank - start));
    AdEntry entry;
    std::string rest;
    if (word == "popup")
    {
        entry.mKind = AD_ENTRY_POPUP;
        rest = theLine.substr(blank + 1);
    }
    else if (IsDigit(word[0]))
    {
        entry.mKind = AD_ENTRY_POPUP;
        rest = theLine;
    }
    else if (word == "more")
    {
        entry.mKind = AD_ENTRY_MORE;
        rest = theLine.substr(blank + 1);
    }
    else
        return;

    // 3. and 4.
    int section = 0;
    int index = 0;
    size_t at = 0;
    while (at < rest.size())
    {
        size_t end = rest.find(' ', at);
        std::string token = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? rest.size() : end + 1;

        if (token == "|")
        {
            ++section;
            index = 0;
            continue;
        }
        if (section == 0)
        {
            if (entry.mKind == AD_ENTRY_POPUP)
            {
                if (index == 0)
                    entry.mWidth = std::atoi(token.c_str());
                else if (index == 1)
                    entry.mHeight = std::atoi(token.c_str());
            }
            else if (index == 0)
                entry.mMoreText = token;
            else if (index == 1)
                entry.mMoreKey = token;
        }
        else if (section == 1)
        {
            entry.mFiles.push_back(token);
            bool queued = false;
            for (const std::string& each : mFileQueue)
                queued = queued || each == token;
            if (!queued)
                mFileQueue.push_back(token);
            if (entry.mFiles.size() == 1)
            {
                entry.mUnseen = true;
                const AdEntry* previous = FindEntryByFirstFile(mPreviousEntries, entry);
                if (previous)
                {
                    entry.mUnseen = previous->mUnseen;
                    entry.mSelected = previous->mSelected;
                    entry.mFromServer = previous->mFromServer;
                }
                else
                    entry.mFromServer = fromServer;
            }
        }
        else if (section == 2)
        {
            if (index == 0)
                entry.mUnseen = std::atoi(token.c_str()) != 0;
            else if (index == 1)
                entry.mSelected = std::atoi(token.c_str()) != 0;
        }
        ++index;
    }

    // 5.
    mEntries.push_back(entry);
}

void InternetManager::SelectMoreEntries()
{
    // 1.
    AdEntryList candidates;
    std::set<std::string, IgnoringCase> keys;
    int count = 0;

    // 2.
    for (AdEntry& previous : mPreviousEntries)
    {
        if (previous.mKind != AD_ENTRY_MORE || FindEntryByFirstFile(mEntries, previous))
            continue;
        CheckEntryFiles(previous);
        if (previous.mFilesReady)
            candidates.push_back(previous);
    }

    // 3.
    for (AdEntry& entry : mEntries)
    {
        if (entry.mKind != AD_ENTRY_MORE)
            continue;
        CheckEntryFiles(entry);
        if (!entry.mFilesReady)
            continue;
        if (entry.mSelected)
            candidates.push_back(entry);
        else if (!entry.mFromServer)
        {
            keys.insert(entry.mMoreKey);
            ++count;
        }
    }
    mEntries.remove_if([](const AdEntry& entry) { return entry.mSelected; });

    // 4.
    for (auto it = candidates.begin(); it != candidates.end() && count < mEntryLimit;)
    {
        if (keys.count(it->mMoreKey) == 0)
        {
            keys.insert(it->mMoreKey);
            it->mSelected = true;
            mEntries.push_back(*it);
            it = candidates.erase(it);
            ++count;
        }
        else
            ++it;
    }

    // 5.
    for (auto it = candidates.begin(); it != candidates.end() && count < mEntryLimit; ++it)
    {
        it->mSelected = true;
        mEntries.push_back(*it);
        ++count;
    }
}

std::string InternetManager::FormatEntryLine(const AdEntry& theEntry)
{
    std::string line;
    if (theEntry.mKind == AD_ENTRY_MORE)
        line = "more " + theEntry.mMoreText + " " + theEntry.mMoreKey + " |";
    else
        line = FormatText("popup %d %d |", theEntry.mWidth, theEntry.mHeight);
    for (const std::string& file : theEntry.mFiles)
        line += " " + file;
    line += " | ";
    line += theEntry.mUnseen ? "1 " : "0 ";
    line += theEntry.mSelected ? "1 " : "0 ";
    return line;
}

bool InternetManager::SaveList()
{
    if (mEntries.empty())
        return true;
    SelectMoreEntries();
    Buffer buffer;
    for (const AdEntry& entry : mEntries)
        buffer.PutTextLine(FormatEntryLine(entry));
    return VeskAppBase::WriteDataBuffer(kListFile, buffer);
}

const AdEntry* InternetManager::FindEntryByFirstFile(const AdEntryList& theList, const AdEntry& theEntry)
{
    if (theEntry.mFiles.empty())
        return nullptr;
    for (const AdEntry& each : theList)
        if (!each.mFiles.empty() && each.mFiles.front() == theEntry.mFiles.front())
            return &each;
    return nullptr;
}

void InternetManager::CheckEntryFiles(AdEntry& theEntry)
{
    bool ready = !theEntry.mFiles.empty() && gApplication != nullptr;
    for (const std::string& file : theEntry.mFiles)
        ready = ready && gApplication->DataFileExists(file);
    theEntry.mFilesReady = ready;
}

void InternetManager::CheckAllEntries()
{
    for (AdEntry& entry : mEntries)
        CheckEntryFiles(entry);
}

bool InternetManager::HasPopupReady()
{
    CheckAllEntries();
    for (const AdEntry& entry : mEntries)
        if (entry.mKind == AD_ENTRY_POPUP && entry.mFilesReady && entry.mUnseen)
            return true;
    return false;
}

void InternetManager::ShowPopup()
{
    // 1.
    CheckAllEntries();
    AdEntry* chosen = nullptr;
    int readyCount = 0;
    for (AdEntry& entry : mEntries)
    {
        if (entry.mKind != AD_ENTRY_POPUP || !entry.mFilesReady)
            continue;
        ++readyCount;
        if (!chosen && entry.mUnseen)
            chosen = &entry;
    }

    // 2.
    if (!chosen)
    {
        if (readyCount == 0)
            return;
        int n = RandomValue() % readyCount;
        for (AdEntry& entry : mEntries)
            if (entry.mKind == AD_ENTRY_POPUP && entry.mFilesReady && n-- == 0)
            {
                chosen = &entry;
                break;
            }
    }

    // 3.
    if (gApplication && gApplication->mPlayingDemo)
        return;

    // 4.
    if (SUCCEEDED(CoInitialize(nullptr)))
    {
        IWebBrowser2* browser = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_InternetExplorer, nullptr,
                                       CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER | CLSCTX_REMOTE_SERVER,
                                       IID_IWebBrowser2, (void**)&browser)) &&
            browser)
        {
            RECT rect = {0, 0, chosen->mWidth, chosen->mHeight};
            AdjustWindowRect(&rect, WS_POPUPWINDOW | WS_DLGFRAME | WS_CLIPCHILDREN | WS_MINIMIZEBOX, FALSE);
            browser->put_AddressBar(VARIANT_FALSE);
            browser->put_MenuBar(VARIANT_FALSE);
            browser->put_StatusBar(VARIANT_FALSE);
            browser->put_ToolBar(VARIANT_FALSE);
            browser->put_Resizable(VARIANT_FALSE);
            browser->put_Width(rect.right - rect.left);
            browser->put_Height(rect.bottom - rect.top);
            char folder[4097] = {0};
            if (!_getcwd(folder, 4096))
                folder[0] = 0;
            std::string address = std::string("file://") + folder + "\\" + chosen->mFiles.front();
            WideString wide = ToWideText(address);
            BSTR url = SysAllocString((const OLECHAR*)wide.c_str());
            VARIANT empty;
            VariantInit(&empty);
            browser->Navigate(url, &empty, &empty, &empty, &empty);
            SysFreeString(url);
            browser->put_Visible(VARIANT_TRUE);
            browser->Release();
        }
    }

    // 5.
    chosen->mUnseen = false;
}

bool InternetManager::ProcessDownloadedList()
{
    if (mListTransfer.ResultCode() != TRANSFER_DONE)
        return false;
    mDownloadsActive = true;
    mPreviousEntries = mEntries;
    mEntries.clear();
    mFileQueue.clear();

    std::string body = mListTransfer.Body();
    int lineNumber = 0;
    size_t at = 0;
    while (at <= body.size())
    {
        size_t end = body.find('\n', at);
        std::string line = body.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? body.size() + 1 : end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty())
            continue;
        if (lineNumber == 0)
            mListEnabled = std::atoi(line.c_str()) != 0;
        else if (lineNumber == 1)
            mMessageText = line;
        else
            ParseEntryLine(line, true);
        ++lineNumber;
    }
    SelectMoreEntries();
    return true;
}

std::string InternetManager::MessageText()
{
    if (ProcessDownloadedList())
        return mMessageText;
    return std::string();
}

bool InternetManager::IsSafeAdPath(const std::string& thePath)
{
    if (thePath.empty() || thePath[0] == '/' || thePath[0] == '\\' || thePath.find(':') != std::string::npos)
        return false;
    size_t at = 0;
    while (at <= thePath.size())
    {
        size_t end = thePath.find_first_of("/\\", at);
        std::string step = thePath.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (step == ".." || (step.empty() && end != std::string::npos))
            return false;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return thePath.back() != '/' && thePath.back() != '\\';
}

void InternetManager::SaveDownloadedFile(HTTPTransfer& theTransfer)
{
    std::string path = theTransfer.mRelativeUrl;
    if (!IsSafeAdPath(path))
    {
        OutputDebugStringA(("Error on AdFile: " + path + "\r\n").c_str());
        return;
    }
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        _mkdir(path.substr(0, slash).c_str());
    OutputDebugStringA(FormatText("AdFile: %s\r\n", path.c_str()).c_str());
    // Written beside the target and renamed over it once complete.
    std::string temporary = path + ".part";
    FILE* file = win_fopen(temporary.c_str(), "wb");
    if (!file)
        return;
    std::string body = theTransfer.Body();
    bool ok = std::fwrite(body.data(), 1, body.size(), file) == body.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok || !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        win_remove(temporary.c_str());
}

void InternetManager::PumpDownloads()
{
    if (!mDownloadsActive)
        return;
    for (HTTPTransfer& transfer : mFileTransfers)
    {
        // 1.
        int result = transfer.ResultCode();
        if (result == TRANSFER_RUNNING)
            continue;
        if (result == TRANSFER_DONE)
        {
            // 2.
            SaveDownloadedFile(transfer);
            transfer.Clear();
        }
        else if (result != TRANSFER_IDLE)
        {
            // 3.
            OutputDebugStringA(("Error on AdFile: " + transfer.mRelativeUrl + "\r\n").c_str());
            transfer.Clear();
        }
        // 4. A name that would land outside the folder is never fetched.
        while (!mFileQueue.empty() && !IsSafeAdPath(mFileQueue.front()))
        {
            OutputDebugStringA(("Error on AdFile: " + mFileQueue.front() + "\r\n").c_str());
            mFileQueue.pop_front();
        }
        if (!mFileQueue.empty())
        {
            std::string name = mFileQueue.front();
            mFileQueue.pop_front();
            transfer.FetchRelative(mListTransfer.mUrl, name);
        }
    }
}

} // namespace Vesk
