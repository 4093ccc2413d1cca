// The game application: booting on the generated content (sounds, fonts,
// music, the game widget), a manifest missing a sound name, the signed
// partner properties, the user-data paths and folder, and pointer warps.
#include "tests/game/shell/GameAppFixture.h"

#include <cstring>
#include <thread>

#include "framework/services/Common.h"
#include "framework/services/DataSignature.h"
#include "game/shell/Anim.h"
#include "game/shell/MainThreadSurfaces.h"
#include "game/shell/QBFont.h"
#include "game/shell/SoundQueue.h"
#include "tools/sign/SigningKey.h"

namespace
{
const SigningKey& TestKey()
{
    static const SigningKey key = SigningKey::Generate(20261226u);
    return key;
}

std::string Sign(const std::string& theContents)
{
    Vesk::DataSignature rule(TestKey().mModulus, TestKey().mExponent, TestKey().mBuild);
    return rule.Sign(theContents.data(), theContents.size(), TestKey().mPrivate);
}

std::string PartnerFile(const std::string& theRegistryKey, const std::string& theImage, const char* theWindowed)
{
    return "<?xml version=\"1.0\"?>\n<Properties>\n"
           "  <String id=\"ProdName\">Partner Quobble</String>\n"
           "  <String id=\"RegistryKey\">" + theRegistryKey + "</String>\n"
           "  <String id=\"PartnerImage\">" + theImage + "</String>\n"
           "  <Boolean id=\"DefaultWindowed\">" + theWindowed + "</Boolean>\n"
           "</Properties>\n";
}

class GameAppTest : public GameAppFixture
{
};
} // namespace

TEST_F(GameAppTest, BootLoadsSoundsFontsAndMusicAndMakesTheWidget)
{
    MakeApp();
    Boot();
    EXPECT_FALSE(mApp->mLoadingFailed);
    EXPECT_TRUE(mApp->mErrors.empty()) << mApp->mErrors.front();
    // The group's 98 entries take the ids 0..97 in manifest order.
    EXPECT_EQ(mApp->mLoadedResourceCount, 98);
    EXPECT_EQ(mSounds->mLoaded.size(), 98u);
    ASSERT_TRUE(mApp->mFont && mApp->mRedFont);
    EXPECT_EQ(mApp->mFont->mFrameCount, 256);

    const char* const songs[] = {"sounds/music1.ogg",      "sounds/music2.ogg",     "sounds/music3.ogg",
                                 "sounds/music4.ogg",      "sounds/meta_music.ogg", "sounds/mainmenu.ogg",
                                 "sounds/statsriff.ogg",   "sounds/victorymusic.ogg", "sounds/music_intro.ogg",
                                 "sounds/statsriff2.ogg",  "sounds/music5.ogg"};
    ASSERT_EQ(mMusic->mLoaded.size(), 11u);
    for (int id = 0; id < 11; ++id)
    {
        EXPECT_EQ(mMusic->mLoaded[id].first, id);
        EXPECT_EQ(mMusic->mLoaded[id].second, songs[id]);
    }
    EXPECT_EQ(mMusic->mCalls, std::vector<std::string>{"in 4 0 0.020000 loop"});
    EXPECT_EQ(mApp->mCurrentSong, 4);
    ASSERT_NE(mApp->mGameWidget, nullptr);
    EXPECT_NE(mApp->mSoundQueue, nullptr);
    EXPECT_EQ(mApp->mGameWidget->mWidth, mApp->mWidth);
    EXPECT_EQ(mApp->mGameWidget->mState, STATE_LOGO);

    // The track playing is not started again; another one crossfades.
    mApp->PlayMusic(4);
    mApp->PlayMusic(5);
    EXPECT_EQ(mMusic->mCalls,
              (std::vector<std::string>{"in 4 0 0.020000 loop", "out 4 stop 0.020000", "in 5 0 0.020000 loop"}));
}

