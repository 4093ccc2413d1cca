// The monkey in a level: following the mouse, the aim and its span, firing
// and flipping, the mouse clicks, the lost life, death and respawn, and the
// held power-up.
#include <cmath>
#include <cstdio>

#include "game/bugs/Bonus.h"
#include "game/bugs/BugObj.h"
#include "game/frontend/PauseWin.h"
#include "game/frontend/QBWindow.h"
#include "game/level/Cursor.h"
#include "game/level/FillObj.h"
#include "game/level/FillWave.h"
#include "game/level/GridCell.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/level/ScoreBoard.h"
#include "game/level/WalkThru.h"
#include "game/shell/Emitter.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjString.h"
#include "game/shell/SoundQueue.h"

namespace
{
const float kPi = 3.1415927f;
const float kDegree = kPi / 180.0f;
// The aim point lies this far below the monkey's position.
const int kAimDrop = 24;

void RequestSound(int id)
{
    if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
        gGameApp->mSoundQueue->Request(id, 0, false);
}

RopeObj* LevelRope()
{
    return gCurrentLevel != nullptr ? gCurrentLevel->mRope : nullptr;
}

bool PipeAt(int col, int row)
{
    PipeObj* pipe = CellAt(col, row).pipe;
    return pipe != nullptr && pipe->IsActive();
}

void ShowObject(ObjBase* obj, bool shown)
{
    if (obj != nullptr)
        obj->SetHidden(!shown);
}
}

bool DriftStillAway(float value)
{
    return value > 0.001f;
}

void Player::CutTooClose()
{
    if (!mTooClose)
        return;
    mLookAmount = 0;
    mTooClose = false;
    mLook->SetParam(PARAM_FRAME, 0);
    mLook->PlaySequence(mSeqIdle);
}

void Player::ShowParts(bool shown)
{
    ShowObject(mMachine, shown);
    ShowObject(mLook, shown);
    ShowObject(this, shown);
    ShowObject(mHeldBonus, shown);
}

bool Player::Update()
{
    if (gCurrentLevel == nullptr)
        return false;
    if (mShotLock > 0)
        --mShotLock;
    if (mTooCloseCooldown > 0)
        --mTooCloseCooldown;
    mAimTarget = nullptr;
    mTooCloseNow = false;
    if (!ObjBase::Update())
        return false;

    if (gGameCursor != nullptr && gGameCursor->IsActive())
    {
        for (Emitter* e : mSpeedFlares)
            e->Deactivate(e);
        ShowParts(false);
    }
    else
    {
        if (mHidden)
            mShotLock = 50;
        ShowParts(true);
    }

    UpdateShotPhase();
    switch (mMonkeyState)
    {
    case PLAYER_DRIFT:
        Drift();
        break;
    case PLAYER_AIM:
        Aim();
        break;
    case PLAYER_SHOOT:
        Shoot();
        break;
    default:
        break;
    }
    UpdatePreview();
    return true;
}

void Player::Draw(Vesk::Graphics* g)
{
    if (gCurrentLevel != nullptr)
        ObjBase::Draw(g);
}

uint64_t Player::DrawExtraState() const
{
    return gCurrentLevel != nullptr ? 1 : 0;
}

bool Player::DrawExtraBox(float theBox[4]) const
{
    // The strip or nothing.
    (void)theBox;
    return true;
}

void Player::UpdateShotPhase()
{
    switch (mShotPhase)
    {
    case SHOT_FLYING:
        if (LevelRope() != nullptr && RopeObj::IsCompleted(LevelRope()))
        {
            mShotPhase = SHOT_SETTLE;
            mShotPhaseTimer = 10;
        }
        break;
    case SHOT_SETTLE:
        if (mShotPhaseTimer > 0)
            --mShotPhaseTimer;
        else
            mShotPhase = SHOT_FINISH;
        break;
    case SHOT_FINISH:
        EndShotBonus();
        mShotPhase = SHOT_NONE;
        mArrowKind = ARROW_PLAIN;
        mShotSpeedFactor = 1.0f;
        break;
    default:
        break;
    }
}

