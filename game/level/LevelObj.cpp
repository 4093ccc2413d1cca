#include "game/level/LevelObj.h"

#include "game/bugs/Bonus.h"
#include "game/bugs/BonusCoin.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/RavuvoBonus.h"
#include "game/frontend/InGameMenu.h"
#include "game/frontend/MenuButton.h"
#include "game/frontend/QBWindow.h"
#include "game/frontend/Transition.h"
#include "game/level/Board.h"
#include "game/level/Cursor.h"
#include "game/level/FillObj.h"
#include "game/level/FillWave.h"
#include "game/level/Intro.h"
#include "game/level/KeyScript.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/level/ScoreBoard.h"
#include "game/level/SoundRequest.h"
#include "game/level/Stats.h"
#include "game/level/Victory.h"
#include "game/level/WalkThru.h"
#include "game/shell/Anim.h"
#include "game/shell/BugScore.h"
#include "game/shell/FireWorks.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjString.h"
#include "game/shell/TextFade.h"

#include "framework/display/DDImage.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

LevelPictureReader gReadLevelPicture = nullptr;

namespace
{
constexpr uint32_t kLayoutSeed = 93136740u;
constexpr int kMusicIntro = 8;
constexpr int kMusicSectionPoint = 6;
constexpr int kMusicLevelDone = 9;
constexpr int kSoundPipesMove = 68;
constexpr int kSoundLevelDone = 54;
constexpr int kSoundRavuvos = 57;
constexpr int kBonusCaption = 4;
constexpr int kLargestPopup = 9999; // the pop-ups' four glyphs
constexpr int kLargestLives = 999;  // the lives text's three
constexpr float kPi = 3.1415927f;

Player* Profile() { return gCurrentPlayer; }
int ProfileLevel() { return gCurrentPlayer != nullptr ? std::max(gCurrentPlayer->mLevel, 0) : 0; }
int ProfileSection() { return gCurrentPlayer != nullptr ? gCurrentPlayer->mSection : 0; }

bool IntroDue()
{
    Player* p = Profile();
    return p != nullptr && p->mInUse && !p->mHasCompletedLevel && p->mLevel == 0;
}

void PlayMusic(int theTrack)
{
    if (gGameApp != nullptr && gGameApp->mMusicInterface != nullptr)
        gGameApp->PlayMusic(theTrack);
}

int SectionMusic(int theSection) { return theSection == 11 ? 10 : theSection % 4; }

Vesk::DDImage* ReadPicture(const char* theName)
{
    if (gReadLevelPicture != nullptr)
        return gReadLevelPicture(theName);
    return Vesk::gApplication != nullptr ? Vesk::gApplication->ReadImageFile(theName, true) : nullptr;
}

template <typename F> void ForEachCell(F theStep)
{
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            theStep(CellAt(c, r), c, r);
}

// The pop sequence of a panel text: grow, shrink back, rest.
KeyFrame* PopKey(int theLength, float theScaleX, float theScaleY, int theKind)
{
    KeyFrame* aKey = KeyScript::Frame(theLength);
    KeyScript::Mod(aKey, PARAM_SCALE_X, theScaleX, theKind);
    KeyScript::Mod(aKey, PARAM_SCALE_Y, theScaleY, theKind);
    return aKey;
}

int AddPopSequence(ObjString* theText)
{
    KeyFrame* aGrow = PopKey(20, 0, 0, MOD_INTERPOLATE);
    KeyFrame* aBack = PopKey(20, 0.2f, 0.2f, MOD_INTERPOLATE);
    KeyFrame* aRest = PopKey(10, 0, 0, MOD_SET);
    return KeyScript::Add(theText, {aGrow, aBack, aRest}, 2);
}

ObjString* MakePanelText(ObjBase* theParent, const char* theLayout, float theX, float theY, float theRed,
                         float theGreen, float theBlue, float theScaleX, float theScaleY)
{
    ObjString* aText = new ObjString();
    aText->SetParent(theParent, nullptr);
    aText->SetFont(gGameApp != nullptr ? reinterpret_cast<Anim*>(gGameApp->mFont) : nullptr);
    aText->CreateText(theLayout, false, 0);
    aText->SetParam(PARAM_X, theX);
    aText->SetParam(PARAM_Y, theY);
    aText->SetParam(PARAM_RED, theRed);
    aText->SetParam(PARAM_GREEN, theGreen);
    aText->SetParam(PARAM_BLUE, theBlue);
    aText->SetParam(PARAM_SCALE_X, theScaleX);
    aText->SetParam(PARAM_SCALE_Y, theScaleY);
    aText->Activate(aText, true);
    return aText;
}
} // namespace

