#include "game/bugs/BonusEarthquake.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/FallingPiece.h"
#include "game/level/BackDrop.h"
#include "game/level/Player.h"
#include "game/level/ScoreBoard.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"

namespace
{
const int kRocks = 25;

ObjBase* Board() { return gCurrentPlayer != nullptr ? (ObjBase*)gCurrentPlayer->mScoreBoard : nullptr; }

// Moves obj inside its parent. SetParam also writes the world position, so
// the world position is worked out again: the frame drawn next shows obj
// shaken where it stands, not at its parent's origin.
void PlaceAt(ObjBase* obj, float x, float y)
{
    if (obj == nullptr)
        return;
    obj->SetParam(PARAM_X, x);
    obj->SetParam(PARAM_Y, y);
    obj->UpdateWorld();
}
} // namespace

void BonusEarthquake::Init(int type)
{
    Bonus::Init(type);
    mCountDown = -99;
    mStopping = false;
    mLeft = 0;
    mKills = 0;
    BuildRocks();
}

void BonusEarthquake::BuildRocks()
{
    Anim* strip = PipeStrip();
    for (int i = 0; i < kRocks; ++i)
    {
        int k = i & 7;
        unsigned r = GameRandom();
        float frame = (float)(r % 51 > 15 ? 12 + (r & 3) : r % 51);
        KeyFrame* glide = MakeKey(300, 0,
                                  {{PARAM_X, 0, MOD_MOVE_X},
                                   {PARAM_Y, 0, MOD_MOVE_Y},
                                   {PARAM_ALPHA, 0.2f, kToNext},
                                   {PARAM_SPEED, 0, kToNext}},
                                  strip);
        SetKeyEndWhenAbove(glide, PARAM_Y, 1000);
        FallingPiece* rock =
            AddPiece(strip, glide, MakeKey(1, 4, {{PARAM_ALPHA, 0.1f, kHold}, {PARAM_SPEED, 16, kHold}}, strip));
        const float look[][2] = {{PARAM_FRAME, frame},
                                 {PARAM_ALPHA, 0},
                                 {PARAM_X, (float)(GameRandom() % 1921u) - 960},
                                 {PARAM_Y, -650.0f - 128 * i},
                                 {PARAM_DEPTH, 20.0f * k + 1},
                                 {PARAM_SCALE_X, (k / 2) * 0.5f},
                                 {PARAM_SCALE_Y, (k / 2) * 0.5f},
                                 {PARAM_ROTATION, 4.712389f},
                                 {PARAM_HEADING, 4.712389f},
                                 {PARAM_SPEED, 8.0f + k}};
        for (const auto& l : look)
            rock->SetParam((int)l[0], l[1]);
    }
}

void BonusEarthquake::Respawn(FallingPiece* piece)
{
    piece->SetParam(PARAM_X, (float)(GameRandom() % 2621u) - 1920);
    piece->SetParam(PARAM_Y, -650);
}

void BonusEarthquake::Use()
{
    SetCaption("EARTHQUAKE");
    BugObj::RequestSound(mLoopSound, 0, true);
    if (ObjBase* board = Board())
    {
        mSavedBoardX = board->mParams[PARAM_X];
        mSavedBoardY = board->mParams[PARAM_Y];
    }
    mShaking = true;
    mCountDown = 605;
    mLeft = -99;
    mKills = 0;
    mStopping = false;
    Bonus::Use();
    CoverScreen();
    StartPieces();
    BugObj::SetSlowDown(1);
}

bool BonusEarthquake::Update()
{
    if (!Bonus::Update())
        return false;
    if (mCountDown == -99)
        return true;
    unsigned r = GameRandom();
    if (mCountDown % 2 == 0)
        PlaceAt(Board(), mSavedBoardX + (float)((r % 5) * 2) - 4, mSavedBoardY + (float)((r % 3) * 2) - 4);
    else
        PlaceAt(gBackDrop, (float)(r % 5) - 2, (float)(r % 5) - 2);
    if (mCountDown == 0)
    {
        mCountDown = -99;
        Settle();
        Stop();
    }
    else
        OnCount(--mCountDown);
    return true;
}

void BonusEarthquake::OnCount(int value)
{
    if (value % 200 != 0 || mKills >= 3)
        return;
    ++mKills;
    BugObj* bug = BugObj::PickRandomTarget();
    if (bug != nullptr && !bug->mAirborne)
        bug->Kill(true, true, false);
}

void BonusEarthquake::Settle()
{
    if (!mShaking)
        return;
    mShaking = false;
    PlaceAt(gBackDrop, 0, 0);
    PlaceAt(Board(), mSavedBoardX, mSavedBoardY);
}

void BonusEarthquake::Stop()
{
    mCountDown = -99;
    mLeft = kRocks;
    if (!IsActive())
    {
        Reset();
        return;
    }
    Settle();
    StopFalling(kRocks, false);
}

void BonusEarthquake::Reset()
{
    Bonus::Reset();
    Settle();
    mLeft = 0;
    mKills = 0;
    EndWholeScreen();
}
