#include "game/bugs/BonusHurricane.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/FallingPiece.h"
#include "game/shell/Anim.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"

namespace
{
// A piece of pipe: frames 0..15, the larger draws folded onto 12..15.
float PipeFrame(unsigned range)
{
    unsigned r = GameRandom();
    unsigned frame = r % range;
    return (float)(frame > 15 ? 12 + (r & 3) : frame);
}
} // namespace

void BonusHurricane::Init(int type)
{
    Bonus::Init(type);
    mDimmed = false;
    mCountDown = -99;
    mStopping = false;
    mLeft = 0;
    mBlown = 0;
    BuildDebris();
}

void BonusHurricane::BuildDebris()
{
    Anim* strip = PipeStrip();
    for (int i = 0; i < kMaxPieces; ++i)
    {
        int k = i & 7;
        float frame = PipeFrame(31);
        unsigned r = GameRandom();
        KeyFrame* glide = MakeKey(999, 0,
                                  {{PARAM_X, 0, MOD_MOVE_X},
                                   {PARAM_Y, 0, MOD_MOVE_Y},
                                   {PARAM_ROTATION, 0, MOD_TURN_BACK, 1, (float)((r & 3) + k + 1), 0}},
                                  strip);
        SetKeyEndWhenAbove(glide, PARAM_X, 1000);
        FallingPiece* piece = AddPiece(strip, glide, NewKey(1, 4));
        const float look[][2] = {{PARAM_FRAME, frame},
                                 {PARAM_ALPHA, 1},
                                 {PARAM_X, -1050.0f - 32 * i},
                                 {PARAM_Y, -650.0f - 64 * i},
                                 {PARAM_DEPTH, 20.0f * k + 1},
                                 {PARAM_SCALE_X, (k / 2) * 0.5f},
                                 {PARAM_SCALE_Y, (k / 2) * 0.5f},
                                 {PARAM_ROTATION, 0},
                                 {PARAM_HEADING, 0},
                                 {PARAM_SPEED, 3.0f * k + 25}};
        for (const auto& l : look)
            piece->SetParam((int)l[0], l[1]);
    }
}

void BonusHurricane::Respawn(FallingPiece* piece)
{
    piece->SetParam(PARAM_X, -1050);
    piece->SetParam(PARAM_Y, (float)(GameRandom() % 1201u) - 600);
}

void BonusHurricane::Use()
{
    SetCaption("HURRICANE");
    BugObj::RequestSound(mLoopSound, 0, true);
    Bonus::Use();
    mCountDown = 601;
    mLeft = -99;
    mBlown = 0;
    mStopping = false;
    CoverScreen();
    DimBackDrop(mDimmed);
    for (int i = 0; i < mPieceCount; ++i)
        if (FallingPiece* piece = mPieces[i])
        {
            piece->PlaySequence(0);
            piece->SetParam(PARAM_X, -1050.0f - 32 * i);
            piece->SetParam(PARAM_Y, -650.0f - 64 * i);
            piece->Activate(piece, false);
        }
    BugObj::SetSlowDown(1);
}

void BonusHurricane::OnCount(int value)
{
    if (value % 250 != 0 || mBlown >= 3)
        return;
    ++mBlown;
    if (BugObj* bug = BugObj::PickRandomTarget())
        bug->BlowAway();
}

void BonusHurricane::Stop() { StopFalling(kMaxPieces, true); }

bool BonusHurricane::OnBugsCleared()
{
    Stop();
    return true;
}

void BonusHurricane::Reset()
{
    Bonus::Reset();
    mLeft = 0;
    mBlown = 0;
    EndWholeScreen();
}
