#include "game/shell/StateLog.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "framework/services/Common.h"
#include "game/bugs/Bonus.h"
#include "game/bugs/BonusCoin.h"
#include "game/bugs/BugImg.h"
#include "game/bugs/BugObj.h"
#include "game/shell/GameApp.h"
#include "game/frontend/Kelvex.h"
#include "game/frontend/InGameMenu.h"
#include "game/frontend/LoadGame.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MetaGame.h"
#include "game/frontend/PauseWin.h"
#include "game/frontend/Slots.h"
#include "game/frontend/Transition.h"
#include "game/level/FillWave.h"
#include "game/level/Intro.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/level/Stats.h"
#include "game/level/Victory.h"
#include "game/level/WalkThru.h"
#include "game/shell/GameRandom.h"
#include "game/shell/GameWidget.h"
#include "win32/HostInputScript.h"
#include "win32/HostSwitches.h"
#include "win32/WinCrtFiles.h"

namespace
{
bool gOpened = false;
std::unique_ptr<StateLog> gLog;
// Room for several seconds of lines, so the stream never writes on its own
// between two flushes.
const size_t kBufferBytes = 256 * 1024;

// Formats onto the end of the line in place: a line is written every
// update, and a string per field was most of its cost.
void Append(std::string& theLine, const char* theFormat, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& theLine, const char* theFormat, ...)
{
    va_list args;
    va_start(args, theFormat);
    Vesk::AppendFormatTextV(theLine, theFormat, args);
    va_end(args);
}
} // namespace

StateLog* StateLog::Get()
{
    if (!gOpened)
    {
        gOpened = true;
        const char* path = Win32Host::SwitchValue("QUOBBLE_STATE_LOG");
        FILE* file = path && *path ? win_fopen(path, "w") : nullptr;
        if (file)
            gLog.reset(new StateLog(file));
    }
    return gLog.get();
}

StateLog* StateLog::Opened()
{
    return gLog.get();
}

StateLog::StateLog(FILE* file) : mFile(file)
{
    std::setvbuf(mFile, nullptr, _IOFBF, kBufferBytes);
}

StateLog::~StateLog()
{
    std::fclose(mFile);
}

void StateLog::Flush()
{
    if (!mUnflushed || ftrylockfile(mFile) != 0)
        return;
    fflush_unlocked(mFile);
    funlockfile(mFile);
    mUnflushed = false;
}

void StateLog::FlushIfDue()
{
    if (mUnflushed && std::chrono::steady_clock::now() - mUnflushedSince >= std::chrono::milliseconds(kFlushMs))
        Flush();
}

