#include "game/level/PipeObj.h"

#include "game/level/GridCell.h"
#include "game/level/KeyScript.h"
#include "game/level/MorphPictures.h"
#include "game/level/SoundRequest.h"
#include "game/shell/Anim.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

#include <cmath>
#include <cstring>

Anim* gPipeStrip = nullptr;
bool gPipeSoundPlayed = false;

namespace
{
constexpr float kPi = 3.1415927f;
constexpr int kSoundPipesMove = 68;
constexpr int kSoundWallFlash = 34;

float Radians(float theDegrees) { return theDegrees * kPi / 180.0f; }
uint32_t Rand() { return GameRandom(); }

// Place, white, full size and opaque: the look of a piece at rest.
void KeyAtRest(KeyFrame* theKey, int theKind = MOD_SET)
{
    KeyScript::Mod(theKey, PARAM_X, 0, theKind);
    KeyScript::Mod(theKey, PARAM_Y, 0, theKind);
    KeyScript::Colour(theKey, 1, 1, 1, theKind);
    KeyScript::Scale(theKey, 1, theKind);
    KeyScript::Mod(theKey, PARAM_ALPHA, 1, theKind);
    KeyScript::Mod(theKey, PARAM_ROTATION, 0, theKind);
}

enum
{
    EVENT_ARRIVED_AT_POINT = 1,
    EVENT_SETTLED = 2,
    EVENT_MORPHED = 3,
    EVENT_PIPES_MOVE = 4,
};

// The keys no piece draws random values for or changes in play, made once
// and shared by all 1,280 pieces (each key frame holds only stateless
// modifiers and points only at other shared keys). The set keeps its own
// reference, so the keys outlive every piece.
struct SharedPipeKeys
{
    KeyFrame* mFlashRest;
    KeyFrame* mLand[2]; // pipe, no pipe
    KeyFrame* mRest;
    KeyFrame* mWobbleBack;
    KeyFrame* mFallGone;
};

KeyFrame* KeyAtRestFrame(int theLength, int theEvent = 0)
{
    KeyFrame* aKey = KeyScript::Frame(theLength, theEvent);
    KeyAtRest(aKey);
    return aKey->AddRef();
}

const SharedPipeKeys& SharedKeys()
{
    static const SharedPipeKeys sKeys = [] {
        SharedPipeKeys aKeys{};
        aKeys.mFlashRest = KeyAtRestFrame(100);
        aKeys.mLand[0] = KeyAtRestFrame(1, EVENT_SETTLED);
        aKeys.mLand[1] = KeyAtRestFrame(1, EVENT_SETTLED);
        KeyScript::Rescale(aKeys.mLand[1], 0);
        aKeys.mLand[1]->mValues[PARAM_ALPHA] = 0;
        aKeys.mRest = KeyAtRestFrame(10);
        aKeys.mWobbleBack = KeyAtRestFrame(6);
        aKeys.mFallGone = KeyScript::Frame(0)->AddRef();
        KeyScript::Set(aKeys.mFallGone, PARAM_ALPHA, 0);
        return aKeys;
    }();
    return sKeys;
}
// The models of the keys each piece keeps its own of (for its own values,
// lengths and speeds): a piece's key is a copy of its model that plays the
// model's modifier lists, so the 1,280 pieces hold one set of them.
struct PipeKeyModels
{
    KeyFrame* mFlash;
    KeyFrame* mArrivalWait;
    KeyFrame* mArrivalRise;
    KeyFrame* mArrivalDrift;
    KeyFrame* mArrivalEnd;
    KeyFrame* mSettleFly[2]; // pipe, no pipe
    KeyFrame* mStatsFly[2];
    KeyFrame* mStatsSpin[2];
    KeyFrame* mThrow;
    KeyFrame* mTurn;
    KeyFrame* mFade;
    KeyFrame* mWobbleStill;
    KeyFrame* mWobbleOut;
};

const PipeKeyModels& KeyModels()
{
    static const PipeKeyModels sModels = [] {
        PipeKeyModels aModels{};
        KeyFrame* aFlash = KeyScript::Frame(15)->AddRef();
        aFlash->SetAction(KEY_ACTION_SOUND, kSoundWallFlash, 2);
        KeyScript::Set(aFlash, PARAM_X, 0);
        KeyScript::Set(aFlash, PARAM_Y, 0);
        KeyScript::Scale(aFlash, 3.6f, MOD_INTERPOLATE);
        KeyScript::Lerp(aFlash, PARAM_ALPHA, 0);
        KeyScript::Lerp(aFlash, PARAM_ROTATION, 0);
        KeyScript::Colour(aFlash, 1, 1, 1);
        aModels.mFlash = aFlash;

        // The arrival's start place and turn are each piece's own values.
        KeyFrame* aWait = KeyScript::Frame(800)->AddRef();
        KeyScript::Set(aWait, PARAM_X, 0);
        KeyScript::Set(aWait, PARAM_Y, 0);
        KeyScript::Colour(aWait, 0.05f, 0.1f, 0);
        KeyScript::Scale(aWait, 1);
        KeyScript::Set(aWait, PARAM_ALPHA, 1);
        KeyScript::Set(aWait, PARAM_ROTATION, 0);
        aModels.mArrivalWait = aWait;
        KeyFrame* aRise = KeyScript::Frame(100, EVENT_PIPES_MOVE)->AddRef();
        KeyScript::Lerp(aRise, PARAM_X, 0);
        aRise->AddParamKey(false, PARAM_X, 0, MOD_WOBBLE, 4, 2, 0, nullptr);
        KeyScript::Lerp(aRise, PARAM_Y, 0);
        KeyScript::Colour(aRise, 0.1f, 0.12f, 0, MOD_INTERPOLATE);
        KeyScript::Scale(aRise, 1);
        KeyScript::Set(aRise, PARAM_ALPHA, 1);
        KeyScript::Lerp(aRise, PARAM_ROTATION, 0);
        aModels.mArrivalRise = aRise;
        aModels.mArrivalDrift = KeyScript::Frame(60)->AddRef();
        KeyAtRest(aModels.mArrivalDrift, MOD_INTERPOLATE);
        aModels.mArrivalEnd = KeyAtRestFrame(1, EVENT_ARRIVED_AT_POINT);

        for (int aNoPipe = 0; aNoPipe < 2; ++aNoPipe)
        {
            KeyFrame* aFly = KeyScript::Frame(aNoPipe ? 50 : 60)->AddRef();
            aFly->SetEasing(4);
            KeyAtRest(aFly, MOD_INTERPOLATE);
            aModels.mSettleFly[aNoPipe] = aFly;

            KeyFrame* aStats = KeyScript::Frame(100)->AddRef();
            aStats->SetEasing(4);
            KeyAtRest(aStats, MOD_INTERPOLATE);
            if (aNoPipe)
            {
                KeyScript::Rescale(aStats, 0);
                aStats->mValues[PARAM_ALPHA] = 0;
            }
            aModels.mStatsFly[aNoPipe] = aStats;
            KeyFrame* aSpin = KeyScript::Frame(360, EVENT_MORPHED)->AddRef();
            KeyScript::Set(aSpin, PARAM_X, 0);
            KeyScript::Set(aSpin, PARAM_Y, 0);
            KeyScript::Colour(aSpin, 1, 1, 1);
            KeyScript::Scale(aSpin, 1);
            KeyScript::Set(aSpin, PARAM_ALPHA, 1);
            aSpin->AddParamKey(false, PARAM_ROTATION, 0, MOD_TURN_BACK, 1, 1, 0, nullptr);
            aModels.mStatsSpin[aNoPipe] = aSpin;
        }

        KeyFrame* aThrow = KeyScript::Frame(1900)->AddRef();
        aThrow->AddVelocityKey(PARAM_X, 0, 4, 1, 0, 0.99f);
        aThrow->AddVelocityKey(PARAM_Y, 0, 4, 1, -0.28f, 0.99f);
        aThrow->SetAction(KEY_ACTION_PARAM_ABOVE, PARAM_Y, 1040);
        aModels.mThrow = aThrow;
        aModels.mTurn = KeyScript::Frame(50, EVENT_PIPES_MOVE)->AddRef();
        aModels.mTurn->AddParamKey(true, PARAM_ROTATION, 0, MOD_INTERPOLATE, 0, 0, 0, nullptr);
        aModels.mFade = KeyScript::Frame(100)->AddRef();
        KeyScript::Set(aModels.mFade, PARAM_ROTATION, 0);
        KeyScript::Lerp(aModels.mFade, PARAM_ALPHA, 1);

        aModels.mWobbleStill = KeyScript::Frame(6)->AddRef();
        KeyAtRest(aModels.mWobbleStill, MOD_INTERPOLATE);
        aModels.mWobbleOut = KeyScript::Frame(6)->AddRef();
        KeyAtRest(aModels.mWobbleOut, MOD_INTERPOLATE);
        return aModels;
    }();
    return sModels;
}

KeyFrame* Own(KeyFrame* theModel) { return theModel->CopySharingModifiers(); }
} // namespace

