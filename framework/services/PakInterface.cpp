#include "framework/services/PakInterface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/services/PakFile.h"

namespace
{
char UpperByte(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsReadMode(const char* theMode)
{
    if (theMode == nullptr)
        return false;
    std::string mode;
    for (const char* p = theMode; *p != '\0'; ++p)
        mode += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return mode == "r" || mode == "rb" || mode == "rt";
}

// Case-insensitive prefix test in which either separator matches the other.
bool BeginsWithFolder(const std::string& theName, size_t theStart, const std::string& theFolder)
{
    if (theName.size() - theStart < theFolder.size())
        return false;
    for (size_t i = 0; i < theFolder.size(); ++i)
    {
        char a = theName[theStart + i];
        char b = theFolder[i];
        if (IsSeparator(a) && IsSeparator(b))
            continue;
        if (UpperByte(a) != UpperByte(b))
            return false;
    }
    return true;
}

uint32_t ReadLittle32(const uint8_t* theBytes)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(theBytes[i] ^ PAK_SCRAMBLE);
    return value;
}

// Word by word: reads from an archive must keep up with a plain fread.
void Unscramble(uint8_t* theDest, const uint8_t* theSource, size_t theCount)
{
    const uint64_t mask = 0x0101010101010101ull * PAK_SCRAMBLE;
    size_t i = 0;
    for (; i + 32 <= theCount; i += 32)
    {
        uint64_t words[4];
        std::memcpy(words, theSource + i, sizeof(words));
        for (uint64_t& word : words)
            word ^= mask;
        std::memcpy(theDest + i, words, sizeof(words));
    }
    for (; i < theCount; ++i)
        theDest[i] = theSource[i] ^ PAK_SCRAMBLE;
}

int64_t Remaining(const PakHandle* theHandle)
{
    return std::max<int64_t>(0, static_cast<int64_t>(theHandle->mEntry->mSize) - theHandle->mPos);
}

const uint8_t* EntryBytes(const PakHandle* theHandle)
{
    const PakEntry* entry = theHandle->mEntry;
    return entry->mArchive->mData + entry->mStartPos + theHandle->mPos;
}
}

PakInterface::PakInterface()
{
    if (SharedPakInterface() == nullptr)
        PublishPakInterface(this);
}

PakInterface::~PakInterface()
{
    // Views and handles stay: the system releases them at exit. Later calls
    // of the pak functions go to the C runtime.
    WithdrawPakInterface(this);
    mEntryMap.clear();
    mArchiveList.clear();
}

bool PakInterface::NormalizeName(const std::string& theName, std::string& theKey)
{
    size_t start = 0;
    bool hasDrive = theName.size() >= 2 && theName[1] == ':';
    // An absolute path inside the current folder becomes relative. Host
    // folders carry no drive, so a drive is skipped before comparing and a
    // name that starts at the root is compared as it stands.
    if (hasDrive || (!theName.empty() && IsSeparator(theName[0])))
    {
        char folder[256];
        DWORD length = GetCurrentDirectoryA(sizeof(folder), folder);
        if (length > 0 && length < sizeof(folder))
        {
            std::string prefix = std::string(folder, length);
            if (!IsSeparator(prefix.back()))
                prefix += '\\';
            size_t from = hasDrive ? 2 : 0;
            if (BeginsWithFolder(theName, from, prefix))
                start = from + prefix.size();
        }
    }

    std::string key;
    bool afterSeparator = false;
    for (size_t i = start; i < theName.size(); ++i)
    {
        char c = theName[i];
        if (IsSeparator(c))
        {
            if (!afterSeparator)
                key += '\\';
            afterSeparator = true;
        }
        else if (c == '.' && afterSeparator && i + 1 < theName.size() && theName[i + 1] == '.')
        {
            if (!key.empty())
                key.pop_back();
            while (!key.empty() && key.back() != '\\')
                key.pop_back();
            ++i;
        }
        else
        {
            key += UpperByte(c);
            afterSeparator = false;
        }
    }
    if (key.size() >= static_cast<size_t>(PAK_MAX_KEY_BUFFER))
        return false;
    theKey = key;
    return true;
}

