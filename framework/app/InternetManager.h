// The advertisement list: pop-up pages and "more" entries with the flags that
// remember what was shown, kept in "adlist.txt" in the working folder. It can
// also take over a downloaded list and fetch every file named in it.
#pragma once

#include <list>
#include <string>

#include "framework/app/HTTPTransfer.h"

namespace Vesk
{

enum AdEntryKind
{
    AD_ENTRY_POPUP = 1,
    AD_ENTRY_MORE = 2
};

struct AdEntry
{
    int mKind = AD_ENTRY_POPUP;
    int mWidth = 0;
    int mHeight = 0;
    std::list<std::string> mFiles;
    bool mFilesReady = false;
    bool mUnseen = false;
    bool mSelected = false;
    bool mFromServer = false;
    std::string mMoreText;
    std::string mMoreKey;
};

typedef std::list<AdEntry> AdEntryList;

class InternetManager
{
public:
    int mEntryLimit;
    HTTPTransfer mListTransfer;
    HTTPTransfer mFileTransfers[4];
    bool mListEnabled;
    bool mDownloadsActive;
    std::string mMessageText;
    AdEntryList mEntries;
    AdEntryList mPreviousEntries;
    std::list<std::string> mFileQueue;

public:
    InternetManager();
    virtual void ParseEntryLine(const std::string& theLine, bool fromServer);
    virtual ~InternetManager();

    bool LoadLocalList();
    void SelectMoreEntries();
    static std::string FormatEntryLine(const AdEntry& theEntry);
    bool SaveList();
    static const AdEntry* FindEntryByFirstFile(const AdEntryList& theList, const AdEntry& theEntry);
    void CheckEntryFiles(AdEntry& theEntry);
    void CheckAllEntries();
    bool HasPopupReady();
    void ShowPopup();
    bool ProcessDownloadedList();
    std::string MessageText();
    void PumpDownloads();

    // A downloaded file's path stays below the working folder: relative,
    // without a drive, a scheme or a ".." step.
    static bool IsSafeAdPath(const std::string& thePath);

private:
    void SaveDownloadedFile(HTTPTransfer& theTransfer);
};

} // namespace Vesk