PipeObj::PipeObj(int theCol, int theRow) : mColumn(theCol), mRow(theRow)
{
    std::strncpy(mName, "Pipe", sizeof(mName) - 1);
    mLayer = 2;
    // The wall flash is the piece's first sequence.
    mFlashKey = Own(KeyModels().mFlash);
    mFlashRestKey = SharedKeys().mFlashRest;
    mFlashSequence = AddSequence(KeyScript::Chain({mFlashKey, mFlashRestKey}, mFlashRestKey), nullptr);
    BuildSequences();
}

PipeObj::~PipeObj() = default;

void PipeObj::LoadImages() { gPipeStrip = LoadAnim("images/pipes01", 2, false, 33, 33, 16, false); }

void PipeObj::BuildSequences()
{
    const PipeKeyModels& aModels = KeyModels();
    // Arrival: wait below the field, rise into morph picture 0, drift, arrive.
    mArrivalWaitKey = Own(aModels.mArrivalWait);
    mArrivalWaitKey->SetLength(800 + static_cast<int>(Rand() % 41));
    float aStartX = static_cast<float>(static_cast<int>(Rand() % 129) - 64);
    float aStartY = static_cast<float>(1150 + static_cast<int>(Rand() % 17)) - kCellSize * static_cast<float>(mRow);
    float aTurn = Radians(static_cast<float>(Rand() % 361));
    mArrivalRiseKey = Own(aModels.mArrivalRise);
    for (KeyFrame* aKey : {mArrivalWaitKey, mArrivalRiseKey})
    {
        aKey->mValues[PARAM_X] = aStartX;
        aKey->mValues[PARAM_Y] = aStartY;
        aKey->mValues[PARAM_ROTATION] = aTurn;
    }
    mArrivalDriftKey = Own(aModels.mArrivalDrift);
    mArrivalEndKey = Own(aModels.mArrivalEnd);
    mArrivalSequence = AddSequence(
        KeyScript::Chain({mArrivalWaitKey, mArrivalRiseKey, mArrivalDriftKey, mArrivalEndKey}, nullptr),
        nullptr);

    // Settle from the morph point to the place: a pipe stays, the others vanish.
    const SharedPipeKeys& aShared = SharedKeys();
    KeyFrame* aRest = aShared.mRest;
    for (int aNoPipe = 0; aNoPipe < 2; ++aNoPipe)
    {
        KeyFrame* aFly = Own(aModels.mSettleFly[aNoPipe]);
        KeyFrame* aLand = aShared.mLand[aNoPipe];
        mSettleKey[aNoPipe] = aFly;
        if (aNoPipe)
        {
            mSettleSequence[1] = AddSequence(KeyScript::Chain({aFly, aLand}, nullptr), nullptr);
        }
        else
            mSettleSequence[0] = AddSequence(KeyScript::Chain({aFly, aLand, aRest}, aRest), nullptr);
    }

    // The statistics picture: fly to morph picture 1 and turn there slowly.
    for (int aNoPipe = 0; aNoPipe < 2; ++aNoPipe)
    {
        KeyFrame* aFly = Own(aModels.mStatsFly[aNoPipe]);
        aFly->SetLength(100 + static_cast<int>(Rand() % 26));
        KeyFrame* aSpin = Own(aModels.mStatsSpin[aNoPipe]);
        aSpin->mValues[PARAM_ROTATION] = Radians(static_cast<float>(Rand() % 361));
        mStatsKey[aNoPipe] = aFly;
        mStatsSpinKey[aNoPipe] = aSpin;
        mStatsSequence[aNoPipe] = AddSequence(KeyScript::Chain({aFly, aSpin}, aSpin), nullptr);
    }

    // Fall away: thrown off, turn, fade.
    mFallSequence = AddSequence(
        KeyScript::Chain({Own(aModels.mThrow), Own(aModels.mTurn), Own(aModels.mFade), aShared.mFallGone}, nullptr),
        nullptr);

    // Wobble: out by the push and back.
    mWobbleOutKey = Own(aModels.mWobbleOut);
    mWobbleSequence = AddSequence(
        KeyScript::Chain({Own(aModels.mWobbleStill), mWobbleOutKey, aShared.mWobbleBack, aRest}, aRest), nullptr);
}

