#include "game/shell/GameApp.h"

#include <cstring>

#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/graphics/ImageLib.h"
#include "framework/raster/TriangleRoutines.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"
#include "framework/app/ResourceManager.h"
#include "framework/services/XMLParser.h"
#include "game/frontend/HighScore.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/Emitter.h"
#include "game/shell/GameRandom.h"
#include "game/shell/GameWidget.h"
#include "game/shell/KeySequence.h"
#include "game/shell/MainThreadSurfaces.h"
#include "game/shell/ObjBase.h"
#include "game/shell/QBFont.h"
#include "game/shell/SoundIds.h"
#include "game/shell/SoundQueue.h"
#include "game/shell/StateLog.h"

bool gIs3D = true;
bool gDefaultWindowed = false;
float gScreenScaleX = 1.0f;
float gScreenScaleY = 1.0f;
int gDesktopWidth = 0;
int gDesktopHeight = 0;

namespace
{
const char* const kPartnerFile = "properties\\partner.xml";

const char* const kSongFiles[] = {
    "sounds/music1.ogg",       "sounds/music2.ogg",    "sounds/music3.ogg",       "sounds/music4.ogg",
    "sounds/meta_music.ogg",   "sounds/mainmenu.ogg",  "sounds/statsriff.ogg",    "sounds/victorymusic.ogg",
    "sounds/music_intro.ogg",  "sounds/statsriff2.ogg", "sounds/music5.ogg"};

const int kMetaGameSong = 4;
const double kSongFadeSpeed = 0.02;

void CopyBounded(char* theTarget, const std::string& theText)
{
    size_t length = theText.size() < 255 ? theText.size() : 255;
    std::memcpy(theTarget, theText.data(), length);
    theTarget[length] = 0;
}
} // namespace

GameApp::GameApp()
{
    // 2.
    mRegistryKey = "Kelvex\\Quobble";
    mRegistryKeyText[0] = 0;
    mPartnerImage[0] = 0;
    mProductName = "Quobble";
    gDefaultWindowed = ReadPartnerProperties();

    // 3.
    mWindowScaleX = mWindowScaleY = 1.0f;
    mForcedWidth = mForcedHeight = -1;
    mMayWarpPointer = true;
    mGameWidget = nullptr;
    mRedFont = mFont = nullptr;
    mSoundQueue = nullptr;
    mCurrentSong = -1;
    mLoadingFailed = false;
    mLoadedResourceCount = 0;
    mIdleRequest = 0;

    // 4.
    mTitle = "Quobble";
    mProductVersion = "1.0";
    mCaption = mTitle + " - " + mProductVersion;

    // 5.
    mFullScreenBitDepth = 32;
    mRun3DTest = true;
    mForcedFullScreen = false;
    mWidescreen = IsWidescreen(gDesktopWidth, gDesktopHeight);

    // 6.
    LoadSettings();
    SettingReadBool("Is3D", gIs3D);

    // 7.
    if (gDefaultWindowed)
        mIsWindowed = true;

    // 8. and 9.
    if (!gIs3D)
    {
        SetForcedSize(800, 600);
        ApplyLayout(GameLayout::Fixed(800, 600));
    }
    else
        ApplyLayout(GameLayout::ForDesktop(gDesktopWidth, gDesktopHeight, mIsWindowed));
    mAppliedWidth = mWidth;
    mAppliedHeight = mHeight;

    // 10.
    ApplyScreenScale();
    Vesk::InitTriangleRoutineTable();
    InitScene(this);
    SetKeyFrameApp(this);
    SetCursorKind(Vesk::CURSOR_HIDDEN);
}

GameApp::~GameApp()
{
    WriteProfiles();
    if (mRedFont)
    {
        delete mRedFont;
        delete mFont;
        mRedFont = mFont = nullptr;
    }
    mWidgetManager->ClearWidgets(true, true);
    mGameWidget = nullptr;
    // The scene and the strips it shared end with the application.
    delete gSceneRoot;
    gSceneRoot = nullptr;
    while (!gStripList.empty())
        gStripList.back()->Delete();
    // The shared strips the effects and the fill keep went with the list.
    gParticleStrip = nullptr;
    gFillStrip = nullptr;
    delete mSoundQueue;
    mSoundQueue = nullptr;
}

void GameApp::ApplyLayout(const GameLayout& layout)
{
    mWidth = layout.mWindowWidth;
    mHeight = layout.mWindowHeight;
    mDesktopLayout = layout.mDesktopLayout;
    gScreenScaleX = layout.mScreenScaleX;
    gScreenScaleY = layout.mScreenScaleY;
    mLayoutToVirtualX = layout.mLayoutToVirtualX;
    mLayoutToVirtualY = layout.mLayoutToVirtualY;
    mWindowScaleX = layout.mWindowScaleX;
    mWindowScaleY = layout.mWindowScaleY;
    mWindowToVirtualX = 1920.0f / mWidth;
    mWindowToVirtualY = 1200.0f / mHeight;
}

