#include "game/bugs/BonusRain.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/FallingPiece.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"

void BonusRain::Init(int type)
{
    Bonus::Init(type);
    mDimmed = false;
    mCountDown = -99;
    mStopping = false;
    mLeft = 0;
    BuildDrops();
}

void BonusRain::BuildDrops()
{
    Anim* strip = gBonusStrips.mMilkDrop;
    for (int i = 0; i < kMaxPieces; ++i)
    {
        int k = i & 7;
        KeyFrame* glide = MakeKey(999, 0, {{PARAM_X, 0, MOD_MOVE_X}, {PARAM_Y, 0, MOD_MOVE_Y}, {PARAM_ALPHA, 0.2f, kToNext}}, strip);
        SetKeyEndWhenAbove(glide, PARAM_Y, 1000);
        FallingPiece* drop = AddPiece(strip, glide, MakeKey(1, 4, {{PARAM_ALPHA, 0.1f, kHold}}, strip));
        const float look[][2] = {{PARAM_FRAME, 0},
                                 {PARAM_ALPHA, 0},
                                 {PARAM_X, (float)(GameRandom() % 2501u) - 1600},
                                 {PARAM_Y, -650.0f - 64 * i},
                                 {PARAM_DEPTH, 20.0f * k + 1},
                                 // k = 0 or 1 gives a drop of height 0.
                                 {PARAM_SCALE_X, (k / 2) * 0.5f + 0.5f},
                                 {PARAM_SCALE_Y, (k / 2) * 0.5f},
                                 {PARAM_ROTATION, 5.235988f},
                                 {PARAM_HEADING, 5.235988f},
                                 {PARAM_SPEED, 2.0f * k + 16}};
        for (const auto& l : look)
            drop->SetParam((int)l[0], l[1]);
    }
}

void BonusRain::Respawn(FallingPiece* piece)
{
    piece->SetParam(PARAM_X, (float)(GameRandom() % 2621u) - 1920);
    piece->SetParam(PARAM_Y, -650);
}

void BonusRain::Use()
{
    SetCaption("RAINSTORM");
    BugObj::RequestSound(mLoopSound, 0, true);
    mCountDown = 700;
    mLeft = -99;
    mStopping = false;
    Bonus::Use();
    CoverScreen();
    DimBackDrop(mDimmed);
    StartPieces();
    BugObj::SetSlowDown(3);
}

void BonusRain::Stop() { StopFalling(kMaxPieces, true); }

void BonusRain::Reset()
{
    Bonus::Reset();
    EndWholeScreen();
}