bool PipeObj::Update()
{
    bool aAtRest = CellRest::HoldsStill(this);
    if (mRest.Skip(this, aAtRest))
        return true;
    bool aUpdated = ObjBase::Update();
    mRest.Stepped(this, aAtRest && aUpdated);
    return aUpdated;
}

void PipeObj::Restart()
{
    // Only the flags: the pieces keep playing their rest keys.
    mArrived = false;
    mMorphed = false;
}

void PipeObj::OnSequenceEvent(ObjBase* theObj)
{
    if (theObj == nullptr || theObj->mCurrentKeyFrame == nullptr)
        return;
    switch (theObj->mCurrentKeyFrame->mEventId)
    {
    case EVENT_ARRIVED_AT_POINT:
        mArrived = false;
        SetLook();
        if (HasPipe())
            BuildLinks();
        PlaySettle();
        break;
    case EVENT_SETTLED:
        mArrived = true;
        break;
    case EVENT_MORPHED:
        mMorphed = true;
        break;
    case EVENT_PIPES_MOVE:
        if (!gPipeSoundPlayed)
        {
            RequestSound(kSoundPipesMove);
            gPipeSoundPlayed = true;
        }
        break;
    default:
        break;
    }
}

void PipeObj::SetLook()
{
    switch (BaseCellKind(mColumn, mRow))
    {
    case CELL_CORNER:
        mPipeLook = static_cast<int>(Rand() % 3);
        mShape = PIPE_CORNER;
        break;
    case CELL_HORIZONTAL:
        mPipeLook = static_cast<int>(Rand() & 3) + 3;
        mShape = PIPE_HORIZONTAL;
        break;
    case CELL_VERTICAL:
        mPipeLook = static_cast<int>(Rand() & 3) + 7;
        mShape = PIPE_VERTICAL;
        break;
    default:
        mPipeLook = kNoPipeLook;
        Activate(this, false);
        mShape = PIPE_NONE;
        break;
    }
    SetParam(PARAM_FRAME, static_cast<float>(mPipeLook));
}