void Player::Drift()
{
    float x = mParams[PARAM_X];
    float y = mParams[PARAM_Y];
    x = DriftStillAway(x) ? x * 0.98f : 0;
    y = DriftStillAway(x) ? y * 0.98f : 0;
    SetParam(PARAM_X, x);
    SetParam(PARAM_Y, y);
    UpdateWorld();
}

void Player::Aim()
{
    float prevX = mWorldParams[PARAM_X];
    float prevY = mWorldParams[PARAM_Y];
    bool cursorShown = gGameCursor != nullptr && gGameCursor->IsActive();
    if (!cursorShown)
    {
        SetParam(PARAM_X, gMouseVirtualAvg.mX);
        SetParam(PARAM_Y, gMouseVirtualAvg.mY);
        UpdateWorld();
        mMachine->UpdateWorld();
        mLook->UpdateWorld();
    }
    mAimMotionX = (mWorldParams[PARAM_X] - prevX + mAimMotionX) * 0.5f;
    mAimMotionY = (mWorldParams[PARAM_Y] - prevY + mAimMotionY) * 0.5f;
    // Truncated toward zero: up to 31 units left of (or above) the field
    // still aim at column (row) 0.
    mAimCol = (int)((mParams[PARAM_X] - gCurrentLevel->mParams[PARAM_X] + 15) / 31);
    mAimRow = (int)((mParams[PARAM_Y] - gCurrentLevel->mParams[PARAM_Y] + kAimDrop + 15) / 31);
    UpdateLook();
    UpdateAim(this);
    if (mHolding)
        return;
    if (mShotSpeedFactor == 1.0f || mHidden)
    {
        mLook->SetParam(PARAM_X, 0);
        mLook->SetParam(PARAM_Y, 0);
        return;
    }
    mLook->SetParam(PARAM_X, (float)((int)(GameRandom() % 3) - 1));
    mLook->SetParam(PARAM_Y, (float)((int)(GameRandom() % 3) - 1));
    // Flares 1 and 3 head along a row, 0 and 2 along a column.
    for (int i = 0; i < 4; ++i)
    {
        Emitter* e = mSpeedFlares[i];
        bool alongRow = i == 1 || i == 3;
        if (alongRow == !mVertical)
        {
            if (!e->IsActive())
                e->Activate(e, true);
        }
        else
        {
            e->Deactivate(e);
        }
    }
}

void Player::Shoot()
{
    RopeObj* rope = LevelRope();
    if (rope != nullptr && RopeObj::State(rope) == ROPE_FLYING)
    {
        if ((int)mLook->mParams[PARAM_FRAME] % 10 == 0)
        {
            RequestSound(mDrumSounds[mDrumIndex]);
            mDrumIndex = (mDrumIndex + 1) % 9;
        }
        return;
    }
    mMonkeyState = PLAYER_AIM;
    mLook->PlaySequence(mSeqIdle);
}

void Player::UpdatePreview()
{
    RopeObj* rope = LevelRope();
    if (mAimTarget != nullptr && rope != nullptr)
    {
        LevelObj::PreviewSplit(mAimCol, mAimRow, mVertical, mSpanStart, mSpanEnd);
        RopeObj::ShowPreview(rope, mSpanStart, mSpanEnd, mVertical, mAimCol, mAimRow);
        mPreviewShown = true;
        return;
    }
    if (mPreviewShown)
    {
        mPreviewShown = false;
        LevelObj::HideAllMarkers();
    }
    if (rope != nullptr)
        RopeObj::HidePreview(rope);
}