LevelObj::LevelObj()
{
    ClearMetaGamePending();
    Cursor::Hide();
    mState = LEVEL_INTRO;
    std::strncpy(mName, "LevelObj", sizeof(mName) - 1);
    mKind = 2;
    SetParam(PARAM_X, -844);
    SetParam(PARAM_Y, 16 - kFieldCentreY);
    SetParam(PARAM_DEPTH, 10);
    UpdateWorld();
    mWorldCentreX = mWorldParams[PARAM_X] + kFieldCentreX;
    mWorldCentreY = mWorldParams[PARAM_Y] + kFieldCentreY;
    BuildOverlays();
    ShowRavuvoCount(this, false);
    // The panel shows the profile's lives from the start, not the text's
    // "000" layout until a life is lost.
    if (gCurrentPlayer != nullptr)
        SetLivesText(gCurrentPlayer->mLives, false);
    InitBugTable();
    mRavuvoBurst = new RavuvoBonus();
    mRavuvoBurst->SetParent(this, nullptr);

    mFillLayer = new ObjBase();
    mFillLayer->SetParent(this, nullptr);
    std::strncpy(mFillLayer->mName, "FillLayer", sizeof(mFillLayer->mName) - 1);
    mFillLayer->SetParam(PARAM_DEPTH, 1);
    mFillLayer->SetParam(PARAM_X, 15.5f);
    mFillLayer->SetParam(PARAM_Y, 15.5f);
    mFillLayer->Activate(mFillLayer, true);
    mPlayLayer = new ObjBase();
    mPlayLayer->SetParent(this, nullptr);
    mPlayLayer->SetParam(PARAM_DEPTH, 13);
    mPlayLayer->Activate(mPlayLayer, true);
    Activate(this, true);
    SetCurrentLevel(this);
    LoadMorphPictures();

    ShuffleIndices(kGridColumns, mShuffledColumns);
    ShuffleIndices(kGridRows, mShuffledRows);
    ShuffleIndices(kGridCells, mCoinList);
    mCoinCursor = 0;

    mRope = new RopeObj();
    mRope->SetParent(mPlayLayer, nullptr);
    mRope->SetParam(PARAM_DEPTH, -0.01f);

    LayoutLevel();
    if (Player* p = Profile())
        p->mSection = SectionOfLevel(p, p->mLevel, nullptr, nullptr, nullptr, nullptr, &p->mSectionProgress);

    mBonusCoin = new BonusCoin();
    mBonusCoin->SetParent(mPlayLayer, nullptr);
    for (FireWorks*& aFirework : mFireworks)
    {
        aFirework = new FireWorks();
        aFirework->SetParent(this, nullptr);
        aFirework->SetParam(PARAM_DEPTH, -0.5f);
    }

    if (IntroDue())
    {
        mIntro = new Intro();
        BeginLevel(1200);
        PlayMusic(kMusicIntro);
    }
    else
    {
        BeginLevel(300);
        Player::Spawn();
        PlayMusic(SectionMusic(ProfileSection()));
    }
    if (Profile() != nullptr && Profile()->mLevel > 440)
    {
        mVictory = new Victory();
    }
}

LevelObj::~LevelObj()
{
    // A finished intro has already deleted itself.
    if (mIntro != nullptr && !IntroFinished())
        Intro::Finish(mIntro);
    mIntro = nullptr;
    for (ObjBase* aOther : {static_cast<ObjBase*>(mVictory), mRavuvoPanel, static_cast<ObjBase*>(mMenuButton)})
        if (aOther != nullptr)
            aOther->DeleteLater();
    WalkThru::NoteLevelOver();
    for (GridCell& aCell : gGrid)
    {
        for (ObjBase* aPiece : {static_cast<ObjBase*>(aCell.fill), static_cast<ObjBase*>(aCell.pipe)})
            if (aPiece != nullptr)
            {
                aPiece->SetParent(nullptr, nullptr);
                aPiece->Deactivate(aPiece);
            }
        // The bugs go with the level below, without a current level to
        // unlink them from their cells.
        aCell.mFirstBug = aCell.mLastBug = nullptr;
    }
    if (gMorphPictures == &mMorph)
        gMorphPictures = nullptr;
    if (gCurrentLevel == this)
        SetCurrentLevel(nullptr);
}

