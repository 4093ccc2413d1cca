#include "game/level/FillObj.h"

#include "game/bugs/BonusCoin.h"
#include "game/level/FillWave.h"
#include "game/level/GridCell.h"
#include "game/level/KeyScript.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

#include <cmath>
#include <cstring>

Anim* gNetFlyStrip = nullptr;

namespace
{
constexpr float kPi = 3.1415927f;
constexpr int kSoundFillFly = 16;
constexpr int kCoinCollected = 99;

enum
{
    EVENT_FILLED = 1,
    EVENT_SETTLED = 2,
    EVENT_APPEARED = 3,
    EVENT_CORNERS = 4,
    EVENT_MARKER = 6,
    EVENT_MARKER_FLY = 7,
    EVENT_FADED = 8,
    EVENT_FLY_IN = 98,
};

uint32_t Rand() { return GameRandom(); }
float Radians(float theDegrees) { return theDegrees * kPi / 180.0f; }
float RandomDegrees(int theSpread, int theOffset)
{
    return Radians(static_cast<float>(static_cast<int>(Rand() % static_cast<uint32_t>(theSpread)) - theOffset));
}

// The square's own sequences and the marker's start later on even rows.
int RowDelay(int theRow) { return theRow % 2 == 0 ? 5 : 0; }

float gNextFillDepth = 1.0f;

// A picture key that holds the square's piece in place, upright and opaque.
KeyFrame* HeldPictureKey(int theLength, int theEvent)
{
    KeyFrame* aKey = KeyScript::Frame(theLength, theEvent);
    KeyScript::Set(aKey, PARAM_X, 0);
    KeyScript::Set(aKey, PARAM_Y, 0);
    KeyScript::Scale(aKey, 0);
    KeyScript::Set(aKey, PARAM_ALPHA, 1);
    KeyScript::Set(aKey, PARAM_ROTATION, 0);
    return aKey;
}

// The keys no square draws random values for or changes in play, made once
// and shared by all 1,280 squares (each holds only stateless modifiers and
// points only at other shared keys). The set keeps its own reference, so
// the keys outlive every square.
struct SharedFillKeys
{
    KeyFrame* mMarkerEnd[2];  // preview, assemble
    KeyFrame* mAppear[4];     // the appear timer and the marker's beat
    KeyFrame* mShown;         // the highlight's held net
    KeyFrame* mDimBeat;       // the unhighlight's beat
    KeyFrame* mPictureHeld[5]; // corners, filled, settled, end, rest
};

const SharedFillKeys& SharedKeys()
{
    static const SharedFillKeys sKeys = [] {
        SharedFillKeys aKeys{};
        for (int i = 0; i < 2; ++i)
        {
            KeyFrame* aEnd = KeyScript::Frame(1)->AddRef();
            KeyScript::Set(aEnd, PARAM_ALPHA, 0);
            if (i == 1)
            {
                KeyScript::Set(aEnd, PARAM_SPEED, 0.02f);
                KeyScript::Set(aEnd, PARAM_HEADING, 0);
            }
            aKeys.mMarkerEnd[i] = aEnd;
        }
        const int kAppear[4][2] = {{1, 0}, {20, 0}, {10, EVENT_APPEARED}, {10, EVENT_MARKER}};
        for (int i = 0; i < 4; ++i)
            aKeys.mAppear[i] = KeyScript::Frame(kAppear[i][0], kAppear[i][1])->AddRef();
        aKeys.mShown = KeyScript::Frame(10, EVENT_MARKER)->AddRef();
        KeyScript::Scale(aKeys.mShown, 1);
        KeyScript::Set(aKeys.mShown, PARAM_ALPHA, 1);
        aKeys.mDimBeat = KeyScript::Frame(10, EVENT_MARKER)->AddRef();
        KeyScript::Set(aKeys.mDimBeat, PARAM_ALPHA, 0);
        const int kHeld[5][2] = {{1, EVENT_CORNERS}, {6, EVENT_FILLED}, {50, EVENT_SETTLED}, {1, 5}, {1, 0}};
        for (int i = 0; i < 5; ++i)
            aKeys.mPictureHeld[i] = HeldPictureKey(kHeld[i][0], kHeld[i][1])->AddRef();
        return aKeys;
    }();
    return sKeys;
}
// The models of the keys each square keeps its own of (for its own
// lengths, event ids, angles and the values taken from the square): a
// square's key is a copy of its model that plays the model's modifier
// lists, so the 1,280 squares hold one set of them.
struct FillKeyModels
{
    KeyFrame* mMarkerStart;
    KeyFrame* mMarkerFly[2]; // preview, assemble
    KeyFrame* mFade;
    KeyFrame* mFadeGone;
    KeyFrame* mWait;
    KeyFrame* mGrow;
    KeyFrame* mDim;
    KeyFrame* mPictureFly[2]; // even, odd columns
    KeyFrame* mLanding;
    KeyFrame* mPictureFade;
    KeyFrame* mPictureGone;
};

const FillKeyModels& KeyModels()
{
    static const FillKeyModels sModels = [] {
        FillKeyModels aModels{};
        KeyFrame* aStart = KeyScript::Frame(1)->AddRef();
        KeyScript::Set(aStart, PARAM_X, 0);
        KeyScript::Set(aStart, PARAM_Y, 0);
        KeyScript::Scale(aStart, 0);
        KeyScript::Set(aStart, PARAM_ALPHA, 0);
        aModels.mMarkerStart = aStart;
        for (int i = 0; i < 2; ++i)
        {
            KeyFrame* aFly = KeyScript::Frame(i == 0 ? 65 : 75, i == 0 ? EVENT_MARKER_FLY : 0)->AddRef();
            aFly->AddParamKey(false, PARAM_X, 0, 4, 0, 0, 0, nullptr);
            aFly->AddParamKey(false, PARAM_Y, 0, 3, 0, 0, 0, nullptr);
            KeyScript::Set(aFly, PARAM_ALPHA, 0.55f);
            // The wobble rides on the flight's scale, set every frame.
            for (int aParam : {PARAM_SCALE_X, PARAM_SCALE_Y})
            {
                KeyScript::Set(aFly, aParam, 0.45f);
                KeyScript::Mod(aFly, aParam, 0.45f, MOD_WOBBLE, 3, 0.2f, 0);
            }
            aModels.mMarkerFly[i] = aFly;
        }

        KeyFrame* aFade = KeyScript::Frame(25)->AddRef();
        for (int aParam : {PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_ALPHA})
            aFade->AddParamKey(true, aParam, 0, MOD_INTERPOLATE, 0, 0, 0, nullptr);
        KeyScript::Lerp(aFade, PARAM_ROTATION, 0);
        aModels.mFade = aFade;
        KeyFrame* aGone = KeyScript::Frame(1, EVENT_FADED)->AddRef();
        KeyScript::Scale(aGone, 0); // base scale 0: shrunk to nothing
        KeyScript::Set(aGone, PARAM_ALPHA, 0);
        KeyScript::Set(aGone, PARAM_ROTATION, 0);
        aModels.mFadeGone = aGone;

        aModels.mWait = KeyScript::Frame(15)->AddRef();
        // Offsets to the net's base scale and alpha of 0: from nothing to
        // full size, from its alpha to opaque.
        KeyFrame* aGrow = KeyScript::Frame(15)->AddRef();
        KeyScript::Scale(aGrow, 0, MOD_INTERPOLATE);
        aGrow->AddParamKey(true, PARAM_ALPHA, 0, MOD_INTERPOLATE, 0, 0, 0, nullptr);
        aModels.mGrow = aGrow;
        KeyFrame* aDim = KeyScript::Frame(10)->AddRef();
        aDim->AddParamKey(true, PARAM_ALPHA, 0, MOD_INTERPOLATE, 0, 0, 0, nullptr);
        aModels.mDim = aDim;

        for (int aOdd = 0; aOdd < 2; ++aOdd)
        {
            KeyFrame* aFly = KeyScript::Frame(15, EVENT_FLY_IN)->AddRef();
            aFly->SetAction(KEY_ACTION_SOUND, kSoundFillFly, 4);
            float aFrom = aOdd ? 32.0f : -32.0f;
            KeyScript::Lerp(aFly, PARAM_X, aFrom);
            KeyScript::Lerp(aFly, PARAM_Y, aFrom);
            KeyScript::Scale(aFly, 1.5f, MOD_INTERPOLATE); // base scale 1: 2.5 times
            KeyScript::Lerp(aFly, PARAM_ALPHA, 0);
            KeyScript::Lerp(aFly, PARAM_ROTATION, 0);
            aModels.mPictureFly[aOdd] = aFly;
        }
        aModels.mLanding = HeldPictureKey(1, 0)->AddRef();
        KeyFrame* aPictureFade = KeyScript::Frame(25)->AddRef();
        KeyScript::Scale(aPictureFade, 0, MOD_INTERPOLATE);
        KeyScript::Lerp(aPictureFade, PARAM_ALPHA, 1);
        KeyScript::Lerp(aPictureFade, PARAM_ROTATION, 0);
        aModels.mPictureFade = aPictureFade;
        KeyFrame* aPictureGone = KeyScript::Frame(1, EVENT_FADED)->AddRef();
        KeyScript::Scale(aPictureGone, -1);
        KeyScript::Set(aPictureGone, PARAM_ALPHA, 0);
        KeyScript::Set(aPictureGone, PARAM_ROTATION, 0);
        aModels.mPictureGone = aPictureGone;
        return aModels;
    }();
    return sModels;
}

KeyFrame* Own(KeyFrame* theModel) { return theModel->CopySharingModifiers(); }
} // namespace