void PipeObj::BuildLinks()
{
    static const int kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (PipeObj*& aLink : mLinks)
        aLink = nullptr;
    if (mShape == PIPE_NONE)
        return;
    for (int d = 0; d < 4; ++d)
        for (int c = mColumn + kStep[d][0], r = mRow + kStep[d][1]; IsOnGrid(c, r); c += kStep[d][0], r += kStep[d][1])
        {
            int aKind = BaseCellKind(c, r);
            if (aKind <= 0)
                break;
            if (aKind == CELL_CORNER)
            {
                mLinks[d] = CellAt(c, r).pipe;
                break;
            }
        }
}

void RebuildAllLinks()
{
    static const int kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
        {
            PipeObj* aPipe = CellAt(c, r).pipe;
            if (aPipe == nullptr)
                continue;
            for (PipeObj*& aLink : aPipe->mLinks)
                aLink = nullptr;
            if (aPipe->mShape == PIPE_NONE)
                continue;
            for (int d = 0; d < 4; ++d)
                for (int x = c + kStep[d][0], y = r + kStep[d][1]; IsOnGrid(x, y); x += kStep[d][0], y += kStep[d][1])
                {
                    PipeObj* aNext = CellAt(x, y).pipe;
                    if (aNext == nullptr || !aNext->IsActive())
                        break;
                    if (aNext->mShape == PIPE_CORNER)
                    {
                        aPipe->mLinks[d] = aNext;
                        break;
                    }
                }
        }
}