void LevelObj::BuildOverlays()
{
    static const float kRingDepths[kMessages] = {218, 217, 216, 215, 209};
    for (int i = 0; i < kMessages; ++i)
    {
        mMessages[i] = new TextFade();
        mMessages[i]->SetParent(this, nullptr);
        mMessages[i]->SetParam(PARAM_DEPTH, kRingDepths[i]);
    }
    for (int i = 0; i < kPopups; ++i)
    {
        mPopups[i] = new BugScore();
        mPopups[i]->SetParent(this, nullptr);
        mPopups[i]->SetParam(PARAM_DEPTH, 210.0f + static_cast<float>(i));
    }
    mMenuButton = new MenuButton();
    mMenuButton->Deactivate(mMenuButton);
    BuildRavuvoPanel();
    BuildSign();
}

void LevelObj::BuildRavuvoPanel()
{
    mRavuvoPanel = new ObjBase();
    mRavuvoPanel->mStrip = LoadAnim("images/panel_bananas", 2, false, 0, 0, 1, false);
    bool aWide = gGameApp != nullptr && gGameApp->mWidescreen;
    mRavuvoPanel->SetParam(PARAM_X, aWide ? 664 : 710);
    mRavuvoPanel->SetParam(PARAM_Y, -510);
    mRavuvoPanel->SetParam(PARAM_DEPTH, 190);
    mRavuvoPanel->EnableMouse(32, 32);
    mRavuvoPanel->Activate(mRavuvoPanel, false);
    // Room for the largest count with its separators ("4,294,967,295").
    mRavuvoText = MakePanelText(mRavuvoPanel, "0000000000000", 24, -32, 0.2f, 1, 0.1f, 0.9f, 0.8f);
    mLivesText = MakePanelText(mRavuvoPanel, "000", 24, 48, 1, 0.2f, 0.1f, 0.9f, 0.9f);
    mRavuvoPopSequence = AddPopSequence(mRavuvoText);
    mLivesPopSequence = AddPopSequence(mLivesText);
}

void LevelObj::BuildSign()
{
    mSign = new ObjBase();
    mSign->SetParent(this, nullptr);
    mSign->mStrip = LoadAnim("images/youwin", 2, false, 971, 95, 2, false);
    mSign->SetParam(PARAM_DEPTH, 210);
    KeySequence* aSequence = new KeySequence();
    KeyFrame* aTurnIn = KeyScript::Frame(60);
    aTurnIn->SetEasing(2);
    KeyScript::Scale(aTurnIn, 0.3f, MOD_INTERPOLATE);
    aTurnIn->AddParamKey(false, PARAM_SCALE_X, 0.3f, MOD_WOBBLE, 2, 0.3f, 0, nullptr);
    KeyScript::Lerp(aTurnIn, PARAM_ROTATION, 3 * kPi);
    aSequence->AddFrame(aTurnIn, nullptr);
    const int kLengths[] = {30, 20, 30, 20, 25};
    const float kScales[] = {1.3f, 1, 1.2f, 1, 1.2f};
    for (int i = 0; i < 5; ++i)
    {
        KeyFrame* aKey = KeyScript::Frame(kLengths[i]);
        KeyScript::Scale(aKey, kScales[i], MOD_INTERPOLATE);
        KeyScript::Set(aKey, PARAM_ROTATION, 0);
        aSequence->AddFrame(aKey, nullptr);
    }
    KeyFrame* aShrink = KeyScript::Frame(30);
    KeyScript::Scale(aShrink, 0.1f);
    KeyScript::Set(aShrink, PARAM_ROTATION, 0);
    aSequence->AddFrame(aShrink, nullptr);
    mSignSequence = mSign->AddSequence(aSequence, nullptr);
}

void LevelObj::CreateGridCells()
{
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
        {
            GridCell& aCell = CellAt(c, r);
            aCell.fill = CreateFillCell(c, r);
            aCell.pipe = CreatePipe(c, r);
            aCell.column = c;
            aCell.row = r;
        }
}

void LevelObj::LoadFillPicture()
{
    FreeFillPicture();
    char aName[64];
    std::snprintf(aName, sizeof(aName), "images/fills/fill_%02d", ProfileSection() + 1);
    gFillStrip = new Anim();
    ::LoadFillPicture(aName);
}