void Player::UpdateAim(Player* p)
{
    LevelObj* level = gCurrentLevel;
    if (p == nullptr || level == nullptr || !LevelObj::IsPlaying(level) || p->mAimCol < 0 || p->mAimRow < 0 ||
        !FillCellsReady())
        return;
    if (PauseWin::IsPaused())
        return;
    if (p->mArrowKind == ARROW_PLAIN &&
        BugObj::FindBugNear(p->mScreenX, p->mScreenY, 64) != nullptr)
    {
        if (!p->mTooClose)
        {
            p->mTooClose = true;
            p->mLook->SetParam(PARAM_FRAME, 0);
            p->mLook->PlaySequence(p->mSeqTooClose);
            SayTooClose();
        }
        p->mTooCloseNow = true;
    }
    int col = p->mAimCol;
    int row = p->mAimRow;
    if (col > kGridColumns - 1 || row > kGridRows - 1)
        return;
    if (p->mFillPercent >= p->mFillTarget || !LevelObj::IsPlaying(level))
        return;
    GridCell& cell = CellAt(col, row);
    if (cell.fill == nullptr || cell.fill->IsQueued() || !cell.fill->IsActive() || PipeAt(col, row))
        return;
    if (p->mHolding || !p->IsActive() || !p->mMachine->IsActive() || !p->mLook->IsActive() || p->mShotLock > 0 ||
        p->mFillPercent >= p->mFillTarget)
        return;

    p->mAimTarget = cell.fill;
    int right = col;
    for (int c = col; c <= kGridColumns - 1; ++c)
    {
        if (PipeAt(c, row))
        {
            right = c;
            break;
        }
    }
    int left = col;
    for (int c = col; c >= 0; --c)
    {
        if (PipeAt(c, row))
        {
            left = c;
            break;
        }
    }
    int bottom = row;
    for (int r = row; r <= kGridRows - 1; ++r)
    {
        if (PipeAt(col, r))
        {
            bottom = r;
            break;
        }
    }
    int top = row;
    for (int r = row; r >= 0; --r)
    {
        if (PipeAt(col, r))
        {
            top = r;
            break;
        }
    }
    if (!p->mFlipped)
        p->mVertical = !(right - left < bottom - top);
    if (p->mVertical)
    {
        p->mSpanStart = top;
        p->mSpanEnd = bottom;
    }
    else
    {
        p->mSpanStart = left;
        p->mSpanEnd = right;
    }
}

void Player::SayTooClose()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return;
    if (p->mTooCloseCooldown >= 1)
    {
        p->mTooCloseVoice = 0;
    }
    else
    {
        int r = (int)(GameRandom() % 19);
        p->mTooCloseVoice = r <= 1 ? 3 : r <= 4 ? 2 : 1;
    }
    RequestSound(p->mTooCloseSounds[p->mTooCloseVoice]);
    p->mTooCloseCooldown = 200;
}

void Player::UpdateLook()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr || p->mTooClose)
        return;
    float mx = p->mAimMotionX;
    float my = p->mAimMotionY;
    float target = 0;
    if (std::fabs(mx - my) >= 0.01f)
    {
        if (std::fabs(mx) > std::fabs(my))
        {
            p->mLook->PlaySequence(mx > 0 ? p->mSeqLookRight : p->mSeqLookLeft);
            target = std::fabs(mx);
        }
        else
        {
            p->mLook->PlaySequence(my > 0 ? p->mSeqLookDown : p->mSeqLookUp);
            target = std::fabs(my);
        }
        if (target > 9)
            target = 9;
    }
    p->mLookAmount = (p->mLookAmount + target) * 0.5f;
    float frame = p->mLookAmount < 0 ? 0 : p->mLookAmount > 9 ? 9 : p->mLookAmount;
    p->mLook->SetParam(PARAM_FRAME, frame);
    if (p->mLookAmount < 0.5f)
    {
        p->mLookAmount = 0;
        p->mLook->SetParam(PARAM_FRAME, 0);
        p->mLook->PlaySequence(p->mSeqIdle);
    }
}

void Player::Fire()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr || p->mShotLock > 0 || p->mShotPhase != SHOT_NONE)
        return;
    WalkThru::NoteShot();
    p->mFlipped = 0;
    if (p->mMonkeyState != PLAYER_AIM)
        return;
    p->CutTooClose();
    p->mShotLock = 50;
    RequestSound(24);
    p->mShotPhase = SHOT_FLYING;
    ResetCombo();
    p->mArrowsShot = SaturatedSum(p->mArrowsShot, 1);
    if (LevelRope() != nullptr)
        RopeObj::Launch(LevelRope(), p->mVertical, p->mAimCol, p->mAimRow, p->mSpanStart, p->mSpanEnd);
    p->mMonkeyState = PLAYER_SHOOT;
    p->mLook->PlaySequence(p->mSeqDrum);
}