void PipeObj::PickMorphPoints()
{
    for (int i = 0; i < 2; ++i)
    {
        mMorphPoints[i] = PickMorphPoint(HasPipe(), i);
        // Without a point the piece gathers at its own place.
        mMorphOffset[i][0] = mMorphPoints[i] ? (mMorphPoints[i]->mColumn - static_cast<float>(mColumn)) * kCellSize : 0;
        mMorphOffset[i][1] = mMorphPoints[i] ? (mMorphPoints[i]->mRow - static_cast<float>(mRow)) * kCellSize : 0;
    }
}

void PipeObj::SetPointTargets(int thePicture, KeyFrame* theKey, bool theColour)
{
    theKey->mValues[PARAM_X] = mMorphOffset[thePicture][0];
    theKey->mValues[PARAM_Y] = mMorphOffset[thePicture][1];
    if (!theColour)
        return;
    const MorphPoint* aPoint = mMorphPoints[thePicture];
    if (aPoint != nullptr)
        KeyScript::Recolour(theKey, aPoint->mRed, aPoint->mGreen, aPoint->mBlue);
    else
        KeyScript::Recolour(theKey, 1, 1, 1);
}

void PipeObj::ResetForLevel()
{
    for (PipeObj*& aRoute : mRoute)
        aRoute = nullptr;
    mShape = PIPE_UNSET;
    mArrived = false;
    mMorphed = false;
    PickMorphPoints();
    SetPointTargets(0, mArrivalDriftKey, true);
    SetPointTargets(0, mArrivalEndKey, true);
    mDriftY = static_cast<float>(static_cast<int>(Rand() % 9) - 4);
    mArrivalEndKey->mValues[PARAM_Y] += mDriftY;
    for (int i = 0; i < 2; ++i)
        SetPointTargets(1, mStatsSpinKey[i], true);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    SetParam(PARAM_ALPHA, 0);
    PlaySequence(mArrivalSequence);
}

void PipeObj::SetArrivalWait() { mArrivalWaitKey->SetLength(300 + static_cast<int>(Rand() % 33)); }

void PipeObj::PlaySettle()
{
    // From wherever the piece is now (its morph point, or the statistics
    // picture when the next level is laid out in place) back to its place.
    int aIndex = HasPipe() ? 0 : 1;
    KeyFrame* aFly = mSettleKey[aIndex];
    for (int p : {PARAM_X, PARAM_Y, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ROTATION})
        aFly->mValues[p] = mParams[p] - mBaseParams[p];
    PlaySequence(mSettleSequence[aIndex]);
}