FillObj::FillObj(int theCol, int theRow) : mColumn(theCol), mRow(theRow)
{
    std::strncpy(mName, "FillCell", sizeof(mName) - 1);
    mKind = 12;
    mLayer = 2;
    // The net is unseen (scale 0, alpha 0) until a highlight grows it; its
    // children keep their own colour and size, so the marker and the
    // picture are seen whatever the net does.
    mNoColourInherit = true;
    mStrip = gNetFlyStrip;
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_FRAME, 0);
    BuildMarker();
    BuildSequences();
    mPicture = new ObjBase();
    mPicture->SetParent(this, nullptr);
    mPicture->mLayer = 2;
    mPicture->SetParam(PARAM_DEPTH, 1);
    mPicture->SetParam(PARAM_ALPHA, 0);
    mPicture->SetEventTarget(this);
    BuildPictureSequences();
}

FillObj::~FillObj() = default;

void FillObj::LoadImages() { gNetFlyStrip = LoadAnim("images/netfly", 2, false, 33, 33, 2, false); }

void FillObj::BuildMarker()
{
    mMarker = new ObjBase();
    mMarker->SetParent(this, nullptr);
    mMarker->mStrip = gNetFlyStrip;
    mMarker->mLayer = 2;
    mMarker->SetParam(PARAM_FRAME, 1);
    mMarker->SetParam(PARAM_DEPTH, 2);
    mMarker->SetParam(PARAM_ALPHA, 0);
    mMarker->SetEventTarget(this);
    for (int i = 0; i < 2; ++i)
    {
        KeyFrame* aStart = Own(KeyModels().mMarkerStart);
        KeyFrame* aFly = Own(KeyModels().mMarkerFly[i]);
        KeyFrame* aEnd = SharedKeys().mMarkerEnd[i];
        mMarkerKeys[i] = aFly;
        mMarker->AddSequence(KeyScript::Chain({aStart, aFly, aEnd}, nullptr), nullptr);
    }
    mMarker->Deactivate(mMarker);
}