void Player::FlipSpan()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr || p->mAimTarget == nullptr || p->mShotPhase != SHOT_NONE)
        return;
    p->mFlipped = 1;
    p->mVertical = !p->mVertical;
    UpdateAim(p);
    LevelObj::PreviewSplit(p->mAimCol, p->mAimRow, p->mVertical, p->mSpanStart, p->mSpanEnd);
}

void Player::HandleClick(int clickCount)
{
    Player* p = gCurrentPlayer;
    if (p != nullptr)
    {
        ++p->mClicks;
        p->mLastClickCount = clickCount;
    }
    if (p == nullptr || PauseWin::IsPaused() || gCurrentLevel == nullptr || !LevelObj::IsPlaying(gCurrentLevel) ||
        !p->IsActive() || p->mHidden)
        return;
    bool right = clickCount < 0;
    if (p->mHolding)
    {
        if (p->mHeldBonus == nullptr)
        {
            p->mHolding = 0;
            return;
        }
        if (right)
        {
            Bonus::TurnAim(p->mHeldBonus);
        }
        else if (Bonus::Deploy(p->mHeldBonus))
        {
            --p->mHeldUses;
            p->mHolding = p->mHeldUses >= 1;
        }
        else
        {
            p->mTooCloseMark->Activate(p->mTooCloseMark, false);
            p->mTooCloseMark->PlaySequence(0);
        }
        return;
    }
    if (right && p->mAimTarget != nullptr)
    {
        FlipSpan();
        WalkThru::NoteFlip();
        return;
    }
    if (!right && p->mAimTarget != nullptr && !p->mTooCloseNow)
    {
        Fire();
        p->mShotSpeedFactor = 1.0f;
        return;
    }
    if (gOpenWindowCount < 1)
        RequestSound(43);
}

void Player::LoseLife()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return;
    p->CutTooClose();
    EndCurrentBonus();
    p->mArrowKind = ARROW_PLAIN;
    p->mShotSpeedFactor = 1.0f;
    --p->mLives;
    p->mShotPhase = SHOT_NONE;
    if (gCurrentLevel != nullptr)
    {
        LevelObj::ShowLives(p->mLives);
        WalkThru::NoteLifeLost();
    }
    p->mLook->SetParam(PARAM_FRAME, 0);
    p->mMonkeyState = PLAYER_HIT;
    p->PlaySequence(p->mHitSequence);
    if (p->mScoreBoard != nullptr)
        ScoreBoard::StartEffects(p->mScoreBoard);
    p->mMachine->Deactivate(p->mMachine);
    p->mLook->Deactivate(p->mLook);
    RequestSound(2);
    if (++p->mLivesLostThisLevel >= 2)
    {
        p->mLivesLostThisLevel = 0;
        if (p->mSkill > 2)
            --p->mSkill;
    }
    char text[32];
    FormatLivesLeft(p->mLives, text, sizeof(text));
    if (p->mLives <= 0)
        LevelObj::HideMenuButton();
    // A hint's bubble stands at the field's centre: the message goes below it.
    float y = WalkThru::ShownText() > 0 ? Player::kLivesBelowHintY : 496;
    LevelObj::ShowMessage(100, text, 620, y, 60, 1.5f, 1, 0.35f, 0, -1);
}

bool Player::PointerMayMoveTo(int x, int y)
{
    return gGameApp != nullptr && gGameApp->mHasFocus && x >= 0 && y >= 0 && x < gGameApp->mWidth &&
           y < gGameApp->mHeight;
}

void Player::MovePointer(int x, int y)
{
    if (PointerMayMoveTo(x, y))
        gGameApp->WarpMouse(x, y);
}

void Player::FormatLivesLeft(int lives, char* out, int size)
{
    if (lives <= 0)
        std::snprintf(out, size, "NO LIVES LEFT");
    else if (lives == 1)
        std::snprintf(out, size, "1 LIFE LEFT");
    else
        std::snprintf(out, size, "%d LIVES LEFT", lives);
}