void PipeObj::StartStatsMorph()
{
    for (PipeObj*& aRoute : mRoute)
        aRoute = nullptr;
    SetLook();
    int aIndex = HasPipe() ? 0 : 1;
    PlaySequence(mStatsSequence[aIndex]);
    if (HasPipe())
        BuildLinks();
    Activate(this, false);
}

void PipeObj::StartFallAway()
{
    float aSpeed = static_cast<float>(Rand() % 381 + 120) / 100.0f + 3.0f;
    float aAngle = Radians(static_cast<float>(Rand() % 361));
    KeyFrame* aThrow = mSequences[mFallSequence]->mFirst;
    aThrow->SetVelocity(PARAM_X, aSpeed, std::cos(aAngle));
    aThrow->SetVelocity(PARAM_Y, aSpeed, std::sin(aAngle));
    aThrow->mActionValue = static_cast<float>(1040 + static_cast<int>(Rand() % 17));
    KeyFrame* aTurn = aThrow->mNext;
    aTurn->mNext->mValues[PARAM_ROTATION] = Radians(static_cast<float>(static_cast<int>(Rand() % 2361) - 1180));
    PlaySequence(mFallSequence);
}

void PipeObj::Resettle() { PlaySettle(); }

void PipeObj::SetWobble(float theDX, float theDY)
{
    mWobbleX = theDX;
    mWobbleY = theDY;
}

void PipeObj::StartWobble()
{
    // A piece still arriving or flashing does not wobble.
    if (mParams[PARAM_SCALE_X] != 1.0f)
        return;
    mWobbleOutKey->mValues[PARAM_X] = mWobbleX;
    mWobbleOutKey->mValues[PARAM_Y] = mWobbleY;
    mWobbleOutKey->mValues[PARAM_ROTATION] = Radians(static_cast<float>(static_cast<int>(Rand() % 5) - 2));
    PlaySequence(mWobbleSequence);
}

void PipeObj::StartWallFlash(int theDelay, bool theEnd)
{
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    mFlashKey->SetLength(15);
    KeyScript::Recolour(mFlashKey, 1, 1, 1);
    mFlashRestKey->SetLength(100);
    if (theEnd)
    {
        KeyScript::Rescale(mFlashKey, 1);
        mFlashKey->mValues[PARAM_ALPHA] = 1;
        mFlashKey->mValues[PARAM_ROTATION] = 0;
        theDelay = 0;
    }
    else
    {
        KeyScript::Rescale(mFlashKey, 3.6f);
        mFlashKey->mValues[PARAM_ALPHA] = 0;
        mFlashKey->mValues[PARAM_ROTATION] = Radians(static_cast<float>(static_cast<int>(Rand() % 91) - 45));
    }
    mSequences[mFlashSequence]->SetStartDelay(false, theDelay);
    PlaySequence(mFlashSequence);
}

PipeObj* CreatePipe(int theCol, int theRow)
{
    PipeObj* aPipe = new PipeObj(theCol, theRow);
    aPipe->mStrip = gPipeStrip;
    aPipe->SetParam(PARAM_X, kCellSize * static_cast<float>(theCol));
    aPipe->SetParam(PARAM_Y, kCellSize * static_cast<float>(theRow));
    aPipe->SetParam(PARAM_DEPTH, static_cast<float>(theCol * theRow) / 2000.0f);
    // Colour, scale and angle rest at 0 so key values are the piece's own.
    aPipe->SetParam(PARAM_RED, 0);
    aPipe->SetParam(PARAM_GREEN, 0);
    aPipe->SetParam(PARAM_BLUE, 0);
    aPipe->SetParam(PARAM_ALPHA, 1);
    aPipe->Deactivate(aPipe);
    return aPipe;
}
