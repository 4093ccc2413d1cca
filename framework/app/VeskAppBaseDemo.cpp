// Demo recording and playback: the record stream's writers, the header
// reader and the dispatcher of replayed input, the exchange of outside
// values, the demo file and the playback keys.
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/app/WholeFileWriter.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"
#include "framework/services/TwisterRandom.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

namespace
{
// The stream holds positions in 12 bits.
const int kDemoPositionMax = 4095;

int ClampPosition(int theValue)
{
    return theValue < 0 ? 0 : theValue > kDemoPositionMax ? kDemoPositionMax : theValue;
}

// True when there is no file at thePath, or one that is a demo file.
bool MayReplace(const std::string& thePath)
{
    HANDLE file = CreateFileA(thePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetFileAttributesA(thePath.c_str()) == INVALID_FILE_ATTRIBUTES;
    uint8_t head[4] = {0};
    DWORD read = 0;
    bool ok = ReadFile(file, head, 4, &read, nullptr) && read == 4;
    CloseHandle(file);
    uint32_t magic =
        (uint32_t)head[0] | (uint32_t)head[1] << 8 | (uint32_t)head[2] << 16 | (uint32_t)head[3] << 24;
    return ok && magic == kDemoMagic;
}

// Makes the missing folders of thePath, open to this user only.
void MakeOwnerOnlyFolders(const std::string& thePath)
{
    SECURITY_ATTRIBUTES ownerOnly = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    for (size_t i = 1; i <= thePath.size(); ++i)
    {
        if (i < thePath.size() && thePath[i] != '/' && thePath[i] != '\\')
            continue;
        std::string folder = thePath.substr(0, i);
        if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
            CreateDirectoryW((LPCWSTR)ToWideText(folder).c_str(), &ownerOnly);
    }
}

} // namespace

bool VeskAppBase::LoadDemoFile(std::string& theError)
{
    std::vector<uint8_t> bytes;
    DemoFileResult result = ReadDemoFileBytes(mDemoFileName, bytes);
    if (result == DEMO_FILE_MISSING)
    {
        theError = "Demo file not found: " + mDemoFileName;
        return false;
    }
    DemoFileContents contents;
    if (result == DEMO_FILE_OK)
        result = ParseDemoFile(std::move(bytes), contents, &mProductVersion);
    if (result == DEMO_FILE_WRONG_VERSION)
    {
        theError = "This demo file appears to be for '" + contents.mProductVersion + "'";
        return false;
    }
    if (result != DEMO_FILE_OK)
    {
        theError = "Invalid demo file.";
        return false;
    }
    mRandomSeed = contents.mSeed;
    SeedRandom(mRandomSeed);
    mDemoMarkers.insert(mDemoMarkers.end(), contents.mMarkers.begin(), contents.mMarkers.end());
    mDemoLength = contents.mLength;
    // The stream's bytes are taken over, not copied: a file is held once.
    int bits = (int)contents.mStream.size() * 8;
    mDemoBuffer->Reset();
    mDemoBuffer->mData = std::move(contents.mStream);
    mDemoBuffer->mDataBitSize = bits;
    mDemoBuffer->mWriteBitPos = bits;
    return true;
}

void VeskAppBase::SaveDemoFile()
{
    if (!mRecordingDemo)
        return;
    DemoFileContents contents;
    contents.mSeed = mRandomSeed;
    contents.mProductVersion = mProductVersion;
    contents.mMarkers = mDemoMarkers;
    contents.mLength = mUpdateCount;
    const uint8_t* stream = mDemoBuffer->DataPointer();
    if (stream)
        contents.mStream.assign(stream, stream + mDemoBuffer->ByteLength());
    // A file that is not a demo is never replaced by one.
    const char* problem = nullptr;
    // On a fresh machine the data folder the name points into is not made yet.
    MakeOwnerOnlyFolders(DirectoryPartOf(mDemoFileName));
    if (!MayReplace(mDemoFileName))
        problem = "a file that is not a demo is in the way";
    else
    {
        std::vector<uint8_t> bytes = BuildDemoFile(contents);
        if (!WriteFileWhole(mDemoFileName, bytes.data(), bytes.size()))
            problem = "the file cannot be written";
    }
    if (problem)
        std::fprintf(stderr, "The demo was not saved to %s: %s.\n", mDemoFileName.c_str(), problem);
}

void VeskAppBase::DemoWriteUpdateDelta()
{
    // 1.
    while (mUpdateCount - mLastDemoUpdate > 15)
    {
        mDemoBuffer->PutBits(15, 4);
        mLastDemoUpdate += 15;
        mDemoBuffer->PutBits(0, 1);
        mDemoBuffer->PutBits(REC_NOP, 5);
    }
    // 2.
    mDemoBuffer->PutBits((uint32_t)(mUpdateCount - mLastDemoUpdate), 4);
    mLastDemoUpdate = mUpdateCount;
}

void VeskAppBase::DemoWriteRecordStart(int theKind)
{
    DemoWriteUpdateDelta();
    mDemoBuffer->PutBits(0, 1);
    mDemoBuffer->PutBits((uint32_t)theKind, 5);
}

void VeskAppBase::DemoWriteMouse(int theX, int theY, UINT theMessage)
{
    // No position record when nothing moved: a click in place is its
    // button record alone. The first message is placed wherever it is, so
    // the played widgets start from the recorded position.
    int dx = theX - mDemoMouseX;
    int dy = theY - mDemoMouseY;
    bool moved = dx != 0 || dy != 0 || !mDemoMousePlaced;
    mDemoMousePlaced = true;
    if (moved && dx > -32 && dx < 32 && dy > -32 && dy < 32)
    {
        DemoWriteUpdateDelta();
        mDemoBuffer->PutBits(1, 1);
        mDemoBuffer->PutBits(REC_SHORT_MOVE, 1);
        mDemoBuffer->PutBits((uint32_t)dx, 6);
        mDemoBuffer->PutBits((uint32_t)dy, 6);
    }
    else if (moved)
    {
        DemoWriteRecordStart(REC_MOUSE_AT);
        mDemoBuffer->PutBits((uint32_t)theX, 12);
        mDemoBuffer->PutBits((uint32_t)theY, 12);
    }
    static const struct
    {
        UINT mMessage;
        bool mPressed;
        int mCode;
    } kButtons[] = {{WM_LBUTTONDOWN, true, 1},  {WM_LBUTTONUP, false, 1},  {WM_LBUTTONDBLCLK, true, 2},
                    {WM_RBUTTONDOWN, true, -1}, {WM_RBUTTONUP, false, -1}, {WM_RBUTTONDBLCLK, true, -2},
                    {WM_MBUTTONDOWN, true, 3},  {WM_MBUTTONUP, false, 3}};
    for (const auto& button : kButtons)
        if (button.mMessage == theMessage)
        {
            DemoWriteUpdateDelta();
            mDemoBuffer->PutBits(1, 1);
            mDemoBuffer->PutBits(REC_SHORT_BUTTON, 1);
            mDemoBuffer->PutBits(button.mPressed ? 1 : 0, 1);
            mDemoBuffer->PutBits((uint32_t)button.mCode, 3);
        }
    mDemoMouseX = theX;
    mDemoMouseY = theY;
}

void VeskAppBase::MessageMousePosition(LPARAM theLParam, int& theX, int& theY)
{
    theX = (short)LOWORD(theLParam);
    theY = (short)HIWORD(theLParam);
    mWidgetManager->RemapMouse(theX, theY);
    theX = ClampPosition(theX);
    theY = ClampPosition(theY);
}

int VeskAppBase::DemoBitsLeft() const
{
    return DemoBitsLeftIn(*mDemoBuffer);
}

bool VeskAppBase::DemoRecordDue()
{
    // 1.
    if (mDemoNeedHeader)
    {
        mLastDemoUpdate += mDemoBuffer->FetchBits(4, false);
        mDemoRecordIsMouse = mDemoBuffer->FetchBits(1, false) != 0;
        mDemoRecordKind = mDemoBuffer->FetchBits(mDemoRecordIsMouse ? 1 : 5, false);
        mDemoNeedHeader = false;
    }
    // 2.
    return mUpdateCount == mLastDemoUpdate;
}

void VeskAppBase::DemoTakeInlineRecord()
{
    DemoRecordDue();
    mDemoNeedHeader = true;
}

void VeskAppBase::ApplyDueDemoRecords()
{
    if (!mPlayingDemo)
        return;
    while (!mShutdown)
    {
        // The end of loading is handled first: what the completion hook
        // reads from the stream follows the loading record.
        if (mDemoLoadingDone && !mLoadingDone)
            return;
        // Fewer bits than the shortest record are the stream's padding.
        if (mDemoNeedHeader && DemoBitsLeft() < kShortestDemoRecordBits)
            return;
        if (mUpdateCount != mLastDemoUpdate && !mDemoNeedHeader)
            return;
        if (!DemoRecordDue())
            return;
        mDemoNeedHeader = true;

        DemoRecord record;
        record.mShort = mDemoRecordIsMouse;
        record.mKind = mDemoRecordKind;
        if (!ReadDemoPayload(*mDemoBuffer, record))
            return; // cut short: the stream ends here
        if (record.mShort)
        {
            if (record.mKind == REC_SHORT_MOVE)
            {
                mDemoMouseX = ClampPosition(mDemoMouseX + record.mX);
                mDemoMouseY = ClampPosition(mDemoMouseY + record.mY);
                mWidgetManager->MouseMoveEvent(mDemoMouseX, mDemoMouseY);
            }
            else
            {
                // Every live mouse message first reaches the widgets as a
                // move (a drag while a button is down), also in place.
                mWidgetManager->MouseMoveEvent(mDemoMouseX, mDemoMouseY);
                if (record.mFlag)
                    mWidgetManager->MouseDown(mDemoMouseX, mDemoMouseY, record.mCode);
                else
                    mWidgetManager->MouseUp(mDemoMouseX, mDemoMouseY, record.mCode);
            }
            continue;
        }
        switch (record.mKind)
        {
        case REC_MOUSE_AT:
            mDemoMouseX = record.mX;
            mDemoMouseY = record.mY;
            mWidgetManager->MouseMoveEvent(record.mX, record.mY);
            break;
        case REC_APP_ACTIVE:
            mActive = record.mFlag;
            RehupFocus();
            if (mActive && !mIsWindowed)
                mWidgetManager->DirtyAll();
            if (!mActive && mUrlPending)
                OnBrowserOpened(mPendingUrl);
            break;
        case REC_RESIZED:
        {
            bool minimized = record.mCode != 0;
            if (!mShutdown && minimized != mMinimized)
            {
                mMinimized = minimized;
                if (minimized)
                    Mute(true);
                else
                {
                    Unmute(true);
                    mWidgetManager->DirtyAll();
                }
            }
            RehupFocus();
            break;
        }
        case REC_KEY_PRESS:
            mWidgetManager->KeyDown(record.mCode);
            break;
        case REC_KEY_RELEASE:
            mWidgetManager->KeyUp(record.mCode);
            break;
        case REC_CHAR:
            mWidgetManager->KeyChar((char)(record.mCode & 0xFF));
            break;
        case REC_CLOSE:
            Shutdown();
            break;
        case REC_MOUSE_IN:
            mMouseInWindow = true;
            ApplyCursor();
            break;
        case REC_MOUSE_OUT:
            mWidgetManager->MouseExit();
            mMouseInWindow = false;
            ApplyCursor();
            break;
        case REC_LOADED:
            mDemoLoadingDone = true;
            break;
        case REC_WHEEL:
            mWidgetManager->MouseWheel(record.mCode);
            break;
        case REC_DISPLAY:
        {
            // A switch the recording made mid-run (Alt+Enter, a maximised
            // window, a failed mode) is made here too: the game rebuilds its
            // layout and pictures on a switch, and the played run must do the
            // same work at the same update. Switches the played run makes by
            // itself (the options screen) have already happened.
            bool windowed = record.mCode != 0;
            if (mDisplay != nullptr && windowed != mIsWindowed)
            {
                SetWindowedMode(windowed);
                ReleaseAllKeys();
            }
            mIsWindowed = windowed;
            mRefreshRate = record.mRate;
            break;
        }
        default:
            // An inline record that no reader took: its payload was passed
            // over by its layout, so the records behind it stay in step.
            break;
        }
    }
}

void VeskAppBase::ReadStartupDisplayRecord()
{
    DemoTakeInlineRecord();
    DemoRecord record;
    record.mKind = REC_DISPLAY;
    if (ReadDemoPayload(*mDemoBuffer, record))
    {
        mIsWindowed = record.mCode != 0;
        mRefreshRate = record.mRate;
    }
}

void VeskAppBase::DemoWriteFlagRecord(int theKind, bool theFlag)
{
    if (!DemoRecordingNow())
        return;
    DemoWriteRecordStart(theKind);
    mDemoBuffer->PutBits(theFlag ? 1 : 0, 1);
}

bool VeskAppBase::DemoReadFlagRecord(int theKind)
{
    DemoTakeInlineRecord();
    DemoRecord record;
    record.mKind = theKind;
    return ReadDemoPayload(*mDemoBuffer, record) && record.mFlag;
}

bool VeskAppBase::DemoReadRegistryRecord(DWORD* theType, BYTE* theData, DWORD* theSize)
{
    DemoTakeInlineRecord();
    DemoRecord record;
    record.mKind = REC_REG_GET;
    if (!ReadDemoPayload(*mDemoBuffer, record) || !record.mFlag)
        return false;
    // The recorded value must fit the caller's buffer; a size query (no
    // buffer) learns the size alone.
    if (theData && (!theSize || record.mBytes.size() > *theSize))
        return false;
    if (theType)
        *theType = record.mType;
    if (theData && !record.mBytes.empty())
        std::memcpy(theData, record.mBytes.data(), record.mBytes.size());
    if (theSize)
        *theSize = (DWORD)record.mBytes.size();
    return true;
}

bool VeskAppBase::DemoReadFileRecord(Buffer& theBuffer)
{
    DemoTakeInlineRecord();
    DemoRecord record;
    record.mKind = REC_FILE_LOAD;
    if (!ReadDemoPayload(*mDemoBuffer, record) || !record.mFlag)
        return false;
    theBuffer.Reset();
    theBuffer.Assign(record.mBytes.data(), (int)record.mBytes.size());
    return true;
}

void VeskAppBase::DemoExchangeBuffer(Buffer& theBuffer)
{
    if (mPlayingDemo)
    {
        if (mClosedByUser)
            return;
        DemoTakeInlineRecord();
        DemoRecord record;
        record.mKind = REC_DATA;
        // A record cut short leaves the value as computed here.
        if (!ReadDemoPayload(*mDemoBuffer, record))
            return;
        theBuffer.Reset();
        if (!record.mBytes.empty())
            theBuffer.PutBytes(record.mBytes.data(), (int)record.mBytes.size());
    }
    else if (DemoRecordingNow())
    {
        DemoWriteRecordStart(REC_DATA);
        int length = theBuffer.ByteLength();
        mDemoBuffer->PutInt32((uint32_t)length);
        if (length > 0)
            mDemoBuffer->PutBytes(theBuffer.DataPointer(), length);
    }
}

void VeskAppBase::DemoExchangeString(std::string& theText)
{
    Buffer packed;
    packed.PutText(theText);
    DemoExchangeBuffer(packed);
    packed.RewindRead();
    theText = packed.FetchText();
}

void VeskAppBase::DemoExchangeBool(bool& theFlag)
{
    Buffer packed;
    packed.PutByte(theFlag ? 1 : 0);
    DemoExchangeBuffer(packed);
    packed.RewindRead();
    theFlag = packed.FetchByte() != 0;
}

void VeskAppBase::OnDemoPlaybackKey(int theChar)
{
    static const int kSecondsBeforeEnd[] = {120000, 90000, 60000, 30000, 10000, 5000};
    int c = theChar >= 'a' && theChar <= 'z' ? theChar - 'a' + 'A' : theChar;
    switch (c)
    {
    case '+':
        mUpdateMultiplier *= 1.5;
        break;
    case '-':
        mUpdateMultiplier /= 1.5;
        break;
    case '=':
        mUpdateMultiplier = 1.0;
        break;
    case 'P':
        mPaused = !mPaused;
        ResetUpdateClock();
        break;
    case 'N':
        mDemoJumpTarget = mUpdateCount + 1;
        mDemoSingleStep = true;
        break;
    case 'M':
        mDemoFastForward = true;
        break;
    case '0':
        mDemoJumpTarget = mDemoLength;
        break;
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        mDemoJumpTarget = mDemoLength - kSecondsBeforeEnd[c - '4'] / mFrameTime;
        break;
    case 'S':
        ToggleDemoSound();
        break;
    case 'L':
        ShowMarkerListDialog();
        break;
    case 'J':
        ShowJumpToTimeDialog();
        break;
    default:
        break;
    }
}

void VeskAppBase::ToggleDemoSound()
{
    if (GetMusicVolume() != 0)
    {
        mSavedMusicVolume = GetMusicVolume();
        SetMusicVolume(0);
    }
    else
        SetMusicVolume(mSavedMusicVolume);
    if (GetSfxVolume() != 0)
    {
        mSavedSfxVolume = GetSfxVolume();
        SetSfxVolume(0);
    }
    else
        SetSfxVolume(mSavedSfxVolume);
}

} // namespace Vesk