void Player::PlaceAtWindowCentre(bool truncate)
{
    int cx = gGameApp != nullptr ? gGameApp->mWidth / 2 : 0;
    int cy = gGameApp != nullptr ? gGameApp->mHeight / 2 : 0;
    MovePointer(cx, cy);
    SetMousePos(cx, cy);
    float sx = gGameApp != nullptr ? gGameApp->mLayoutToVirtualX : 1;
    float sy = gGameApp != nullptr ? gGameApp->mLayoutToVirtualY : 1;
    float x = sx * gMouseWindowPos.mX;
    float y = sy * gMouseWindowPos.mY;
    if (truncate)
    {
        x = (float)(int)x;
        y = (float)(int)y;
    }
    SetParam(PARAM_X, x - 960);
    SetParam(PARAM_Y, y - 600);
    UpdateWorld();
}

void Player::OnSequenceEvent(ObjBase* source)
{
    if (source == nullptr || source->mCurrentKeyFrame == nullptr)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 2:
    {
        SetParam(PARAM_FRAME, 0);
        SetParam(PARAM_ROTATION, 0);
        float a = (float)(GameRandom() % 21 + 80) * kDegree;
        mFallKeyFrame->SetVelocity(PARAM_X, 2.5f * std::cos(a), 1);
        mFallKeyFrame->SetVelocity(PARAM_Y, 2.5f * std::sin(a), 1);
        PlaySequence(mDeathSequence);
        RequestSound(60);
        mMonkeyState = PLAYER_FALL;
        break;
    }
    case 3:
        RequestSound(61);
        mMonkeyState = PLAYER_DIE;
        break;
    case 4:
        mMonkeyState = PLAYER_DEAD;
        if (mScoreBoard != nullptr)
            ScoreBoard::StopEffects(mScoreBoard);
        RequestSound(23);
        mFlare->Activate(mFlare, false);
        mFlare->PlaySequence(0);
        if (mLives >= 1)
        {
            mRespawnPhase = 1;
            break;
        }
        SubmitHighScore();
        Reset(this, false);
        mInUse = 1;
        if (gCurrentLevel != nullptr)
            LevelObj::GameOver(gCurrentLevel);
        mStrip = nullptr;
        PlaySequence(0);
        WriteProfiles();
        mRespawnPhase = 1;
        break;
    case 5:
        mStrip = nullptr;
        SetHidden(true);
        break;
    case 7:
        SetHidden(true);
        mMachine->SetHidden(true);
        PlaceAtWindowCentre(true);
        mMonkeyState = PLAYER_AIM;
        mRespawnPhase = 0;
        mStrip = nullptr;
        PlaySequence(0);
        Activate(this, mHidden);
        mFlare->Activate(mFlare, false);
        mFlare->Restart();
        SetParam(PARAM_ALPHA, 1);
        RequestSound(22);
        break;
    case 9:
        mLookAmount = 0;
        mTooClose = false;
        mLook->SetParam(PARAM_FRAME, 0);
        mLook->PlaySequence(mSeqIdle);
        break;
    case 10:
        if (mRespawnPhase != 0)
            break;
        SetParam(PARAM_X, gMouseVirtualAvg.mX);
        SetParam(PARAM_Y, gMouseVirtualAvg.mY);
        ShowParts(true);
        mMachine->Activate(mMachine, false);
        mLook->Activate(mLook, false);
        UpdateWorld();
        mMachine->UpdateWorld();
        mLook->UpdateWorld();
        mLook->PlaySequence(mSeqIdle);
        break;
    default:
        break;
    }
}

void Player::Spawn()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return;
    p->Activate(p, true);
    p->PlaceAtWindowCentre(false);
    p->mMonkeyState = PLAYER_AIM;
    p->Activate(p, false);
    p->mStrip = nullptr;
    p->PlaySequence(0);
    p->mRespawnPhase = 0;
    p->mFlare->Activate(p->mFlare, false);
    p->mFlare->Restart();
    RequestSound(22);
}

void Player::BeginLevel()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return;
    if (p->mMonkeyState < PLAYER_AIM)
        p->mMonkeyState = PLAYER_AIM;
    p->mBunchesThisLevel = 0;
    p->mBugsSpawned = 0;
    p->mBugsKilled = 0;
    p->mArrowsShot = 0;
    p->mOverFill = 0;
    p->mFillPercent = 0;
    if (p->mScoreBoard != nullptr)
        ScoreBoard::SetFillPercent(0, p->mScoreBoard);
}