void FillObj::BuildSequences()
{
    int aDelay = RowDelay(mRow);
    const SharedFillKeys& aShared = SharedKeys();
    // The appear timer, then the marker's beat.
    KeyFrame* const* aTimer = aShared.mAppear;
    KeySequence* aAppear = KeyScript::Chain({aTimer[0], aTimer[1], aTimer[2], aTimer[3]}, aTimer[3]);
    aAppear->SetStartDelay(false, aDelay);
    AddSequence(aAppear, nullptr);

    const FillKeyModels& aModels = KeyModels();
    mFadeKey = Own(aModels.mFade);
    AddSequence(KeyScript::Chain({mFadeKey, Own(aModels.mFadeGone)}, nullptr), nullptr);

    KeyFrame* aWait = Own(aModels.mWait);
    KeyFrame* aGrow = Own(aModels.mGrow);
    KeyFrame* aShown = aShared.mShown;
    KeySequence* aHighlight = KeyScript::Chain({aWait, aGrow, aShown}, aShown);
    aHighlight->SetStartDelay(false, aDelay);
    AddSequence(aHighlight, nullptr);

    KeyFrame* aDim = Own(aModels.mDim);
    KeyFrame* aDimBeat = aShared.mDimBeat;
    KeySequence* aUnhighlight = KeyScript::Chain({aDim, aDimBeat}, aDimBeat);
    aUnhighlight->SetStartDelay(false, aDelay);
    AddSequence(aUnhighlight, nullptr);
}