bool PakInterface::AddArchive(const std::string& thePath)
{
    HANDLE file = CreateFileA(thePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD sizeHigh = 0;
    DWORD length = GetFileSize(file, &sizeHigh);
    // Positions are ints: a file they cannot address is refused, not wrapped.
    if (length == INVALID_FILE_SIZE || sizeHigh != 0 || length > 0x7FFFFFFFu)
    {
        CloseHandle(file);
        return false;
    }
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, length, nullptr);
    if (mapping == nullptr)
    {
        CloseHandle(file);
        return false;
    }
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, length);
    if (view == nullptr)
    {
        CloseHandle(mapping);
        CloseHandle(file);
        return false;
    }

    mArchiveList.emplace_back(file, mapping, static_cast<const uint8_t*>(view), length);
    PakArchive& archive = mArchiveList.back();

    std::string key;
    if (NormalizeName(thePath, key))
    {
        PakEntry& self = mEntryMap[key];
        self.mArchive = &archive;
        self.mName = thePath;
        self.mFileTime = FILETIME{0, 0};
        self.mStartPos = 0;
        self.mSize = static_cast<int>(length);
    }
    return AddRecords(archive);
}

bool PakInterface::ReadDirectory(const uint8_t* theData, uint64_t theLength, std::vector<PakRecord>& theRecords)
{
    theRecords.clear();
    if (theLength < 8 || ReadLittle32(theData) != PAK_MAGIC || ReadLittle32(theData + 4) != PAK_VERSION)
        return false;
    std::vector<PakRecord> records;
    uint64_t pos = 8;
    uint64_t contentsSize = 0;
    for (;;)
    {
        if (pos >= theLength)
            return false; // no end byte: the directory is cut off
        uint8_t flags = theData[pos++] ^ PAK_SCRAMBLE;
        if (flags & PAK_END_OF_DIRECTORY)
            break;
        if (pos + 1 > theLength)
            return false;
        uint8_t nameLength = theData[pos++] ^ PAK_SCRAMBLE;
        if (pos + nameLength + 12 > theLength)
            return false; // the name or the fields after it pass the end
        PakRecord record;
        record.mName.resize(nameLength);
        Unscramble(reinterpret_cast<uint8_t*>(&record.mName[0]), theData + pos, nameLength);
        pos += nameLength;
        record.mSize = ReadLittle32(theData + pos);
        record.mFileTime.dwLowDateTime = ReadLittle32(theData + pos + 4);
        record.mFileTime.dwHighDateTime = ReadLittle32(theData + pos + 8);
        pos += 12;
        record.mStartPos = static_cast<uint32_t>(contentsSize); // made absolute below
        contentsSize += record.mSize;
        records.push_back(std::move(record));
    }
    // Offsets only grow, so the total bounds every entry's start + size.
    if (pos + contentsSize > theLength)
        return false;
    for (PakRecord& record : records)
        record.mStartPos += static_cast<uint32_t>(pos);
    theRecords.swap(records);
    return true;
}

// The whole directory is checked before any entry is added, so a damaged or
// hostile archive adds nothing.
bool PakInterface::AddRecords(PakArchive& theArchive)
{
    std::vector<PakRecord> records;
    if (!ReadDirectory(theArchive.mData, theArchive.mLength, records))
        return false;
    for (const PakRecord& record : records)
    {
        std::string key = record.mName;
        std::transform(key.begin(), key.end(), key.begin(), UpperByte);
        PakEntry& entry = mEntryMap[key];
        entry.mArchive = &theArchive;
        entry.mName = record.mName;
        entry.mFileTime = record.mFileTime;
        entry.mStartPos = static_cast<int>(record.mStartPos);
        entry.mSize = static_cast<int>(record.mSize);
    }
    return true;
}

PakHandle* PakInterface::OpenWide(const WCHAR*, const WCHAR*)
{
    return nullptr;
}

PakHandle* PakInterface::Open(const char* theName, const char* theMode)
{
    if (theName == nullptr || theMode == nullptr)
        return nullptr;
    if (IsReadMode(theMode))
    {
        std::string key;
        if (NormalizeName(theName, key))
        {
            auto it = mEntryMap.find(key);
            if (it != mEntryMap.end())
            {
                ++it->second.mArchive->mOpenCount;
                return new PakHandle{&it->second, 0, nullptr};
            }
        }
    }
    FILE* file = win_fopen(theName, theMode);
    if (file == nullptr)
        return nullptr;
    return new PakHandle{nullptr, 0, file};
}