TEST_F(GameAppTest, AManifestWithoutOneSoundNameFailsLoadingAndMakesNoWidget)
{
    std::string manifest = mManifest;
    size_t line = manifest.find("<Sound id=\"ZAPPER\"");
    ASSERT_NE(line, std::string::npos);
    manifest.erase(line, manifest.find('\n', line) - line + 1);
    Write("work/properties/resources.xml", manifest);

    MakeApp();
    Boot();
    EXPECT_TRUE(mApp->mLoadingFailed);
    ASSERT_EQ(mApp->mErrors.size(), 1u);
    EXPECT_NE(mApp->mErrors[0].find("Sound resource not found: SOUND_ZAPPER"), std::string::npos) << mApp->mErrors[0];
    EXPECT_EQ(mApp->mFont, nullptr);
    EXPECT_EQ(mApp->mGameWidget, nullptr);
    EXPECT_EQ(mApp->mSoundQueue, nullptr);
    EXPECT_TRUE(mMusic->mLoaded.empty());
}

TEST_F(GameAppTest, PartnerKeysCountOnlyWhenTheSignatureHolds)
{
    std::string longName(300, 'k');
    std::string contents = PartnerFile("Partner\\" + longName, "images/init/loadscreen", "true");
    Write("work/properties/partner.xml", contents);
    struct Case
    {
        const char* mName;
        std::string mSignature;
        bool mApplied;
    } cases[] = {
        {"unsigned", "", false},
        {"wrong signature", Sign("<!-- other -->" + contents), false},
        {"signed", Sign(contents), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        unlink(Path("work/properties/partner.xml.sig").c_str());
        if (!c.mSignature.empty())
            Write("work/properties/partner.xml.sig", c.mSignature);
        MakeApp();
        mApp->mSignatureModulus = TestKey().mModulus;
        mApp->mSignatureExponent = TestKey().mExponent;
        mApp->mSignatureBuildConstant = TestKey().mBuild;
        bool windowed = mApp->ReadPartnerProperties();
        EXPECT_EQ(windowed, c.mApplied);
        if (c.mApplied)
        {
            EXPECT_EQ(std::strlen(mApp->mRegistryKeyText), 255u);
            EXPECT_EQ(mApp->mRegistryKey, std::string(mApp->mRegistryKeyText));
            EXPECT_EQ(mApp->mRegistryKey.substr(0, 8), "Partner\\");
            EXPECT_STREQ(mApp->mPartnerImage, "images/init/loadscreen");
        }
        else
        {
            EXPECT_EQ(mApp->mRegistryKey, "Kelvex\\Quobble");
            EXPECT_STREQ(mApp->mPartnerImage, "");
        }
    }
}

TEST_F(GameAppTest, UserDataPathsAreOwnStringsInAPrivateFolder)
{
    MakeApp();
    std::string folder = Path("data/Kelvex/Quobble/");
    Vesk::SetWritableDataFolder(folder);
    mApp->PrepareUserDataFolder();
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0022, 0u) << "the data folder is never opened to other users";

    std::string scores = GetUserDataPath("highscores.dat");
    std::string profiles = GetUserDataPath("profiles.dat");
    EXPECT_EQ(scores, folder + "userdata\\highscores.dat");
    EXPECT_EQ(profiles, folder + "userdata\\profiles.dat");
    ASSERT_EQ(stat((folder + "userdata").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    Vesk::SetWritableDataFolder("");
    EXPECT_EQ(GetUserDataPath("profiles.dat"), "userdata\\profiles.dat");
    EXPECT_EQ(stat("userdata", &info), 0) << "relative to the working folder";
}

TEST_F(GameAppTest, PointerIsWarpedOnlyWhileTheWindowHasTheFocus)
{
    MakeApp();
    mApp->mIsWindowed = false;
    SetCursorPos(5, 6);
    struct Case
    {
        bool mHasFocus;
        bool mMayWarp;
        int mX;
        bool mMoved;
    } cases[] = {{true, true, 100, true}, {false, true, 200, false}, {true, false, 300, false}, {true, true, -1, false}};
    for (const Case& c : cases)
    {
        SetCursorPos(5, 6);
        mApp->mHasFocus = c.mHasFocus;
        mApp->mMayWarpPointer = c.mMayWarp;
        mApp->WarpMouse(c.mX, 40);
        POINT where;
        GetCursorPos(&where);
        EXPECT_EQ(where.x == c.mX && where.y == 40, c.mMoved) << c.mX;
    }
    mApp->OnDeactivated();
    EXPECT_FALSE(mApp->mMayWarpPointer);
    mApp->OnActivated();
    EXPECT_TRUE(mApp->mMayWarpPointer);
}

TEST_F(GameAppTest, FontSurfacesAreBuiltOnTheMainThreadAfterLoading)
{
    MakeApp();
    mApp->mPrimaryThreadId = GetCurrentThreadId();
    std::thread loader([this] { mApp->LoadInBackground(); });
    loader.join();
    ASSERT_NE(mApp->mFont, nullptr);
    EXPECT_EQ(MainThreadSurfaces::QueuedCount(), 2) << "one glyph strip per font, left to the main thread";
    mApp->OnLoadingDone();
    EXPECT_EQ(MainThreadSurfaces::QueuedCount(), 0);
}

TEST_F(GameAppTest, TheStoredAccelerationChoiceLaysOutTheStart)
{
    // No choice stored starts in the desktop's layout; a choice of 2D (as the
    // options store it) in the 800 x 600 window the options switch to.
    gDesktopWidth = 1280;
    gDesktopHeight = 800;
    struct Case
    {
        int mStored; // -1 for none
        bool mDesktopLayout;
    } cases[] = {{-1, true}, {0, false}, {1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mStored);
        MakeApp();
        if (c.mStored < 0)
            mApp->SettingErase("Is3D");
        else
            mApp->SettingWriteBool("Is3D", c.mStored == 1);
        mApp.reset();
        gIs3D = true;
        MakeApp();
        EXPECT_EQ(mApp->mDesktopLayout, c.mDesktopLayout);
        EXPECT_EQ(mApp->mWidth, !c.mDesktopLayout ? 800 : mApp->mIsWindowed ? 895 : 1280);
        EXPECT_EQ(mApp->mHeight, !c.mDesktopLayout ? 600 : mApp->mIsWindowed ? 559 : 800);
    }
    gIs3D = true;
}

TEST_F(GameAppTest, ScreenModeSwitchesKeepOrRebuildTheLayout)
{
    gDesktopWidth = 1600;
    gDesktopHeight = 1200;
    MakeApp();
    ASSERT_FALSE(mApp->mIsWindowed);
    EXPECT_EQ(mApp->mWidth, 1600);
    EXPECT_FALSE(mApp->mWidescreen);
    ASSERT_NE(LoadAnim("images/door_trans", 2, false, 0, 0, 1, false), nullptr);

    struct Step
    {
        int mForcedWidth, mForcedHeight;
        bool mWindowed;
        int mWidth, mHeight;
        float mScreenScaleX, mScreenScaleY;
        bool mRebuilt;
    } steps[] = {
        {-1, -1, true, 1119, 839, 1600 / 1920.0f, 1.0f, false},  // same layout, smaller window
        {-1, -1, false, 1600, 1200, 1600 / 1920.0f, 1.0f, false},
        {800, 600, true, 800, 600, 800 / 1920.0f, 0.5f, true},   // to the fixed layout
        {-1, -1, true, 1119, 839, 1600 / 1920.0f, 1.0f, true},   // and back
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << s.mWidth << " x " << s.mHeight);
        mApp->SetForcedSize(s.mForcedWidth, s.mForcedHeight);
        gStripReloadInProgress = false;
        EXPECT_EQ(mApp->ChangeLayout(s.mWindowed), s.mRebuilt);
        EXPECT_EQ(gStripReloadInProgress, s.mRebuilt);
        EXPECT_EQ(mApp->mWidth, s.mWidth);
        EXPECT_EQ(mApp->mHeight, s.mHeight);
        EXPECT_FLOAT_EQ(gScreenScaleX, s.mScreenScaleX);
        EXPECT_FLOAT_EQ(gScreenScaleY, s.mScreenScaleY);
        EXPECT_FLOAT_EQ(gPositionScaleX, s.mScreenScaleX);
        EXPECT_FLOAT_EQ(mApp->mWindowToVirtualX, 1920.0f / s.mWidth);
        EXPECT_FLOAT_EQ(mApp->mWindowToVirtualY, 1200.0f / s.mHeight);
        EXPECT_FLOAT_EQ(gSceneRoot->mWorldParams[PARAM_SCALE_X], mApp->mWindowScaleX);
        EXPECT_FLOAT_EQ(gSceneRoot->mWorldParams[PARAM_X], s.mWidth / 2 - 0.5f);
    }
    EXPECT_FLOAT_EQ(mApp->mWindowScaleX, 1119.0f / 1600);
    EXPECT_FLOAT_EQ(mApp->mWindowScaleY, 839.0f / 1200);
    gStripReloadInProgress = false;
}