void FillObj::BuildPictureSequences()
{
    // Fly in, land, wobble the corners, fill, settle.
    const FillKeyModels& aModels = KeyModels();
    mPictureFlyKey = Own(aModels.mPictureFly[mColumn % 2 == 0 ? 0 : 1]);
    mPictureFlyKey->mValues[PARAM_ROTATION] = RandomDegrees(91, -90);
    // The landing key is the square's own: it carries the square's pass id.
    mLandingKey = Own(aModels.mLanding);
    KeyFrame* const* aHeld = SharedKeys().mPictureHeld;
    mPicture->AddSequence(
        KeyScript::Chain({mPictureFlyKey, mLandingKey, aHeld[0], aHeld[1], aHeld[2], aHeld[3], aHeld[4]}, aHeld[4]),
        nullptr);

    mPictureFadeKey = Own(aModels.mPictureFade);
    mPicture->AddSequence(KeyScript::Chain({mPictureFadeKey, Own(aModels.mPictureGone)}, nullptr), nullptr);
}

bool FillObj::IsPlaying(int theSequence) const
{
    return theSequence < mSequenceCount && mCurrentSequence == mSequences[theSequence];
}

void FillObj::SendMarkerOff(int theBaseLength, int theSpread, int theDelayStep)
{
    mMarkerKeys[0]->SetLength(theBaseLength + static_cast<int>(Rand() % static_cast<uint32_t>(theSpread)));
    mMarker->PlaySequence(SEQ_MARKER_PREVIEW);
    mMarker->Activate(mMarker, false);
    int aDelay = theDelayStep * static_cast<int>(Rand() % static_cast<uint32_t>(theSpread));
    mMarker->mSequences[SEQ_MARKER_PREVIEW]->SetStartDelay(true, aDelay);
    float aScale = static_cast<float>(25 + Rand() % 26) / 100.0f;
    mMarker->SetParam(PARAM_SCALE_X, aScale);
    mMarker->SetParam(PARAM_SCALE_Y, aScale);
    mMarker->SetParam(PARAM_HEADING, RandomDegrees(361, 180));
    mMarker->SetParam(PARAM_SPEED, static_cast<float>(8 + Rand() % 33) / 100.0f);
}

void FillObj::ShowMarker(int theA, int theB)
{
    if (!mMarkerShown && !IsPlaying(SEQ_HIGHLIGHT))
    {
        float dx = static_cast<float>(mColumn - theA), dy = static_cast<float>(mRow - theB);
        PlaySequence(SEQ_HIGHLIGHT);
        mSequences[SEQ_HIGHLIGHT]->SetStartDelay(
            true, static_cast<int>(kFillFramesPerUnit * std::sqrt(dx * dx + dy * dy)) + 1 + RowDelay(mRow));
    }
    if (!mMarker->IsActive())
        SendMarkerOff(30, 26, 3);
    mMarker->SetParam(PARAM_RED, 1);
    mMarker->SetParam(PARAM_GREEN, 1);
    mMarker->SetParam(PARAM_BLUE, 1);
    mMarkerShown = true;
}

void FillObj::HideMarker()
{
    if (!mMarkerShown)
        return;
    PlaySequence(SEQ_UNHIGHLIGHT);
    mSequences[SEQ_UNHIGHLIGHT]->SetStartDelay(true, 0);
    mMarkerShown = false;
}

void FillObj::QueueFill(int theA, int theB)
{
    if (mQueued || !IsActive())
        return;
    mLandingKey->mEventId = gFillWave.mPassId;
    mPassId = gFillWave.mPassId;
    int aDelay = FillDelay(theA, theB, mColumn, mRow);
    mPicture->mSequences[SEQ_PICTURE_FILL]->SetStartDelay(false, aDelay);
    mPicture->PlaySequence(SEQ_PICTURE_FILL);
    mPicture->SetParam(PARAM_ALPHA, 0);
    mPicture->Activate(mPicture, false);
    mQueued = true;
    // Ties keep the square queued first.
    if (aDelay > gFillWave.mLongestDelay || gFillWave.mLastCell == nullptr)
    {
        gFillWave.mLongestDelay = aDelay;
        gFillWave.mLastCell = this;
    }
}