void LevelObj::FreeFillPicture()
{
    if (gFillStrip != nullptr)
        gFillStrip->Delete();
    gFillStrip = nullptr;
}

void LevelObj::LoadMorphPictures()
{
    static const char* const kNames[MorphPictures::kPictures] = {"images/morph01", "images/morph_stats"};
    mMorph.Clear();
    for (int i = 0; i < MorphPictures::kPictures; ++i)
    {
        std::unique_ptr<Vesk::DDImage> aPicture(ReadPicture(kNames[i]));
        if (aPicture != nullptr)
            mMorph.Load(i, aPicture->GetPixels(), aPicture->GetWidth(), aPicture->GetHeight());
    }
    gMorphPictures = &mMorph;
}

void LevelObj::LayoutLevel()
{
    int aLevel = ProfileLevel();
    gPipeSoundPlayed = false;
    SeedGameRandom(static_cast<uint32_t>(aLevel) + kLayoutSeed);
    mLayout.ResetGrid();
    int aSource = FieldLayout::PictureIndexFor(aLevel, Profile() != nullptr && Profile()->mSectionProgress != 0);
    if (aSource == FieldLayout::kGenerated)
        GenerateLayout();
    else
        LoadLevelPicture(aSource);
    mLayout.MarkInteriorCells();
    mLayout.ClassifyBorderCells();
}

void LevelObj::LoadLevelPicture(int theIndex)
{
    char aName[64];
    if (theIndex < 0)
        std::snprintf(aName, sizeof(aName), "images/levels/lsection_%02d", ProfileSection() + 1);
    else
        std::snprintf(aName, sizeof(aName), "images/levels/level_%02d", theIndex + 1);
    std::unique_ptr<Vesk::DDImage> aPicture(ReadPicture(aName));
    if (aPicture == nullptr)
    {
        OutputDebugStringA((std::string("Level picture cannot be read: ") + aName + "\n").c_str());
        return;
    }
    mLayout.ApplyPicture(aPicture->GetPixels(), aPicture->GetWidth(), aPicture->GetHeight());
}

void LevelObj::GenerateLayout() { mLayout.GenerateLayout(ProfileLevel()); }

void LevelObj::PlaceBonusCoin()
{
    if (Profile() == nullptr || Profile()->mLevel < 4 || mBonusCoin == nullptr)
        return;
    for (int i = 0; i < kGridCells; ++i)
    {
        int v = mCoinList[mCoinCursor];
        mCoinCursor = (mCoinCursor + 1) % kGridCells;
        if (v >= 0 && v < kGridCells && FieldLayout::IsClearBlock5(v % kGridColumns, v / kGridColumns))
        {
            int aCol = v % kGridColumns, aRow = v / kGridColumns;
            mBonusCoin->Appear(aCol, aRow);
            if (FillObj* aFill = CellAt(aCol, aRow).fill)
                aFill->SetCoin(mBonusCoin);
            return;
        }
    }
}

void LevelObj::AttachGridCells()
{
    ForEachCell([this](GridCell& theCell, int c, int r) {
        if (FillObj* aFill = theCell.fill)
        {
            aFill->SetParent(mFillLayer, nullptr);
            aFill->ActivateIfInField();
            aFill->SetInField(IsSquareInField(c, r) ? -1 : 0);
        }
        if (PipeObj* aPipe = theCell.pipe)
        {
            aPipe->SetParent(mPlayLayer, nullptr);
            aPipe->SetLook();
            aPipe->ResetForLevel();
            aPipe->SetArrivalWait();
            aPipe->Activate(aPipe, false);
        }
    });
}

bool LevelObj::AllPipesArrived()
{
    for (const GridCell& aCell : gGrid)
        if (aCell.pipe != nullptr && !aCell.pipe->IsArrived())
            return false;
    for (GridCell& aCell : gGrid)
        if (aCell.pipe != nullptr)
            aCell.pipe->Restart();
    return true;
}

bool LevelObj::AllPipesMorphed()
{
    for (const GridCell& aCell : gGrid)
        if (aCell.pipe != nullptr && !aCell.pipe->IsMorphDone())
            return false;
    return true;
}

bool LevelObj::Update()
{
    if (!ObjBase::Update())
        return false;
    if (mMonkeyGodCountdown > 0)
    {
        int aBefore = mMonkeyGodCountdown--;
        if (aBefore == 61 || aBefore == 31 || aBefore == 1)
            ScoreBoard::LaunchStrikeFireBall(aBefore == 61 ? 0 : aBefore == 31 ? 1 : 2, gLevelScoreBoard);
    }
    // A transition freezes the whole level step, the frame counter included.
    if (Transition::GetState() != TRANSITION_IDLE)
        return true;
    StepMenu();
    StepFireworks();
    StepState();
    ++mFrameCounter;
    return true;
}