int PakInterface::Close(PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return -1;
    int result = 0;
    if (theHandle->mEntry == nullptr)
        result = fclose(theHandle->mFile);
    else
    {
        // A closed entry has been read into its owner's own form: its pages
        // of the view leave the working set and come back from the file if
        // it is opened again. With no entry open the whole view goes, so
        // that neighbours' pages the system mapped along with a read go too.
        const PakEntry* entry = theHandle->mEntry;
        PakArchive* archive = entry->mArchive;
        if (--archive->mOpenCount == 0)
            VirtualUnlock(const_cast<uint8_t*>(archive->mData), archive->mLength);
        else if (entry->mSize > 0)
            VirtualUnlock(const_cast<uint8_t*>(archive->mData + entry->mStartPos), entry->mSize);
    }
    delete theHandle;
    return result;
}

int PakInterface::Seek(PakHandle* theHandle, long theOffset, int theOrigin)
{
    if (theHandle == nullptr)
        return -1;
    if (theHandle->mEntry == nullptr)
        return fseek(theHandle->mFile, theOffset, theOrigin);
    int64_t pos = theHandle->mPos;
    const int64_t size = theHandle->mEntry->mSize;
    if (theOrigin == SEEK_SET)
        pos = theOffset;
    else if (theOrigin == SEEK_CUR)
        pos += theOffset;
    else if (theOrigin == SEEK_END)
        pos = size + theOffset;
    pos = std::min(pos, size);
    theHandle->mPos = static_cast<int>(pos <= 0 ? 0 : pos);
    return 0;
}

int PakInterface::Tell(PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return -1;
    if (theHandle->mEntry == nullptr)
        return static_cast<int>(ftell(theHandle->mFile));
    return theHandle->mPos;
}

int PakInterface::Read(void* theBuffer, int theElementSize, int theCount, PakHandle* theHandle)
{
    if (theHandle == nullptr || theBuffer == nullptr)
        return 0;
    if (theHandle->mEntry == nullptr)
    {
        if (theElementSize <= 0 || theCount <= 0)
            return 0;
        return static_cast<int>(fread(theBuffer, theElementSize, theCount, theHandle->mFile));
    }
    if (theElementSize <= 0 || theCount <= 0)
        return 0;
    int64_t bytes = std::min<int64_t>(static_cast<int64_t>(theElementSize) * theCount, Remaining(theHandle));
    Unscramble(static_cast<uint8_t*>(theBuffer), EntryBytes(theHandle), static_cast<size_t>(bytes));
    theHandle->mPos += static_cast<int>(bytes);
    return static_cast<int>(bytes / theElementSize);
}

int PakInterface::ReadChar(PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return -1;
    if (theHandle->mEntry == nullptr)
        return fgetc(theHandle->mFile);
    while (Remaining(theHandle) > 0)
    {
        uint8_t c = *EntryBytes(theHandle) ^ PAK_SCRAMBLE;
        ++theHandle->mPos;
        if (c != '\r')
            return c;
    }
    return -1;
}

int PakInterface::UnreadChar(int theChar, PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return -1;
    if (theHandle->mEntry == nullptr)
        return ungetc(theChar, theHandle->mFile);
    if (theHandle->mPos > 0)
        --theHandle->mPos;
    return theChar;
}

WCHAR* PakInterface::ReadLineWide(WCHAR* theBuffer, int, PakHandle*)
{
    return theBuffer;
}

char* PakInterface::ReadLine(char* theBuffer, int theSize, PakHandle* theHandle)
{
    if (theHandle == nullptr || theBuffer == nullptr)
        return nullptr;
    if (theHandle->mEntry == nullptr)
        return fgets(theBuffer, theSize, theHandle->mFile);
    if (theSize < 1 || Remaining(theHandle) <= 0)
        return nullptr;
    int stored = 0;
    while (stored < theSize - 1 && Remaining(theHandle) > 0)
    {
        char c = static_cast<char>(*EntryBytes(theHandle) ^ PAK_SCRAMBLE);
        ++theHandle->mPos;
        if (c == '\r')
            continue;
        theBuffer[stored++] = c;
        if (c == '\n')
            break;
    }
    theBuffer[stored] = '\0';
    return theBuffer;
}

