// Registry settings and the data files of the application: the one door to
// the outside state that a demo records and replays.
#include <cstring>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/app/VeskCache.h"
#include "framework/app/WholeFileWriter.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"
#include "framework/services/PakFile.h"

namespace Vesk
{

namespace
{
const char* const kDataFileCacheGroup = "Buffer";

// The cache record of a data file: byte 1 and the bytes, or byte 0 for a file
// known to be missing; the path goes with it as text.
void StoreDataFileRecord(const std::string& theFileName, const void* theData, size_t theSize, bool exists)
{
    if (theSize > 0x7FFFFFFE)
        return;
    std::string key = AbsolutePathOf(theFileName);
    uint32_t size = exists ? static_cast<uint32_t>(theSize) + 1 : 1;
    unsigned char* area = static_cast<unsigned char*>(VeskCachePrepare(kDataFileCacheGroup, key, size));
    if (area == nullptr)
        return;
    area[0] = exists ? 1 : 0;
    if (exists && theSize > 0)
        std::memcpy(area + 1, theData, theSize);
    VeskCacheCommit(area);
    VeskCacheReleasePrepared(area);
    VeskCacheStoreText(key, key, kDataFileCacheGroup);
}

// Looks the data file up in the cache: false on a miss; on a hit theFound
// says whether the file exists and theBytes holds it.
bool FetchDataFileRecord(const std::string& theFileName, bool& theFound, std::vector<unsigned char>& theBytes)
{
    void* data = nullptr;
    uint32_t size = 0;
    if (!VeskCacheGet(kDataFileCacheGroup, AbsolutePathOf(theFileName), data, size))
        return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    theFound = size > 0 && bytes[0] != 0;
    if (theFound)
        theBytes.assign(bytes + 1, bytes + size);
    VeskCacheRelease(data);
    return true;
}

// Splits a value name into the key path below the application's key and the
// value's own name ("Test3D\RuntimeError" is "RuntimeError" in "Test3D").
void SplitValueName(const std::string& theRegistryKey, const std::string& theValueName,
                    std::string& theKeyPath, std::string& theName)
{
    std::string key = theRegistryKey;
    if (!key.empty() && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    theKeyPath = "SOFTWARE\\" + key;
    size_t split = theValueName.rfind('\\');
    if (split == std::string::npos)
        theName = theValueName;
    else
    {
        theKeyPath += "\\" + theValueName.substr(0, split);
        theName = theValueName.substr(split + 1);
    }
}

// The ranges the program writes its numbered settings in: volumes in
// hundredths, a mute count far beyond any nesting the program makes (and far
// from its counter's end), window positions as a window message carries
// them (signed 16 bits).
const int kMaxSavedVolume = 100;
const int kMaxSavedMutes = 255;
const int kMinSavedPosition = -32768;
const int kMaxSavedPosition = 32767;

// A saved number outside its range is damage: the setting keeps its default
// and the debug output says so.
bool SavedInRange(const char* theName, int theValue, int theMin, int theMax)
{
    if (theValue >= theMin && theValue <= theMax)
        return true;
    OutputDebugStringA(FormatText("Settings: %s %d is outside %d..%d; its default is kept\n", theName, theValue,
                                  theMin, theMax)
                           .c_str());
    return false;
}
} // namespace

bool VeskAppBase::SettingWrite(const std::string& theValueName, DWORD theType, const BYTE* theData,
                               DWORD theSize)
{
    if (mRegistryKey.empty())
        return false;
    if (mPlayingDemo)
        return mClosedByUser || DemoReadFlagRecord(REC_REG_PUT);
    std::string keyPath, name;
    SplitValueName(mRegistryKey, theValueName, keyPath, name);
    HKEY key = nullptr;
    bool ok = RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_WRITE, &key) == ERROR_SUCCESS;
    if (!ok)
    {
        char keyClass[] = "Key";
        DWORD disposition = 0;
        ok = RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, keyClass, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, &disposition) == ERROR_SUCCESS;
    }
    if (ok)
    {
        // The result of the set itself decides, so a failed write is reported.
        ok = RegSetValueExA(key, name.c_str(), 0, theType, theData, theSize) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    DemoWriteFlagRecord(REC_REG_PUT, ok);
    return ok;
}

bool VeskAppBase::SettingWriteText(const std::string& theValueName, const std::string& theText)
{
    return SettingWrite(theValueName, REG_SZ, (const BYTE*)theText.data(), (DWORD)theText.size());
}

bool VeskAppBase::SettingWriteInt(const std::string& theValueName, int theValue)
{
    uint32_t value = (uint32_t)theValue;
    return SettingWrite(theValueName, REG_DWORD, (const BYTE*)&value, 4);
}

bool VeskAppBase::SettingWriteBool(const std::string& theValueName, bool theValue)
{
    return SettingWriteInt(theValueName, theValue ? 1 : 0);
}

bool VeskAppBase::SettingRead(const std::string& theValueName, DWORD* theType, BYTE* theData, DWORD* theSize)
{
    return SettingReadFromRoot(theValueName, theType, theData, theSize, HKEY_CURRENT_USER);
}

bool VeskAppBase::SettingReadFromRoot(const std::string& theValueName, DWORD* theType, BYTE* theData,
                                      DWORD* theSize, HKEY theRoot)
{
    if (mRegistryKey.empty())
        return false;
    if (mPlayingDemo)
        return !mClosedByUser && DemoReadRegistryRecord(theType, theData, theSize);
    std::string keyPath, name;
    SplitValueName(mRegistryKey, theValueName, keyPath, name);
    HKEY key = nullptr;
    if (RegOpenKeyExA(theRoot, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        DemoWriteFlagRecord(REC_REG_GET, false);
        return false;
    }
    LONG result = RegQueryValueExA(key, name.c_str(), nullptr, theType, theData, theSize);
    if (result == ERROR_SUCCESS && DemoRecordingNow())
    {
        // A size query has no data of its own; the value's bytes are
        // recorded all the same, so that the record keeps its layout.
        std::vector<BYTE> bytes(theData ? 0 : *theSize);
        DWORD size = *theSize;
        if (!theData && !bytes.empty() &&
            RegQueryValueExA(key, name.c_str(), nullptr, nullptr, bytes.data(), &size) != ERROR_SUCCESS)
            bytes.assign(bytes.size(), 0);
        DemoWriteRecordStart(REC_REG_GET);
        mDemoBuffer->PutBits(1, 1);
        mDemoBuffer->PutInt32(theType ? *theType : 0);
        mDemoBuffer->PutInt32(*theSize);
        mDemoBuffer->PutBytes(theData ? theData : bytes.data(), (int)*theSize);
    }
    else if (result != ERROR_SUCCESS)
        DemoWriteFlagRecord(REC_REG_GET, false);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool VeskAppBase::SettingReadInt(const std::string& theValueName, int& theValue)
{
    DWORD type = 0, size = 4;
    uint32_t value = 0;
    if (!SettingRead(theValueName, &type, (BYTE*)&value, &size) || type != REG_DWORD || size != 4)
        return false;
    theValue = (int)value;
    return true;
}

bool VeskAppBase::SettingReadBool(const std::string& theValueName, bool& theValue)
{
    int value = 0;
    if (!SettingReadInt(theValueName, value))
        return false;
    theValue = value != 0;
    return true;
}

bool VeskAppBase::SettingReadText(const std::string& theValueName, std::string& theText)
{
    // Asks for the size first, so that any stored length fits, and ends the
    // text at the stored size whether or not the value carries a zero.
    DWORD type = 0, size = 0;
    if (!SettingRead(theValueName, &type, nullptr, &size) || type != REG_SZ)
        return false;
    std::vector<BYTE> data(size + 1, 0);
    DWORD capacity = size;
    if (!SettingRead(theValueName, &type, data.data(), &capacity) || type != REG_SZ || capacity > size)
        return false;
    data[capacity] = 0;
    theText.assign((const char*)data.data(), std::strlen((const char*)data.data()));
    return true;
}

void VeskAppBase::SettingErase(const std::string& theValueName)
{
    if (mRegistryKey.empty())
        return;
    std::string keyPath, name;
    SplitValueName(mRegistryKey, theValueName, keyPath, name);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

void VeskAppBase::SaveSettings()
{
    SettingWriteInt("MusicVolume", (int)(mMusicVolume * 100));
    SettingWriteInt("SfxVolume", (int)(mSfxVolume * 100));
    SettingWriteInt("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    SettingWriteInt("ScreenMode", mIsWindowed ? 0 : 1);
    SettingWriteInt("PreferredX", mPreferredX);
    SettingWriteInt("PreferredY", mPreferredY);
    SettingWriteInt("CustomCursors", mCustomCursors ? 1 : 0);
    SettingWriteInt("InProgress", 0);
    SettingWriteBool("WaitForVSync", mWaitForVSync);
}

void VeskAppBase::LoadSettings()
{
    mSettingsLoaded = true;
    mRegistryKey = PropertyText("RegistryKey", mRegistryKey);
    if (mRegistryKey.empty())
        return;
    int value = 0;
    if (SettingReadInt("MusicVolume", value) && SavedInRange("MusicVolume", value, 0, kMaxSavedVolume))
        mMusicVolume = value / 100.0;
    if (SettingReadInt("SfxVolume", value) && SavedInRange("SfxVolume", value, 0, kMaxSavedVolume))
        mSfxVolume = value / 100.0;
    if (SettingReadInt("Muted", value) && SavedInRange("Muted", value, 0, kMaxSavedMutes))
        mMuteCount = value;
    if (SettingReadInt("ScreenMode", value))
        mIsWindowed = value == 0;
    if (SettingReadInt("PreferredX", value) &&
        SavedInRange("PreferredX", value, kMinSavedPosition, kMaxSavedPosition))
        mPreferredX = value;
    if (SettingReadInt("PreferredY", value) &&
        SavedInRange("PreferredY", value, kMinSavedPosition, kMaxSavedPosition))
        mPreferredY = value;
    if (SettingReadInt("CustomCursors", value))
        SetSoftwareCursors(value != 0);
    bool flag = false;
    if (SettingReadBool("WaitForVSync", flag))
        mWaitForVSync = flag;
    if (SettingReadInt("InProgress", value))
        mLastRunClean = value == 0;
    if (!mScreenSaverMode)
        SettingWriteInt("InProgress", 1);
}

bool VeskAppBase::WriteDataFile(const std::string& theFileName, const void* theData, size_t theSize)
{
    // A played demo writes nothing. Once shut down (the saves at exit) it
    // reads no record either, as its recording wrote none then: nothing
    // failed.
    if (mPlayingDemo)
        return mClosedByUser || mShutdown || DemoReadFlagRecord(REC_FILE_SAVE);
    std::string folder = DirectoryPartOf(theFileName);
    if (!folder.empty())
        MakeDirectoryPath(folder);
    bool ok = WriteFileWhole(theFileName, theData, theSize);
    DemoWriteFlagRecord(REC_FILE_SAVE, ok);
    if (ok && mUseDataFileCache && mWriteToCache)
        StoreDataFileRecord(theFileName, theData, theSize, true);
    return ok;
}

bool VeskAppBase::WriteDataBuffer(const std::string& theFileName, const Buffer& theBuffer)
{
    if (!gApplication)
        return false;
    return gApplication->WriteDataFile(theFileName, const_cast<Buffer&>(theBuffer).DataPointer(),
                                       (size_t) const_cast<Buffer&>(theBuffer).ByteLength());
}

bool VeskAppBase::ReadDataFile(const std::string& theFileName, Buffer& theBuffer, bool dontRecord)
{
    if (mPlayingDemo && !dontRecord)
        return !mClosedByUser && DemoReadFileRecord(theBuffer);
    bool record = !dontRecord;
    std::vector<unsigned char> bytes;
    bool found = false;
    if (mUseDataFileCache && FetchDataFileRecord(theFileName, found, bytes))
        return FinishDataFileRead(found, bytes, theBuffer, record);
    bool storeInCache = mUseDataFileCache && mWriteToCache;
    PakHandle* file = PakFileOpen(theFileName.c_str(), "rb");
    if (!file)
    {
        if (storeInCache)
            StoreDataFileRecord(theFileName, nullptr, 0, false);
        return FinishDataFileRead(false, bytes, theBuffer, record);
    }
    bool ok = PakFileSeek(file, 0, SEEK_END) == 0;
    long size = ok ? PakFileTell(file) : -1;
    ok = ok && size >= 0 && PakFileSeek(file, 0, SEEK_SET) == 0;
    bytes.resize(ok ? (size_t)size : 0);
    if (ok && size > 0)
        ok = PakFileRead(bytes.data(), 1, (int)size, file) == (int)size;
    PakFileClose(file);
    if (ok && storeInCache)
        StoreDataFileRecord(theFileName, bytes.data(), bytes.size(), true);
    return FinishDataFileRead(ok, bytes, theBuffer, record);
}

bool VeskAppBase::FinishDataFileRead(bool ok, const std::vector<unsigned char>& bytes, Buffer& theBuffer,
                                     bool record)
{
    if (!ok)
    {
        if (record)
            DemoWriteFlagRecord(REC_FILE_LOAD, false);
        return false;
    }
    theBuffer.Reset();
    theBuffer.Assign(bytes.data(), (int)bytes.size());
    if (record && DemoRecordingNow())
    {
        DemoWriteRecordStart(REC_FILE_LOAD);
        mDemoBuffer->PutBits(1, 1);
        mDemoBuffer->PutInt32((uint32_t)bytes.size());
        if (!bytes.empty())
            mDemoBuffer->PutBytes(bytes.data(), (int)bytes.size());
    }
    return true;
}

bool VeskAppBase::DataFileExists(const std::string& theFileName)
{
    if (mPlayingDemo)
        return mClosedByUser || DemoReadFlagRecord(REC_FILE_CHECK);
    PakHandle* file = PakFileOpen(theFileName.c_str(), "rb");
    DemoWriteFlagRecord(REC_FILE_CHECK, file != nullptr);
    if (!file)
        return false;
    PakFileClose(file);
    return true;
}

} // namespace Vesk