void LevelObj::ShowMenuButtonAgain()
{
    if (mMenuButtonShown)
        MenuButton::Show(mMenuButton);
}

void LevelObj::StepMenu()
{
    if (mInGameMenu != nullptr)
    {
        int aResult = mInGameMenu->GetResult();
        if (aResult == IN_GAME_MENU_RESUME)
        {
            QBWindow::Close(mInGameMenu);
            mInGameMenu = nullptr;
            ShowMenuButtonAgain();
        }
        else if (aResult == IN_GAME_MENU_EXIT)
        {
            Player::RestoreLevelStart();
            Leave(false, true);
            mLeftByMenu = true;
            QBWindow::Close(mInGameMenu);
            mInGameMenu = nullptr;
            mState = LEVEL_LEFT;
        }
    }
    else if (MenuButton::TakeClick(mMenuButton))
    {
        mInGameMenu = new InGameMenu();
        mMenuButton->Deactivate(mMenuButton);
    }
}

void LevelObj::LaunchFirework(int theSpread)
{
    for (FireWorks* aFirework : mFireworks)
        if (!aFirework->IsActive())
        {
            float x = static_cast<float>(static_cast<int>(GameRandom() % static_cast<uint32_t>(theSpread)) - 100);
            FireWorks::Launch(aFirework, x, 900);
            return;
        }
}

void LevelObj::StepFireworks()
{
    if (!mFireworksOn)
        return;
    if (mFireworksDelay > 0)
        --mFireworksDelay;
    else if (gFrameCounter % 30 == 0)
        LaunchFirework(1801);
}

void LevelObj::StepState()
{
    switch (mState)
    {
    case LEVEL_INTRO:
        if (IntroDone())
        {
            ScoreBoard::Show(gLevelScoreBoard);
            AttachGridCells();
            MenuButton::Show(mMenuButton);
            mState = LEVEL_ASSEMBLING;
        }
        break;
    case LEVEL_ASSEMBLING:
        if (!mPipesArrived && AllPipesArrived())
        {
            mPipesArrived = true;
            StartPlay();
            mState = LEVEL_PLAYING;
        }
        break;
    case LEVEL_PLAYING:
        if (FillWavesIdle() && Profile() != nullptr && Profile()->mFillPercent >= Player::FillTarget())
            Complete();
        break;
    case LEVEL_COMPLETED:
        if (gPauseLevel == 0 && --mStateCountdown <= 0)
        {
            mStateCountdown = 20;
            mStats = new Stats(this, mFieldCentreX, mFieldCentreY);
            mStats->SetParent(this, nullptr);
            PrepareNextLayout();
            EndBonusesForLevel();
            mState = LEVEL_STATS_WAIT;
        }
        break;
    case LEVEL_STATS_WAIT:
        if (--mStateCountdown <= 0)
            mState = LEVEL_STATS;
        break;
    case LEVEL_STATS:
        if (!AllPipesMorphed())
            break;
        if (mStats != nullptr && Stats::IsClickable(mStats) && Profile() != nullptr && !Profile()->mHidden)
        {
            if (!gMouseButtonDown)
                break;
            gMouseButtonDown = false;
            Stats::Finish(mStats);
            mStats = nullptr;
            int aPoint = Player::TakeSectionPoint(true);
            if (aPoint != 0 && ProfileSection() > 13)
            {
                StartFallAway();
                Victory::Start(mVictory);
                SubmitHighScore();
                ResetCurrentProfile();
                WriteProfiles();
                mGameCompleted = true;
                mState = LEVEL_VICTORY;
            }
            else if (aPoint != 0)
            {
                Leave(false, true);
                mState = LEVEL_LEAVING;
            }
            else
                PlayNextLevelInPlace();
        }
        else
            gMouseButtonDown = false; // a click made too early is forgotten
        break;
    case LEVEL_GAME_OVER:
        if (--mGameOverCountdown <= 0)
        {
            Leave(true, true);
            mState = LEVEL_LEFT;
        }
        break;
    case LEVEL_VICTORY:
        if (mVictory == nullptr)
        {
            Leave(false, true);
            mState = LEVEL_LEAVING;
        }
        else if (Victory::IsClosing(mVictory))
        {
            Leave(false, false);
            mState = LEVEL_LEAVING;
        }
        break;
    default:
        break;
    }
}