std::string StateLog::FormatLine(const GameWidget& widget)
{
    // The screen's own state: the logo's, the loading screen's (with its
    // progress) or the doors' once the screens change behind them.
    std::string line;
    line.reserve(1024);
    Append(line, "update=%d frame=%d widget=%d screen=", (int)widget.mApp->mUpdateCount, widget.mFrameCounter,
           widget.mState);
    if (widget.mLogo)
        Append(line, "logo:%d", widget.mLogo->mLogoState);
    else if (widget.mState == STATE_LOADING && widget.mLoadScreen)
        Append(line, "loading:%d:%d", widget.mLoadScreen->mLoadState,
               (int)(widget.mLoadScreen->mLoadProgress * 100 + 0.5f));
    else
        Append(line, "doors:%d", gTransitionState);
    Append(line, " step=%d random=%u bugs=%d", widget.mLoadStep, gGameRandomState, gLiveBugCount);
    // The current profile and its monkey's shot.
    if (const Player* p = gCurrentPlayer)
        Append(line,
               " profile=%d profile_level=%d lives=%d score=%d fill=%d monkey=%d at=%d,%d aim=%d,%d shot=%d "
               "rope=%d",
               gCurrentPlayerIndex, p->mLevel, p->mLives, p->mScore, p->mFillPercent, p->mMonkeyState,
               (int)p->mParams[PARAM_X], (int)p->mParams[PARAM_Y], p->mAimCol, p->mAimRow, p->mShotPhase,
               RopeObj::State(gCurrentLevel ? gCurrentLevel->mRope : nullptr));
    // The span the monkey aims along: 1 along a column, its first and last
    // lattice points.
    if (const Player* p = gCurrentPlayer)
        Append(line, " span=%d,%d,%d", p->mVertical ? 1 : 0, p->mSpanStart, p->mSpanEnd);
    // The level in play: its state and the fill waves on their way.
    if (gCurrentLevel)
    {
        Append(line, " level=%d waves=%d", gCurrentLevel->mState, gFillWave.mPending);
        // The story intro (1 play may begin, 2 finished), the hint's
        // picture and the victory (1 shown, 2 clicked away).
        Victory* victory = gCurrentLevel->mVictory;
        Append(line, " intro=%d hint=%d victory=%d", (IntroDone() ? 1 : 0) + (IntroFinished() ? 2 : 0),
               WalkThru::ShownText(),
               victory == nullptr            ? 0
               : Victory::IsClosing(victory) ? 2
               : victory->IsActive()         ? 1
                                             : 0);
        // The statistics panel: 1 shown, 2 a click now moves on.
        Stats* stats = gCurrentLevel->mStats;
        bool takesClick = stats != nullptr && gCurrentLevel->mState == LEVEL_STATS && Stats::IsClickable(stats) &&
                          gCurrentLevel->AllPipesMorphed();
        Append(line, " stats=%d", stats == nullptr ? 0 : takesClick ? 2 : 1);
    }
    // The power-up in use (-1: none), the bugs' slow-down and the square of
    // the bonus coin still waiting for its fill (-1,-1: none).
    const BonusCoin* coin = gBonusCoin;
    bool waiting = coin != nullptr && !coin->mCollected && !coin->mLeaving;
    Append(line, " bonus=%d:%d slow=%d coin=%d,%d", gCurrentBonus ? gCurrentBonus->mType : -1,
           gCurrentBonus ? gCurrentBonus->mBonusState : 0, gBugSlowDown, waiting ? coin->mColumn : -1,
           waiting ? coin->mRow : -1);
    // Where the live bugs are, in scene units.
    // The bugs lie all over the heap, cold between two updates: their lines
    // are asked for together first, so the loads overlap instead of queueing.
    for (int i = 0; i < BugObj::RegistryCount(); ++i)
        if (const BugObj* bug = BugObj::RegistryAt(i))
        {
            __builtin_prefetch(&bug->mSprite);
            __builtin_prefetch(&bug->mAlive);
        }
    for (int i = 0; i < BugObj::RegistryCount(); ++i)
        if (const BugObj* bug = BugObj::RegistryAt(i))
            __builtin_prefetch(bug->mSprite ? &bug->mSprite->mScreenX : &bug->mScreenX);
    line += " bugat=";
    size_t bugsAt = line.size();
    for (int i = 0; i < BugObj::RegistryCount(); ++i)
    {
        const BugObj* bug = BugObj::RegistryAt(i);
        if (bug != nullptr && bug->mAlive && bug->mPlaced)
            Append(line, "%s%d,%d", line.size() == bugsAt ? "" : ";", (int)bug->ScreenX(),
                   (int)bug->ScreenY());
    }
    if (line.size() == bugsAt)
        line += "-";
    // The village visit: its state, the bananas, the slot machine's state
    // and the C runtime generator the reels draw from.
    if (const MetaGame* village = widget.mMetaGame)
    {
        Append(line, " village=%d bananas=%d slots=%d runtime=%u", village->mState,
               gCurrentPlayer ? gCurrentPlayer->mRavuvos : 0, village->mSlots ? village->mSlots->mState : -1,
               gRuntimeRandState);
        // The symbols the reels stop on (their targets once a spin began).
        if (const Slots* machine = village->mSlots)
            Append(line, " reels=%d,%d,%d", machine->mReelSymbol[0], machine->mReelSymbol[1],
                   machine->mReelSymbol[2]);
    }
    // The windows over the screen: the main menu's step (which of its
    // windows is up), the in-game menu of a level or the village (1 open,
    // 2 its options, 3 its exit question) and the pause window.
    if (const MainMenu* menu = widget.mMainMenu)
        Append(line, " menu=%d", menu->mStep);
    const InGameMenu* inGame = gCurrentLevel ? gCurrentLevel->mInGameMenu : nullptr;
    if (inGame == nullptr && widget.mMetaGame)
        inGame = widget.mMetaGame->mMenu;
    if (inGame)
        Append(line, " ingame=%d", inGame->mOptions ? 2 : inGame->mExitQuestion ? 3 : 1);
    if (gPauseWindow)
        line += " pause=1";
    return line;
}

void StateLog::Write(const GameWidget& widget)
{
    std::string line = FormatLine(widget);
    line += '\n';
    std::fputs(line.c_str(), mFile);
    if (!mUnflushed)
    {
        mUnflushed = true;
        mUnflushedSince = std::chrono::steady_clock::now();
    }
    else
        FlushIfDue();
    // An input script may be waiting for this state.
    Win32Host::NoteStateLine(line.c_str());
}
