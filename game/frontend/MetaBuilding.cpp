#include "game/frontend/MetaBuilding.h"

#include <cstdio>

#include "game/bugs/BugKeys.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/MenuObj.h"

namespace
{
struct KindSetup
{
    float mPixelX;
    float mPixelY;
    int mPrices[3];
    BuildingLevelPicture mPictures[3];
    BuildingFigure mFigures[3];
};

const BuildingFigure kNoFigure = {nullptr, 0, 0, 0, 0, 0, 0, nullptr};

BuildingLevelPicture Whole(const char* name)
{
    return {name, 0, 0, 1, 0};
}

BuildingFigure Monkey(const char* name, float x, float y, int pace)
{
    return {name, 63, 63, 3, pace, x, y, nullptr};
}

const KindSetup kKinds[BUILDING_COUNT] = {
    {780, 454, {220, 700, 0},
     {{"meta_leisure1", 247, 269, 2, 15}, {"meta_leisure2", 321, 455, 2, 14}, {nullptr, 0, 0, 1, 0}},
     {Monkey("metamonkey_leisure", -32, 0, 4), kNoFigure, kNoFigure}},
    {1274, 448, {350, 400, 900}, {Whole("meta_house1"), Whole("meta_house2"), Whole("meta_house3")},
     {Monkey("metamonkey_house", 0, -42, 2), kNoFigure, kNoFigure}},
    {420, 1160, {150, 600, 1000},
     {{"meta_military2", 317, 329, 3, 200}, Whole("meta_military1"), {"meta_military3", 321, 333, 3, 200}},
     {Monkey("metamonkey_military", -60, -56, 2), kNoFigure, kNoFigure}},
    {970, 612, {375, 450, 3800}, {Whole("meta_shotspeed1"), Whole("meta_shotspeed2"), Whole("meta_shotspeed3")},
     {kNoFigure, kNoFigure, kNoFigure}},
    {1232, 1170, {2500, 3500, 4000},
     {Whole("meta_spearcraft1"), Whole("meta_spearcraft2"), Whole("meta_spearcraft3")},
     {kNoFigure, kNoFigure, kNoFigure}},
    {1240, 900, {1200, 4000, 4500}, {Whole("meta_helper1"), Whole("meta_helper2"), Whole("meta_helper3")},
     {Monkey("metamonkey_petshop", 0, -20, 2), kNoFigure, kNoFigure}},
    {270, 925, {300, 600, 3500},
     {{"meta_flightschool1", 289, 349, 3, 4}, {"meta_flightschool2", 375, 351, 3, 3},
      {"meta_flightschool3", 429, 411, 3, 2}},
     {kNoFigure, kNoFigure, kNoFigure}},
    {400, 430, {420, 600, 1400},
     {Whole("meta_greenhouse1"), Whole("meta_greenhouse2"), {"meta_greenhouse3", 423, 263, 3, 20}},
     {Monkey("metamonkey_greenhouse", 0, -32, 2), kNoFigure, kNoFigure}},
    {755, 850, {800, 1500, 2000}, {Whole("meta_weather1"), Whole("meta_weather2"), Whole("meta_weather3")},
     {{"meta_weather_rain", 87, 77, 3, 3, 8, -254, nullptr},
      {"meta_weather_tornado", 107, 107, 3, 10, -100, -140, nullptr},
      {"meta_weather_earthquake", 97, 83, 3, 1, 110, -150, nullptr}}},
    {540, 670, {2500, 3000, 4000}, {Whole("meta_idol1"), Whole("meta_idol2"), Whole("meta_idol3")},
     {Monkey("metamonkey_idol", 16, -64, 2), kNoFigure, kNoFigure}},
};

const float kDustDepths[4] = {-2, -1, 1, 2};

void MetaPath(char* out, size_t size, const char* name)
{
    std::snprintf(out, size, "images/meta/%s", name);
}
} // namespace

ObjBase* MetaBuilding::sVillage = nullptr;

MetaBuilding::MetaBuilding(int kind, ObjBase* metaGame)
    : mKind(kind), mFrameCountdown(0), mAnimating(false), mPrices{}, mPicture(nullptr), mPlacement(1),
      mLevel(0), mVillageX(0), mVillageY(0), mRiseSequence(-1), mSinkSequence(-1), mRestSequence(-1),
      mRiseKeys{}, mSinkKeys{}, mRestKey(nullptr), mDust{}
{
    sVillage = metaGame;
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    EnableMouse(32, 32);
    for (int i = 0; i < 4; ++i)
    {
        mDust[i] = new EffectSet(this);
        mDust[i]->CreatePreset6(kDustDepths[i], 250);
    }
    SetupKind();
    BuildSequences();
    LoadLevelPicture();
}