void LevelObj::PlayNextLevelInPlace()
{
    PlayMusic(SectionMusic(ProfileSection()));
    mState = LEVEL_ASSEMBLING;
    BeginLevel(10);
    ForEachCell([](GridCell& theCell, int c, int r) {
        if (theCell.pipe != nullptr)
            theCell.pipe->Resettle();
        if (theCell.fill != nullptr)
            theCell.fill->SetInField(IsSquareInField(c, r) ? -1 : 0);
    });
}

int LevelObj::GetResult()
{
    if (mState == LEVEL_LEAVING)
    {
        if (ScoreBoard::IsOutOfView(gLevelScoreBoard) && gBugRegistryCount == 0)
            return mGameCompleted ? LEVEL_RESULT_MAIN_MENU : LEVEL_RESULT_META_GAME;
    }
    else if (mState == LEVEL_LEFT)
    {
        if (ScoreBoard::IsOutOfView(gLevelScoreBoard))
            return mLeftByMenu ? LEVEL_RESULT_LEFT_BY_MENU : LEVEL_RESULT_MAIN_MENU;
    }
    return LEVEL_RESULT_RUNNING;
}

bool LevelObj::IsPlaying(LevelObj* theLevel) { return theLevel != nullptr && theLevel->mState == LEVEL_PLAYING; }

void LevelObj::BeginLevel(int theBannerDelay)
{
    MenuButton::Show(mMenuButton);
    mMenuButtonShown = true;
    ComputeBugBudget();
    Player::SaveLevelStart();
    mFireworksOn = false;
    int aLevel = ProfileLevel();
    if (aLevel != 0)
    {
        char aText[kNumberTextSize];
        std::snprintf(aText, sizeof(aText), "LEVEL %d", aLevel + 1);
        ShowMessage(0, aText, 620, 432, theBannerDelay + 100, 2, 1, 1, 0.2f, -1);
        std::snprintf(aText, sizeof(aText), "FILL %d%c TO WIN", Player::FillTarget(), '%');
        ShowMessage(0, aText, 620, 560, theBannerDelay + 100, 1.9f, 0.5f, 1, 0.2f, -1);
    }
    ScoreBoard::SetLevelNumber(aLevel + 1, gLevelScoreBoard);
    Player::BeginLevel();
    mMonkeyGodCountdown = Profile() != nullptr && Profile()->mMonkeyGodStrikes > 0 ? theBannerDelay + 410 : -1;
    for (GridCell& aCell : gGrid)
        if (aCell.fill != nullptr)
            aCell.fill->SetPictureFrame();
}

void LevelObj::StartPlay()
{
    ResetFillWaves();
    for (GridCell& aCell : gGrid)
        if (aCell.fill != nullptr)
            aCell.fill->ApplyInField();
    if (gFillWave.mShownAtStart == 0 && !mNoSquareLogged)
    {
        // Nothing can be aimed at; the menu still leaves the level.
        OutputDebugStringA("Level has no field square: it cannot be played, only left through the menu\n");
        mNoSquareLogged = true;
    }
    HideAllMarkers();
    gPipeSoundPlayed = false;
    PlaceLevelBugs();
    PlaceBonusCoin();
    if (IntroDue())
    {
        Player::Spawn();
        Player::SetShotLock(10);
    }
    Player* p = Profile();
    if (p != nullptr && !p->mTutorialDone && p->mLevel >= 0 && p->mLevel <= 2)
    {
        WalkThru::StartForLevel(p->mLevel);
        if (p->mLevel == 2)
            p->mTutorialDone = 1;
    }
    // What the arrival and the screens before it freed stays resident in
    // the heap until it is compacted; the level allocates little from here.
    HeapCompact(GetProcessHeap(), 0);
}