void FillObj::OnSequenceEvent(ObjBase* theObj)
{
    if (theObj == nullptr || theObj->mCurrentKeyFrame == nullptr)
        return;
    switch (theObj->mCurrentKeyFrame->mEventId)
    {
    case EVENT_CORNERS:
        FindCornerPipes();
        if (mLastCell)
        {
            gFillWave.mLastLandedPassId = mPassId;
            OnLastFillLanded();
        }
        break;
    case EVENT_FILLED:
        if (!mQueued)
            break;
        if (!mKilling)
        {
            if (gCurrentLevel != nullptr)
                gCurrentLevel->CountFilledSquare();
            SetHidden(true);
            mKilling = true;
            if (mCoin != nullptr && mCoin->mObjectId == 0)
            {
                if (mCoin->mEffectSet != nullptr)
                    mCoin->mEffectSet->FirePreset(1, 0, 0, nullptr);
                mCoin->mObjectId = kCoinCollected;
                mCoin->Collect();
            }
        }
        if (mLastCell && gFillWave.mPending > 0)
            --gFillWave.mPending;
        break;
    case EVENT_SETTLED:
        mKilling = false;
        break;
    case EVENT_APPEARED:
        ++gFillWave.mAppeared;
        break;
    case EVENT_MARKER:
        if (mQueued || !mMarkerShown)
            break;
        if (!mMarker->IsActive())
        {
            SendMarkerOff(40, 21, 4);
            mMarker->SetParam(PARAM_RED, 1);
            mMarker->SetParam(PARAM_GREEN, 1);
            mMarker->SetParam(PARAM_BLUE, 1);
        }
        else
        {
            mMarker->SetParam(PARAM_RED, 1);
            mMarker->SetParam(PARAM_GREEN, 1);
            mMarker->SetParam(PARAM_BLUE, 1);
            mMarker->SetParam(PARAM_SPEED, static_cast<float>(8 + Rand() % 33) / 100.0f);
        }
        break;
    case EVENT_MARKER_FLY:
        if (!mMarkerShown && mMarker->IsActive())
        {
            // The fly hurries away.
            float aLength = mMarkerKeys[0]->GetLength();
            float aTime = mMarker->mTimer;
            if (aLength - aTime > 7)
            {
                mMarker->mTimer = aTime / 2.7f + 3;
                mMarkerKeys[0]->SetLength(static_cast<int>(aLength / 2.7f + 3));
                mMarker->SetParam(PARAM_SPEED, mMarker->mParams[PARAM_SPEED] * 4);
                mMarker->SetParam(PARAM_RED, 0.8f);
                mMarker->SetParam(PARAM_GREEN, 0.7f);
                mMarker->SetParam(PARAM_BLUE, 0.5f);
            }
        }
        break;
    default:
        break;
    }
}

bool FillObj::AtRest() const
{
    if (mKilling || mHasCornerPipes)
        return false;
    // The net's beat reports the marker event, which a queued square ignores.
    if (mQueued)
        return !mMarker->IsActive() && mPicture->IsActive() && CellRest::HoldsStill(this, EVENT_MARKER) &&
               CellRest::HoldsStill(mPicture);
    // So does a square whose marker is not shown, and showing it plays the
    // highlight from its start: where the beat was does not matter. Nothing
    // below it may run. Its own fields come first: the walk meets some 800
    // such squares every update.
    return !mMarkerShown && mFirstChild[LIST_ACTIVE] == nullptr && CellRest::HoldsStill(this, EVENT_MARKER);
}

bool FillObj::Update()
{
    // At rest neither the square nor its piece is stepped (false: the walk
    // leaves its children too).
    bool aAtRest = AtRest();
    if (mRest.Skip(this, aAtRest))
        return false;
    bool aUpdated = ObjBase::Update();
    if (aUpdated && mHasCornerPipes && mPassId <= gFillWave.mLastLandedPassId)
    {
        WobbleCornerPipes();
        mPassId = 0;
        mHasCornerPipes = 0;
    }
    mRest.Stepped(this, aAtRest && aUpdated);
    return aUpdated;
}

void FillObj::AddCornerPipe(PipeObj* thePipe, float theDX, float theDY)
{
    if (mCornerPipeCount >= 3)
        return;
    mCornerPipes[mCornerPipeCount++] = thePipe;
    mHasCornerPipes = 1;
    thePipe->SetWobble(theDX, theDY);
}