int PakInterface::AtEnd(PakHandle* theHandle)
{
    if (theHandle == nullptr)
        return 1;
    if (theHandle->mEntry == nullptr)
        return feof(theHandle->mFile);
    return Remaining(theHandle) <= 0;
}

const PakEntry* PakInterface::NextMatchingEntry(PakSearch& theSearch) const
{
    size_t star = theSearch.mPattern.find('*');
    if (star == std::string::npos)
        return nullptr;
    const std::string prefix = theSearch.mPattern.substr(0, star);
    const std::string tail = theSearch.mPattern.substr(star + 1);
    const bool anyTail = tail.empty() || tail == ".*";

    auto it = mEntryMap.begin();
    if (!theSearch.mLastKey.empty())
    {
        it = mEntryMap.find(theSearch.mLastKey);
        if (it == mEntryMap.end())
            return nullptr;
        ++it;
    }
    for (; it != mEntryMap.end(); ++it)
    {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (!anyTail &&
            (key.size() < tail.size() || key.compare(key.size() - tail.size(), tail.size(), tail) != 0))
            continue;
        theSearch.mLastKey = key;
        return &it->second;
    }
    return nullptr;
}

void PakInterface::FillFindData(const PakEntry& theEntry, const std::string& theKey, size_t theTailLength,
                                WIN32_FIND_DATAA& theFindData)
{
    size_t from = theKey.size() > theTailLength ? theKey.size() - theTailLength : 0;
    theFindData.dwFileAttributes =
        theKey.find('\\', from) != std::string::npos ? FILE_ATTRIBUTE_DIRECTORY : 0;
    theFindData.ftCreationTime = theEntry.mFileTime;
    theFindData.ftLastAccessTime = theEntry.mFileTime;
    theFindData.ftLastWriteTime = theEntry.mFileTime;
    theFindData.nFileSizeLow = static_cast<DWORD>(theEntry.mSize);
    size_t slash = theEntry.mName.rfind('\\');
    std::string name = slash == std::string::npos ? theEntry.mName : theEntry.mName.substr(slash + 1);
    size_t count = std::min(name.size(), sizeof(theFindData.cFileName) - 1);
    std::memcpy(theFindData.cFileName, name.data(), count);
    theFindData.cFileName[count] = '\0';
}

HANDLE PakInterface::FindFirst(const char* thePattern, WIN32_FIND_DATAA& theFindData)
{
    PakSearch* search = new PakSearch{INVALID_HANDLE_VALUE, std::string(), std::string()};
    // A pattern whose key would not fit matches no entry.
    if (thePattern == nullptr || !NormalizeName(thePattern, search->mPattern))
        search->mPattern = thePattern != nullptr ? thePattern : "";
    else if (const PakEntry* entry = NextMatchingEntry(*search))
    {
        size_t star = search->mPattern.find('*');
        FillFindData(*entry, search->mLastKey, search->mPattern.size() - star - 1, theFindData);
        return search;
    }
    search->mFindHandle = FindFirstFileA(search->mPattern.c_str(), &theFindData);
    if (search->mFindHandle == INVALID_HANDLE_VALUE)
    {
        delete search;
        return INVALID_HANDLE_VALUE;
    }
    return search;
}

bool PakInterface::FindNext(HANDLE theSearch, WIN32_FIND_DATAA& theFindData)
{
    PakSearch* search = static_cast<PakSearch*>(theSearch);
    if (search->mFindHandle != INVALID_HANDLE_VALUE)
        return FindNextFileA(search->mFindHandle, &theFindData) != FALSE;
    if (const PakEntry* entry = NextMatchingEntry(*search))
    {
        size_t star = search->mPattern.find('*');
        FillFindData(*entry, search->mLastKey, search->mPattern.size() - star - 1, theFindData);
        return true;
    }
    search->mFindHandle = FindFirstFileA(search->mPattern.c_str(), &theFindData);
    return search->mFindHandle != INVALID_HANDLE_VALUE;
}

bool PakInterface::FindEnd(HANDLE theSearch)
{
    PakSearch* search = static_cast<PakSearch*>(theSearch);
    if (search->mFindHandle != INVALID_HANDLE_VALUE)
        FindClose(search->mFindHandle);
    delete search;
    return true;
}