void LevelObj::Complete()
{
    HideMenuButton();
    if (gGameCursor != nullptr && gGameCursor->IsActive())
        Cursor::Hide();
    int aLevel = ProfileLevel();
    if (Profile() != nullptr)
        Profile()->mHasCompletedLevel = 1;
    mStateCountdown = 200;
    mState = LEVEL_COMPLETED;
    WalkThru::EndActive();
    EndBonusesForLevel();
    ClearBugs();
    if (mRope != nullptr)
        mRope->Restart();
    ResetFillWaves();
    HideBonusCaption();
    if (gLiveBugCount == 0 && aLevel > 0)
    {
        // Below the statistics panel, whose "Click To Continue" is at 692.
        ShowMessage(100, "ALL BUGS ELIMINATED!", 620, 772, 50, 1, 1, 1, 0.2f, -1);
        ShowMessage(100, "20 RAVUVO BONUS!", 620, 866, 60, 1.1f, 1, 0.5f, 0.2f, -1);
        Player::AddRavuvos(20);
    }
    Player::CompleteLevel();
    if (Player::TakeSectionPoint(false) != 0)
    {
        mFireworksOn = true;
        mFireworksDelay = 250;
        mSign->SetParam(PARAM_FRAME, 1);
        for (int i = 0; i < 5; ++i)
            if (!mFireworks[i]->IsActive())
            {
                float x = static_cast<float>(static_cast<int>(GameRandom() % 1701u) - 100);
                FireWorks::Launch(mFireworks[i], x, 900);
            }
        PlayMusic(kMusicSectionPoint);
    }
    else
    {
        mFireworksOn = false;
        mSign->SetParam(PARAM_FRAME, 0);
        PlayMusic(kMusicLevelDone);
    }
    RequestSound(kSoundLevelDone);
    mSign->SetParam(PARAM_X, kFieldCentreX);
    mSign->SetParam(PARAM_Y, kFieldCentreY);
    mSign->SetParam(PARAM_SCALE_X, 0);
    mSign->SetParam(PARAM_SCALE_Y, 0);
    mSign->Activate(mSign, false);
    mSign->PlaySequence(mSignSequence);
}

void LevelObj::Leave(bool theSave, bool theFall)
{
    if (mIntro != nullptr && !IntroFinished())
        Intro::Finish(mIntro);
    mIntro = nullptr;
    if (theSave)
        SubmitHighScore();
    WalkThru::NoteLevelOver();
    ClearBugs();
    EndBonusesForLevel();
    ResetFillWaves();
    if (mRope != nullptr)
        mRope->Restart();
    HideMenuButton();
    ScoreBoard::Hide(gLevelScoreBoard);
    Player::StopAiming();
    if (theFall)
        StartFallAway();
}

void LevelObj::StartFallAway()
{
    RequestSound(kSoundPipesMove);
    for (GridCell& aCell : gGrid)
    {
        if (aCell.pipe != nullptr)
            aCell.pipe->StartFallAway();
        if (aCell.fill != nullptr)
            aCell.fill->FadeOut();
    }
}

void LevelObj::PrepareNextLayout()
{
    ClearBugs();
    mPipesArrived = false;
    LayoutLevel();
    mFilledCount = 0;
    ForEachCell([](GridCell& theCell, int c, int r) {
        if (theCell.pipe != nullptr)
            theCell.pipe->StartStatsMorph();
        if (theCell.fill != nullptr)
        {
            theCell.fill->FadeOut();
            theCell.fill->SetInField(IsSquareInField(c, r) ? -1 : 0);
        }
    });
}

void LevelObj::ClearBugs()
{
    BugObj::RetireAll();
    ResetBugGlobals();
    for (GridCell& aCell : gGrid)
        aCell.mFirstBug = aCell.mLastBug = nullptr;
}

void LevelObj::HideBonusCaption()
{
    if (mMessages[kBonusCaption] != nullptr)
        mMessages[kBonusCaption]->Deactivate(mMessages[kBonusCaption]);
}

void LevelObj::ShowMessage(int theHold, const char* theText, float theX, float theY, int theDelay, float theScale,
                           float theRed, float theGreen, float theBlue, int theSlot)
{
    LevelObj* aLevel = gCurrentLevel;
    if (aLevel == nullptr)
        return;
    int aIndex = theSlot >= 0 && theSlot < kMessages ? theSlot : aLevel->mMessageIndex;
    TextFade* aMessage = aLevel->mMessages[aIndex];
    aMessage->SetHoldFrames(theHold);
    aMessage->SetStyle(0);
    aMessage->Show(theText, theX, theY, theScale, theRed, theGreen, theBlue, theDelay);
    aLevel->mMessageIndex = (aLevel->mMessageIndex + 1) % kRingMessages;
}