MetaBuilding::~MetaBuilding()
{
    for (EffectSet*& dust : mDust)
    {
        delete dust;
        dust = nullptr;
    }
    DropStrip();
}

void MetaBuilding::SetupKind()
{
    const KindSetup& setup = kKinds[mKind];
    mVillageX = setup.mPixelX - 960;
    mVillageY = setup.mPixelY - 600;
    SetParam(PARAM_DEPTH, mVillageY / 1200 + 100);
    for (int i = 0; i < 3; ++i)
    {
        mPrices[i] = setup.mPrices[i];
        mPictures[i] = setup.mPictures[i];
        mFigures[i] = setup.mFigures[i];
        BuildingFigure& f = mFigures[i];
        if (f.mName == nullptr)
            continue;
        char path[96];
        MetaPath(path, sizeof(path), f.mName);
        ObjBase* figure = new ObjBase();
        figure->mStrip = LoadAnim(path, 2, false, f.mCellW, f.mCellH, f.mFrames, false);
        figure->SetParent(this, nullptr);
        figure->SetParam(PARAM_X, f.mX);
        figure->SetParam(PARAM_Y, f.mY);
        figure->SetParam(PARAM_DEPTH, 0.01f);
        KeyFrame* sway = NewKey(150);
        Keyed(sway, PARAM_FRAME, 0, MOD_PING_PONG, (float)f.mPace, (float)f.mFrames, 0);
        AddKeySequence(figure, {sway}, sway);
        if (i == 0)
            figure->Activate(figure, false);
        f.mFigure = figure;
    }
    mPrices[3] = 0;
}

void MetaBuilding::BuildSequences()
{
    auto jitter = [](KeyFrame* key) { Keyed(key, PARAM_OFFSET_X, 0, MOD_RANDOM, 2, -1, 1); };
    auto whole = [](KeyFrame* key) {
        Keyed(key, PARAM_SCALE_X, 1, MOD_SET);
        Keyed(key, PARAM_SCALE_Y, 1, MOD_SET);
        Keyed(key, PARAM_ALPHA, 1, MOD_SET);
    };
    for (int i = 0; i < 3; ++i)
        mRiseKeys[i] = NewKey(i == 0 ? 100 : i == 1 ? 1 : 10, i == 2 ? 2 : 0);
    for (KeyFrame* key : mRiseKeys)
    {
        whole(key);
        Keyed(key, PARAM_OFFSET_Y, 0, key == mRiseKeys[0] ? MOD_INTERPOLATE : MOD_SET);
        Keyed(key, PARAM_EXTRA_HEIGHT, 0, key == mRiseKeys[0] ? MOD_INTERPOLATE : MOD_SET);
    }
    jitter(mRiseKeys[0]);
    Keyed(mRiseKeys[2], PARAM_OFFSET_X, 0, MOD_SET);
    mRiseSequence = AddKeySequence(this, {mRiseKeys[0], mRiseKeys[1], mRiseKeys[2]}, mRiseKeys[2]);

    mSinkKeys[0] = NewKey(100);
    mSinkKeys[1] = NewKey(1);
    KeyFrame* gone = NewKey(10, 3);
    for (KeyFrame* key : {mSinkKeys[0], mSinkKeys[1], gone})
    {
        whole(key);
        Keyed(key, PARAM_OFFSET_Y, key == gone ? 1200 : 0, key == mSinkKeys[0] ? MOD_INTERPOLATE : MOD_SET);
        Keyed(key, PARAM_EXTRA_HEIGHT, key == gone ? -1200 : 0,
              key == mSinkKeys[0] ? MOD_INTERPOLATE : MOD_SET);
    }
    jitter(mSinkKeys[0]);
    mSinkSequence = AddKeySequence(this, {mSinkKeys[0], mSinkKeys[1], gone}, gone);

    mRestKey = NewKey(10);
    whole(mRestKey);
    Keyed(mRestKey, PARAM_OFFSET_X, 0, MOD_SET);
    Keyed(mRestKey, PARAM_OFFSET_Y, 0, MOD_SET);
    Keyed(mRestKey, PARAM_EXTRA_HEIGHT, 0, MOD_SET);
    mRestSequence = AddKeySequence(this, {mRestKey}, mRestKey);
}

void MetaBuilding::PatchHeights(float h)
{
    SetKeyValue(mRiseKeys[0], PARAM_OFFSET_Y, h / 2);
    SetKeyValue(mRiseKeys[0], PARAM_EXTRA_HEIGHT, -2 * h);
    SetKeyValue(mRiseKeys[1], PARAM_OFFSET_Y, -h / 2);
    SetKeyValue(mRiseKeys[2], PARAM_OFFSET_Y, -h / 2);
    SetKeyValue(mSinkKeys[0], PARAM_OFFSET_Y, -h / 2);
    SetKeyValue(mSinkKeys[1], PARAM_OFFSET_Y, h / 2);
    SetKeyValue(mSinkKeys[1], PARAM_EXTRA_HEIGHT, -2 * h);
    SetKeyValue(mRestKey, PARAM_OFFSET_Y, -h / 2);
}