void FillObj::FindCornerPipes()
{
    mHasCornerPipes = 0;
    PipeObj* aOwn = CellAt(mColumn, mRow).pipe;
    if (aOwn != nullptr && aOwn->IsActive())
    {
        if (aOwn->mShape == PIPE_CORNER)
            AddCornerPipe(aOwn, -8, -8);
        else if (aOwn->mShape == PIPE_HORIZONTAL)
            AddCornerPipe(aOwn, 0, -8);
        else if (aOwn->mShape == PIPE_VERTICAL)
            AddCornerPipe(aOwn, -8, 0);
    }
    auto aNeighbour = [this](int theCol, int theRow, float theDX, float theDY) {
        PipeObj* aPipe = CellAt(theCol, theRow).pipe;
        if (aPipe != nullptr && aPipe->IsActive())
            AddCornerPipe(aPipe, theDX, theDY);
    };
    if (mColumn <= kGridColumns - 2)
        aNeighbour(mColumn + 1, mRow, 8, 0);
    if (mRow <= kGridRows - 2)
        aNeighbour(mColumn, mRow + 1, 0, 8);
    if (mColumn <= kGridColumns - 2 && mRow <= kGridRows - 2)
        aNeighbour(mColumn + 1, mRow + 1, 8, 8);
    if (mHasCornerPipes)
        WobbleCornerPipes();
}

void FillObj::WobbleCornerPipes()
{
    for (int i = 0; i < mCornerPipeCount; ++i)
        mCornerPipes[i]->StartWobble();
}

void FillObj::ActivateIfInField()
{
    if (IsSquareInField(mColumn, mRow))
        Activate(this, false);
    else
        Deactivate(this);
}

void FillObj::SetInField(int theFlag)
{
    mInField = theFlag;
    SetHidden(true);
    mMarker->SetParam(PARAM_RED, 1);
    mMarker->SetParam(PARAM_GREEN, 1);
    mMarker->SetParam(PARAM_BLUE, 1);
    mMarker->SetParam(PARAM_ALPHA, 0);
    mMarkerKeys[1]->SetLength(50 + static_cast<int>(Rand() % 41));
    float aScale = static_cast<float>(25 + Rand() % 26) / 100.0f;
    mMarker->SetParam(PARAM_SCALE_X, aScale);
    mMarker->SetParam(PARAM_SCALE_Y, aScale);
    mMarker->SetParam(PARAM_HEADING, RandomDegrees(361, 180));
    mMarker->SetParam(PARAM_SPEED, static_cast<float>(8 + Rand() % 33) / 100.0f);
    mMarker->PlaySequence(SEQ_MARKER_ASSEMBLE);
}

void FillObj::ApplyInField()
{
    Restart();
    if (mInField)
    {
        Activate(this, false);
        mMarker->Deactivate(mMarker);
        ++gFillWave.mShownAtStart;
    }
    else
        Deactivate(this);
    mInField = 0;
}

void FillObj::Restart()
{
    Deactivate(this);
    mPicture->Deactivate(mPicture);
    PlaySequence(SEQ_APPEAR);
    mPicture->PlaySequence(SEQ_PICTURE_FILL);
    SetParam(PARAM_ALPHA, 0);
    mPicture->SetParam(PARAM_ALPHA, 0);
    mQueued = false;
    mKilling = false;
    mCornerPipeCount = 0;
    mLastCell = false;
    mMarkerShown = false;
}

void FillObj::FadeOut()
{
    if (!IsActive())
        return;
    KeyFrame* aGone = mFadeKey->mNext;
    aGone->mValues[PARAM_ROTATION] = RandomDegrees(91, 45);
    PlaySequence(SEQ_FADE);
    mPictureFadeKey->mNext->mValues[PARAM_ROTATION] = aGone->mValues[PARAM_ROTATION];
    mPictureFadeKey->mValues[PARAM_ALPHA] = mPicture->mParams[PARAM_ALPHA];
    mPicture->PlaySequence(SEQ_PICTURE_FADE);
}

void FillObj::SetCoin(BonusCoin* theCoin)
{
    mCoin = theCoin;
    if (theCoin != nullptr)
        theCoin->mFillCell = this;
}

void FillObj::SetPictureFrame()
{
    if (gFillStrip == nullptr)
        return;
    mPicture->mStrip = gFillStrip;
    int n = gFillStrip->mColumns;
    if (n > 0)
        mPicture->SetParam(PARAM_FRAME, static_cast<float>((mRow % n) * n + mColumn % n));
}

FillObj* CreateFillCell(int theCol, int theRow)
{
    FillObj* aCell = new FillObj(theCol, theRow);
    if (theCol == 0 && theRow == 0)
        gNextFillDepth = 1.0f; // the grid's first square
    aCell->SetParam(PARAM_X, kCellSize * static_cast<float>(theCol));
    aCell->SetParam(PARAM_Y, kCellSize * static_cast<float>(theRow));
    aCell->SetParam(PARAM_DEPTH, gNextFillDepth);
    gNextFillDepth += 0.0005f;
    aCell->Deactivate(aCell);
    return aCell;
}