void LevelObj::ShowScorePopup(int theNumber, float theX, float theY)
{
    char aText[kNumberTextSize];
    std::snprintf(aText, sizeof(aText), "%02d", std::min(theNumber, kLargestPopup));
    mPopups[mPopupIndex]->Show(aText, theX, theY);
    mPopupIndex = (mPopupIndex + 1) % kPopups;
}

void LevelObj::ShowRavuvoCount(LevelObj* theLevel, bool theWithSound)
{
    if (theLevel == nullptr || theLevel->mRavuvoText == nullptr)
        return;
    unsigned aCount = Profile() != nullptr ? static_cast<unsigned>(std::max(Profile()->mRavuvos, 0)) : 0;
    char aText[kNumberTextSize];
    std::snprintf(aText, sizeof(aText), "%s", FormatThousands(aCount));
    theLevel->mRavuvoText->SetText(aText);
    theLevel->mRavuvoText->PlaySequence(theLevel->mRavuvoPopSequence);
    if (theWithSound)
        RequestSound(kSoundRavuvos);
}

void LevelObj::ShowLives(int theLives)
{
    if (gCurrentLevel != nullptr)
        gCurrentLevel->SetLivesText(theLives, true);
}

void LevelObj::SetLivesText(int theLives, bool thePop)
{
    if (mLivesText == nullptr)
        return;
    char aText[kNumberTextSize];
    std::snprintf(aText, sizeof(aText), "%d", std::min(std::max(theLives, 0), kLargestLives));
    mLivesText->SetText(aText);
    if (thePop)
        mLivesText->PlaySequence(mLivesPopSequence);
}

void LevelObj::HideMenuButton()
{
    LevelObj* aLevel = gCurrentLevel;
    if (aLevel == nullptr || aLevel->mMenuButton == nullptr)
        return;
    if (aLevel->mMenuButton->IsActive())
        aLevel->mMenuButton->Deactivate(aLevel->mMenuButton);
    aLevel->mMenuButtonShown = false;
}

void LevelObj::GameOver(LevelObj* theLevel)
{
    if (theLevel == nullptr)
        return;
    ShowMessage(0, "GAME OVER", 620, 432, 100, 2, 1, 1, 0.2f, -1);
    theLevel->mGameOverCountdown = 300;
    theLevel->mState = LEVEL_GAME_OVER;
    HideMenuButton();
}

void LevelObj::CloseInGameMenu()
{
    LevelObj* aLevel = gCurrentLevel;
    if (aLevel == nullptr)
        return;
    aLevel->Update();
    if (aLevel->mInGameMenu == nullptr)
        return;
    aLevel->mInGameMenu->DeleteLater();
    aLevel->mInGameMenu = nullptr;
    MenuButton::Show(aLevel->mMenuButton);
    if (Profile() != nullptr)
        Profile()->Activate(Profile(), Profile()->mHidden);
    SceneTick(gFrameCounter);
}

void LevelObj::LinkBug(BugObj* theBug)
{
    if (theBug == nullptr || !IsOnGrid(theBug->mColumn, theBug->mRow))
        return;
    GridCell& aCell = CellAt(theBug->mColumn, theBug->mRow);
    theBug->mCellNext = nullptr;
    theBug->mCellPrev = aCell.mLastBug;
    if (aCell.mLastBug != nullptr)
        aCell.mLastBug->mCellNext = theBug;
    else
        aCell.mFirstBug = theBug;
    aCell.mLastBug = theBug;
}

void LevelObj::UnlinkBug(BugObj* theBug)
{
    if (theBug == nullptr || !IsOnGrid(theBug->mColumn, theBug->mRow))
        return;
    GridCell& aCell = CellAt(theBug->mColumn, theBug->mRow);
    if (theBug->mCellPrev != nullptr)
        theBug->mCellPrev->mCellNext = theBug->mCellNext;
    else if (aCell.mFirstBug == theBug)
        aCell.mFirstBug = theBug->mCellNext;
    if (theBug->mCellNext != nullptr)
        theBug->mCellNext->mCellPrev = theBug->mCellPrev;
    else if (aCell.mLastBug == theBug)
        aCell.mLastBug = theBug->mCellPrev;
    theBug->mCellNext = theBug->mCellPrev = nullptr;
}

void LevelObj::CountFilledSquare()
{
    ++mFilledCount;
    int aFillable = mLayout.mFillableCount;
    int aPercent = aFillable > 0 ? static_cast<int>(static_cast<int64_t>(mFilledCount) * 100 / aFillable) : 0;
    Player::SetFillPercent(aPercent);
    Player::AddScore(10);
}