bool GameApp::ReadPartnerProperties()
{
    // The framework checks the same file's signature at start-up and refuses
    // an unsigned one; its keys count only when that check holds, and they
    // are read from the very bytes that were checked.
    Vesk::Buffer contents;
    if (!ReadDataFile(kPartnerFile, contents, true))
        return false;
    if (!VerifyFileSignature(contents, kPartnerFile))
        return false;

    Vesk::XMLParser parser;
    parser.UseText(Vesk::WidenBytes(std::string((const char*)contents.DataPointer(),
                                                (size_t)contents.ByteLength())));
    bool defaultWindowed = false;
    std::string key;
    Vesk::XMLItem item;
    while (parser.ReadNext(item))
    {
        if (item.mKind == Vesk::XMLITEM_CLOSE && item.mValue == "/Properties")
            break;
        if (item.mKind == Vesk::XMLITEM_OPEN)
        {
            auto id = item.mAttributes.find("id");
            key = id == item.mAttributes.end() ? std::string() : id->second;
            continue;
        }
        if (item.mKind != Vesk::XMLITEM_TEXT)
            continue;
        if (key == "DefaultWindowed")
            defaultWindowed = item.mValue == "true";
        else if (key == "RegistryKey")
        {
            CopyBounded(mRegistryKeyText, item.mValue);
            mRegistryKey = mRegistryKeyText;
        }
        else if (key == "PartnerImage")
            CopyBounded(mPartnerImage, item.mValue);
        key.clear();
    }
    return defaultWindowed;
}

void GameApp::Init()
{
    // 1.
    VeskApp::Init();
    if (mShutdown)
        return;
    // Every use of the C runtime generator follows the seed a demo carries.
    SeedRuntimeRand(mRandomSeed);

    // 2.
    if (Vesk::IsWindowsVistaOrLater())
        PrepareUserDataFolder();

    // 3.
    ImageLib::InitJPEG2000();
    ImageLib::gForceOpaqueJPEG2000 = false;

    // 4.
    LoadResourceList();
}

void GameApp::PrepareUserDataFolder()
{
    // The folder stays private to the user: it is never opened to everyone.
    std::string folder = Vesk::GetWritableDataFolder();
    if (!folder.empty())
        Vesk::MakeDirectoryPath(folder);
    Vesk::UserDataMoveList moves;
    AddUserDataMove("userdata", moves);
    MoveUserData(moves);
}

void GameApp::LoadInBackground()
{
    // 1. and 2.
    mResourceManager->BeginGroupLoad("SoundFX");
    while (mResourceManager->LoadNextInGroup())
    {
        ++mLoadedResourceCount;
        if (mShutdown)
            return;
    }

    // 3.
    if (mResourceManager->HadError() || !ExtractSoundIds(mResourceManager))
    {
        ReportResourceError(false);
        mLoadingFailed = true;
        return;
    }

    // 4.
    mRedFont = LoadQBFont("fonts/DerodOzoduRivizeviri52_red.txt", true);
    mFont = LoadQBFont("fonts/DerodOzoduRivizeviri52.txt", false);
}

void GameApp::StartMusic()
{
    for (int id = 0; id < (int)(sizeof(kSongFiles) / sizeof(kSongFiles[0])); ++id)
        mMusicInterface->LoadSong(id, kSongFiles[id]);
    mMusicInterface->FadeInSong(kMetaGameSong, 0, kSongFadeSpeed, false);
    mCurrentSong = kMetaGameSong;
}

void GameApp::OnLoadingDone()
{
    if (mLoadingFailed)
        return;
    // The loading thread made the fonts' pixels; their surfaces are made here.
    MainThreadSurfaces::BuildQueued();

    // 1. and 2.
    StartMusic();

    // 3.
    mSoundQueue = new SoundQueue(this);
    mGameWidget = new GameWidget(this);
    mGameWidget->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mGameWidget);
    mWidgetManager->SetFocus(mGameWidget);

    // 4.
    mForcedFullScreen = false;

    // 5.
    PlaceSceneRoot();

    // 6.
    CreateParticleLayer();
    HighScore::LoadTable();
    LoadParticleStrip();
    CreateProfiles();
}