void MetaBuilding::DropStrip()
{
    if (mStrip != nullptr)
    {
        Anim* strip = mStrip;
        mStrip = nullptr;
        strip->Delete();
    }
}

void MetaBuilding::LoadLevelPicture()
{
    DropStrip();
    mPicture = nullptr;
    if (mLevel < 1 || mLevel > 3)
        return;
    mPicture = &mPictures[mLevel - 1];
    if (mPicture->mName == nullptr)
        return;
    char path[96];
    MetaPath(path, sizeof(path), mPicture->mName);
    mStrip = LoadAnim(path, 2, false, mPicture->mCellW, mPicture->mCellH, mPicture->mFrames, false);
    UpdateSizeFromStrip();
    mFrameCountdown = mPicture->mDelay;
}

void MetaBuilding::SetLevel(int level, bool animate)
{
    if (level <= 0)
        return;
    SetParam(PARAM_X, mVillageX);
    SetParam(PARAM_Y, mVillageY);
    bool placed = mPlacement == 2;
    mLevel = level > 3 ? 3 : level;
    SetParent(sVillage, nullptr);
    Activate(this, false);
    if (animate && placed && mStrip != nullptr)
        StartSink();
    else if (animate)
        StartRise();
    else
    {
        LoadLevelPicture();
        PatchHeights(mStrip != nullptr ? mStrip->GetCellHeight() : 0);
        PlaySequence(mRestSequence);
    }
    for (int i = 0; i < 3; ++i)
    {
        ObjBase* figure = mFigures[i].mFigure;
        if (figure == nullptr)
            continue;
        if (i < mLevel)
            figure->Activate(figure, false);
        else
            figure->Deactivate(figure);
    }
    mPlacement = 2;
}

void MetaBuilding::StartRise()
{
    LoadLevelPicture();
    mAnimating = true;
    PatchHeights(mStrip != nullptr ? mStrip->GetCellHeight() : 0);
    PlaySequence(mRiseSequence);
}

void MetaBuilding::StartSink()
{
    if (mStrip == nullptr)
        return;
    mAnimating = true;
    PatchHeights(mStrip->GetCellHeight());
    PlaySequence(mSinkSequence);
}

int MetaBuilding::GetPrice(int level) const
{
    if (level < 0)
        level = mLevel;
    if (level > 3)
        level = 3;
    return mPrices[level];
}

bool MetaBuilding::IsAffordableOrMaxed() const
{
    if (!IsActive())
        return false;
    if (mLevel >= 3)
        return true;
    return gCurrentPlayer != nullptr && GetPrice(-1) <= gCurrentPlayer->mRavuvos;
}

void MetaBuilding::Restart()
{
    SetParam(PARAM_X, 0);
    SetParam(PARAM_Y, 0);
    mLevel = 0;
    mPlacement = 1;
    mAnimating = false;
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    Deactivate(this);
}

void MetaBuilding::OnSequenceEvent(ObjBase* source)
{
    KeyFrame* key = source->mCurrentKeyFrame;
    if (key == nullptr)
        return;
    if (key->mEventId == 2)
        mAnimating = false;
    else if (key->mEventId == 3)
        StartRise();
}

void MetaBuilding::ThrowDust()
{
    float w = mStrip->GetCellWidth() / 2;
    uint32_t r = GameRandom();
    mDust[1]->FirePreset6(RandomBetween(-w, w), (float)(r % 13) - 36);
    mDust[2]->FirePreset6(RandomBetween(-w, w), (float)(r % 11) - 20);
    w /= 2;
    mDust[0]->FirePreset6(RandomBetween(-w, w), (float)(r % 13) - 62);
    mDust[3]->FirePreset6(RandomBetween(-w, w), (float)(r % 14) - 9);
}

bool MetaBuilding::Update()
{
    if (!ObjBase::Update())
        return false;
    if (mStrip == nullptr || mPicture == nullptr)
        return true;
    if (mAnimating)
        ThrowDust();
    if (mFrameCountdown > 0)
        --mFrameCountdown;
    else
    {
        int frames = mPicture->mFrames > 0 ? mPicture->mFrames : 1;
        mParams[PARAM_FRAME] = (float)(((int)mParams[PARAM_FRAME] + 1) % frames);
        mFrameCountdown = mPicture->mDelay;
    }
    return true;
}