void Player::StopAiming()
{
    Player* p = gCurrentPlayer;
    if (p != nullptr && p->mMonkeyState == PLAYER_AIM)
        p->mMonkeyState = PLAYER_DRIFT;
}

void Player::PlaceAt(int x, int y)
{
    Player* p = gCurrentPlayer;
    if (p == nullptr || gGameApp == nullptr)
        return;
    p->SetParam(PARAM_X, gGameApp->mWindowToVirtualX * x - 960);
    p->SetParam(PARAM_Y, gGameApp->mWindowToVirtualY * y - 600);
    p->UpdateWorld();
    MovePointer((int)p->mWorldParams[PARAM_X], (int)p->mWorldParams[PARAM_Y]);
}

void Player::HoldBonus(Bonus* bonus, int uses)
{
    Player* p = gCurrentPlayer;
    if (p == nullptr || bonus == nullptr || !p->mInLevel || p->mHeldBonus != nullptr)
        return;
    p->mHeldBonusParent = bonus->mParent;
    bonus->SetParent(p->mAimMarker, nullptr);
    p->mAimDirection = 0;
    p->mHeldBonus = bonus;
    p->mHolding = 1;
    p->mHeldUses = uses;
}

Bonus* Player::ReleaseBonus()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr || p->mHeldBonus == nullptr)
        return nullptr;
    Bonus* held = p->mHeldBonus;
    held->SetParent(p->mHeldBonusParent, nullptr);
    p->mHeldBonus = nullptr;
    p->mHolding = 0;
    p->mHeldUses = 0;
    p->mAimDirection = 0;
    return held;
}

int Player::CycleAim()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return 0;
    // The turn that ends at each direction's angle (90, 0, 270, 180
    // degrees), always a quarter turn clockwise.
    const float from[4] = {180, 90, 360, 270};
    const float to[4] = {90, 0, 270, 180};
    p->mAimDirection = (p->mAimDirection + 1) % 4;
    int d = p->mAimDirection;
    float fromAngle = from[d];
    float toAngle = to[d];
    p->mAimTurnFrom->mValues[PARAM_ROTATION] = fromAngle * kDegree;
    p->mAimTurnTo->mValues[PARAM_ROTATION] = toAngle * kDegree;
    p->mAimMarker->Restart();
    return d;
}

int Player::FlipAim()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return 1;
    p->mAimDirection = p->mAimDirection == 1 ? 3 : 1;
    float fromAngle = p->mAimDirection == 1 ? 180 : 0;
    float toAngle = p->mAimDirection == 1 ? 0 : 180;
    p->mAimTurnFrom->mValues[PARAM_ROTATION] = fromAngle * kDegree;
    p->mAimTurnTo->mValues[PARAM_ROTATION] = toAngle * kDegree;
    p->mAimMarker->Restart();
    return p->mAimDirection;
}

void Player::SetFillPercent(int percent)
{
    Player* p = gCurrentPlayer;
    if (p == nullptr || percent == p->mFillPercent)
        return;
    char text[8];
    std::snprintf(text, sizeof(text), "%02d%c", percent % 1000, '%');
    p->mFillText->SetText(text);
    p->mFillText->Activate(p->mFillText, true);
    p->mFillText->PlaySequence(0);
    p->mFillPercent = percent;
    if (p->mScoreBoard != nullptr)
        ScoreBoard::SetFillPercent(percent, p->mScoreBoard);
    p->mOverFill = percent > p->mFillTarget ? percent - p->mFillTarget : 0;
    if (percent % 5 == 4)
    {
        p->mBunchesThisLevel = SaturatedSum(p->mBunchesThisLevel, 1);
        if (p->mScoreBoard != nullptr)
            ScoreBoard::AddRavuvoIcon(p->mScoreBoard);
    }
}

bool Player::PopBunchIcon()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return false;
    if (p->mScoreBoard != nullptr)
        ScoreBoard::ThrowRavuvoIcon(p->mScoreBoard);
    return p->mBunchesThisLevel > 0;
}