void GameApp::PlaceSceneRoot()
{
    gSceneRoot->SetParam(PARAM_SCALE_X, mWindowScaleX);
    gSceneRoot->SetParam(PARAM_SCALE_Y, mWindowScaleY);
    gSceneRoot->SetParam(PARAM_X, mWidth / 2 - 0.5f);
    gSceneRoot->SetParam(PARAM_Y, mHeight / 2 - 0.5f);
    gSceneRoot->UpdateWorld();
}

bool GameApp::ChangeLayout(bool windowed)
{
    bool rebuild;
    if (mForcedWidth >= 0)
    {
        // 1.
        rebuild = mDesktopLayout && (mForcedWidth != mAppliedWidth || mForcedHeight != mAppliedHeight);
        ApplyLayout(GameLayout::Fixed(mForcedWidth, mForcedHeight));
    }
    else
    {
        // 2.
        GameLayout layout =
            GameLayout::ForDesktop(gDesktopWidth, gDesktopHeight, windowed && !mForcedFullScreen);
        rebuild = !mDesktopLayout &&
                  (layout.mWindowWidth != mAppliedWidth || layout.mWindowHeight != mAppliedHeight);
        ApplyLayout(layout);
    }

    // 3.
    ApplyScreenScale();
    mWidescreen = IsWidescreen(mWidth, mHeight);

    // 4.
    if (rebuild)
    {
        BeginStripReload();
        mAppliedWidth = mWidth;
        mAppliedHeight = mHeight;
    }

    // 5.
    PlaceSceneRoot();

    // 6.
    int savedPause = gPauseLevel;
    gPauseLevel = 0;
    SceneTick(mGameWidget ? mGameWidget->mFrameCounter + 1 : 0);
    gPauseLevel = savedPause;
    return rebuild;
}

void GameApp::SetScreenMode(bool windowed, bool is3D, bool force)
{
    // A new layout makes the framework rebuild its display as well.
    if (ChangeLayout(windowed))
        force = true;

    // 7.
    VeskApp::SetScreenMode(windowed, is3D, force);
    if (mGameWidget)
        mGameWidget->Resize(0, 0, mWidth, mHeight);
}

void GameApp::SetForcedSize(int w, int h)
{
    mForcedWidth = w;
    mForcedHeight = h;
    if (w < 0)
        ResetDesktopSize();
}

void GameApp::ResetDesktopSize()
{
    mWidth = gDesktopWidth;
    mHeight = gDesktopHeight;
}

void GameApp::OnActivated()
{
    mMayWarpPointer = true;
    gMouseButtonDown = false;
    gLastKeyCode = 0;
    ClearTypedChars();
}

void GameApp::OnDeactivated()
{
    mMayWarpPointer = false;
    SceneTick(0);
}

bool GameApp::RunTimingStep(bool allowSleep)
{
    // Lines of the test log reach the file while no update writes one.
    if (StateLog* log = StateLog::Opened())
        log->FlushIfDue();
    bool result = VeskApp::RunTimingStep(allowSleep);
    if (mIdleRequest > 0 && allowSleep)
    {
        // The framework's clock, so a virtual clock moves with it.
        Sleep((DWORD)mIdleRequest);
        mIdleRequest = 0;
    }
    return result;
}

void GameApp::OnCrash()
{
    // What the test log holds is on disk beside the crash report.
    if (StateLog* log = StateLog::Opened())
        log->Flush();
    VeskApp::OnCrash();
}

void GameApp::RequestIdle(int milliseconds)
{
    if (milliseconds > mIdleRequest)
        mIdleRequest = milliseconds;
}

void GameApp::TickUpdate()
{
    VeskApp::TickUpdate();
}

void GameApp::PlayMusic(int track)
{
    if (track == mCurrentSong)
        return;
    mMusicInterface->FadeOutSong(mCurrentSong, true, kSongFadeSpeed);
    mMusicInterface->FadeInSong(track, 0, kSongFadeSpeed, false);
    mCurrentSong = track;
}

void GameApp::WarpMouse(int x, int y)
{
    if (x < 0)
        return;
    // A pointer moved while another program has the focus would be taken
    // from the user.
    if (!mMayWarpPointer || !mHasFocus)
        return;
    POINT point = {x, y};
    if (mIsWindowed)
        ClientToScreen(mHWnd, &point);
    SetCursorPos(point.x, point.y);
}

std::string GetUserDataPath(const char* file)
{
    std::string folder = Vesk::GetWritableDataFolder();
    Vesk::MakeDirectoryPath(Vesk::DirectoryPartOf(folder + "userdata\\profiles.dat"));
    return folder + "userdata\\" + file;
}

void HideSystemCursor()
{
    gGameApp->SetCursorKind(Vesk::CURSOR_HIDDEN);
}

void ShowSystemCursor()
{
    gGameApp->SetCursorKind(Vesk::CURSOR_ARROW);
}
