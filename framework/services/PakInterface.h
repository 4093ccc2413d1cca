// The pak layer: read-only data files served from memory-mapped archives
// (main.pak) by normalised name, falling back to the real file system. The
// stdio-like free functions that reach it are in PakFile.h.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

// Archive layout constants, shared with everything that writes archives.
const uint32_t PAK_MAGIC = 0xBAC04AC0u;
const uint32_t PAK_VERSION = 0;
// Every stored byte is the plain byte XOR this value. It hides nothing:
// archives are read as untrusted input.
const uint8_t PAK_SCRAMBLE = 0xF7;
// Bit 7 of a record's flags byte ends the directory.
const uint8_t PAK_END_OF_DIRECTORY = 0x80;
// Keys are built in a buffer of this many characters, terminator included.
const int PAK_MAX_KEY_BUFFER = 260;

struct PakArchive
{
    PakArchive(HANDLE theFile, HANDLE theMapping, const uint8_t* theData, uint32_t theLength)
        : mFileHandle(theFile), mMappingHandle(theMapping), mData(theData), mLength(theLength)
    {
    }

    HANDLE mFileHandle;
    HANDLE mMappingHandle;
    const uint8_t* mData;
    // The length of the view; nothing past it is ever read.
    uint32_t mLength;
    // Handles open on its entries, from any thread.
    std::atomic<int> mOpenCount{0};
};

struct PakEntry
{
    PakArchive* mArchive = nullptr;
    std::string mName;
    FILETIME mFileTime = {0, 0};
    int mStartPos = 0;
    int mSize = 0;
};

// One directory record as stored, with its contents' offset in the file.
struct PakRecord
{
    std::string mName;
    uint32_t mSize;
    FILETIME mFileTime;
    uint32_t mStartPos;
};

struct PakHandle
{
    PakEntry* mEntry;
    int mPos;
    FILE* mFile;
};

struct PakSearch
{
    HANDLE mFindHandle;
    std::string mLastKey;
    std::string mPattern;
};

class PakInterfaceBase
{
public:
    virtual PakHandle* OpenWide(const WCHAR* theName, const WCHAR* theMode) = 0;
    virtual PakHandle* Open(const char* theName, const char* theMode) = 0;
    virtual int Close(PakHandle* theHandle) = 0;
    virtual int Seek(PakHandle* theHandle, long theOffset, int theOrigin) = 0;
    virtual int Tell(PakHandle* theHandle) = 0;
    virtual int Read(void* theBuffer, int theElementSize, int theCount, PakHandle* theHandle) = 0;
    virtual int ReadChar(PakHandle* theHandle) = 0;
    virtual int UnreadChar(int theChar, PakHandle* theHandle) = 0;
    virtual WCHAR* ReadLineWide(WCHAR* theBuffer, int theSize, PakHandle* theHandle) = 0;
    virtual char* ReadLine(char* theBuffer, int theSize, PakHandle* theHandle) = 0;
    virtual int AtEnd(PakHandle* theHandle) = 0;
    virtual HANDLE FindFirst(const char* thePattern, WIN32_FIND_DATAA& theFindData) = 0;
    virtual bool FindNext(HANDLE theSearch, WIN32_FIND_DATAA& theFindData) = 0;
    virtual bool FindEnd(HANDLE theSearch) = 0;
};

class PakInterface : public PakInterfaceBase
{
public:
    std::list<PakArchive> mArchiveList;
    std::map<std::string, PakEntry> mEntryMap;

public:
    PakInterface();
    ~PakInterface();

    bool AddArchive(const std::string& thePath);
    // The lookup key for a name; false when the key would not fit in
    // PAK_MAX_KEY_BUFFER (such a name is never found among the entries).
    static bool NormalizeName(const std::string& theName, std::string& theKey);
    // Reads the directory of a whole archive file held in memory, checking
    // every field against the length: false, with nothing read, for a wrong
    // magic or version, a directory or name cut off by the end of the file,
    // or contents that would pass it.
    static bool ReadDirectory(const uint8_t* theData, uint64_t theLength, std::vector<PakRecord>& theRecords);

    PakHandle* OpenWide(const WCHAR* theName, const WCHAR* theMode) override;
    PakHandle* Open(const char* theName, const char* theMode) override;
    int Close(PakHandle* theHandle) override;
    int Seek(PakHandle* theHandle, long theOffset, int theOrigin) override;
    int Tell(PakHandle* theHandle) override;
    int Read(void* theBuffer, int theElementSize, int theCount, PakHandle* theHandle) override;
    int ReadChar(PakHandle* theHandle) override;
    int UnreadChar(int theChar, PakHandle* theHandle) override;
    WCHAR* ReadLineWide(WCHAR* theBuffer, int theSize, PakHandle* theHandle) override;
    char* ReadLine(char* theBuffer, int theSize, PakHandle* theHandle) override;
    int AtEnd(PakHandle* theHandle) override;
    HANDLE FindFirst(const char* thePattern, WIN32_FIND_DATAA& theFindData) override;
    bool FindNext(HANDLE theSearch, WIN32_FIND_DATAA& theFindData) override;
    bool FindEnd(HANDLE theSearch) override;

private:
    bool AddRecords(PakArchive& theArchive);
    const PakEntry* NextMatchingEntry(PakSearch& theSearch) const;
    static void FillFindData(const PakEntry& theEntry, const std::string& theKey, size_t theTailLength,
                             WIN32_FIND_DATAA& theFindData);
};

// The program's one interface, published for every module of the process.
extern PakInterface gPakInterface;
