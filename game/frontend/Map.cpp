#include "game/frontend/Map.h"

#include <cmath>
#include <cstdio>

#include "game/frontend/HitDepthStack.h"
#include "game/frontend/MenuKeys.h"
#include "game/shell/Anim.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

namespace
{
// Icon places from the map picture's top-left corner, sections 1 to 14.
const float kIconPlaces[kMapSections][2] = {
    {985, 902}, {1167, 769}, {977, 582}, {1247, 512}, {1381, 656}, {1515, 427}, {1177, 330},
    {931, 370}, {673, 328},  {467, 282}, {517, 504},  {773, 525},  {683, 704},  {435, 696},
};
const float kFirstPathOffset = 23;

enum
{
    EVENT_OPENING = 1,
    EVENT_STAMPED = 2,
    EVENT_FOLDED = 4
};

Anim* MapStrip(const char* name, int cell = 0, int count = 1)
{
    return LoadAnim(name, 2, false, cell, cell, count, false);
}

ObjBase* MakeChild(ObjBase* parent, Anim* strip, float depth, float alpha, float scale)
{
    ObjBase* obj = new ObjBase();
    obj->SetParent(parent, nullptr);
    obj->mStrip = strip;
    obj->SetParam(PARAM_DEPTH, depth);
    obj->SetParam(PARAM_ALPHA, alpha);
    obj->SetParam(PARAM_SCALE_X, scale);
    obj->SetParam(PARAM_SCALE_Y, scale);
    return obj;
}
} // namespace

void Map::LoadImages()
{
    MapStrip("images/map/map_play");
    MapStrip("images/map/map");
    MapStrip("images/map/map_X");
    MapStrip("images/map/map_dot", 35, 3);
    for (int section = 1; section <= kMapSections; ++section)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "images/map/map_icon%02d", section);
        MapStrip(name);
    }
}

Map::Map()
    : mPlayButton(nullptr), mFinished(false), mStampedSection(0), mFrom(-1), mTo(-1), mHeadAngle(0),
      mHeadStepX(0), mHeadStepY(0), mHeadStepsLeft(0), mHeadX(0), mHeadY(0), mHeadEndX(0), mHeadEndY(0),
      mLaidDotCounter(0), mHeadCounter(0), mDotsUsed(0), mHeadDelay(kMapHeadDelay), mClicked(false), mIcons{},
      mMarks{}, mDots{}
{
    mStrip = MapStrip("images/map/map");
    EnableMouse(32, 32);
    SetListener(this);
    SetParam(PARAM_DEPTH, kMapHitDepth);
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    HitDepthStack::Raise(this, kMapHitDepth);

    KeyFrame* flat = KeyValue(KeyValue(KeyValue(MakeKey(2), PARAM_SCALE_X, 0, MOD_SET), PARAM_SCALE_Y, 0.9f, MOD_SET),
                              PARAM_ALPHA, 0);
    KeyFrame* grow = KeyValue(KeyValue(KeyValue(MakeKey(30, EVENT_OPENING), PARAM_SCALE_X, 0), PARAM_SCALE_Y, 0.9f),
                              PARAM_ALPHA, 0.4f);
    KeyFrame* open = KeyValue(KeyScale(MakeKey(1), 1, MOD_SET), PARAM_ALPHA, 1, MOD_SET);
    AddSequence(MakeSequence({flat, grow, open}, true), nullptr);
    KeyFrame* fold = KeyValue(KeyScale(MakeKey(20), 1), PARAM_ALPHA, 1);
    KeyFrame* folded = KeyValue(KeyValue(KeyValue(MakeKey(40, EVENT_FOLDED), PARAM_SCALE_X, 0, MOD_SET), PARAM_SCALE_Y,
                                         0.9f, MOD_SET),
                                PARAM_ALPHA, 0, MOD_SET);
    AddSequence(MakeSequence({fold, folded}, false), nullptr);
    SetEventTarget(this);

    BuildIcons();
    BuildDots();
    BuildMarks();
    BuildPlayButton();
    Deactivate(this);
}

Map::~Map()
{
    HitDepthStack::Lower(this);
}

float Map::IconX(int section)
{
    return section >= 0 && section < kMapSections ? kIconPlaces[section][0] : 0;
}

float Map::IconY(int section)
{
    return section >= 0 && section < kMapSections ? kIconPlaces[section][1] : 0;
}

void Map::BuildIcons()
{
    for (int i = 0; i < kMapSections; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "images/map/map_icon%02d", i + 1);
        ObjBase* icon = MakeChild(this, MapStrip(name), 1.1f, 1, 1);
        icon->SetXFromLeft(kIconPlaces[i][0]);
        icon->SetYFromTop(kIconPlaces[i][1]);
        icon->Activate(icon, false);
        mIcons[i] = icon;
    }
}

void Map::BuildDots()
{
    Anim* strip = MapStrip("images/map/map_dot", 35, 3);
    for (ObjBase*& dot : mDots)
    {
        dot = MakeChild(this, strip, 2, 0, 0);
        KeyFrame* pop = KeyValue(KeyScale(MakeKey(5), 2), PARAM_ALPHA, -1);
        KeyFrame* rest = KeyValue(KeyScale(MakeKey(1), 1, MOD_SET), PARAM_ALPHA, 0, MOD_SET);
        dot->AddSequence(MakeSequence({pop, rest}, true), nullptr);
        KeyFrame* fade = KeyScale(MakeKey(40), 0.7f, MOD_SET);
        fade->AddParamKey(false, PARAM_SCALE_X, 0.7f, MOD_WOBBLE, 1.8f, 1, 0, nullptr);
        fade->AddParamKey(false, PARAM_SCALE_Y, 0.7f, MOD_WOBBLE, 1.8f, 1, 0, nullptr);
        KeyValue(fade, PARAM_ALPHA, 0);
        KeyFrame* back = KeyValue(KeyScale(MakeKey(30), 0.7f, MOD_SET), PARAM_ALPHA, -0.7f);
        dot->AddSequence(MakeLoop({fade, back}), nullptr);
        dot->Deactivate(dot);
    }
}

void Map::BuildMarks()
{
    Anim* strip = MapStrip("images/map/map_X");
    for (int i = 0; i < kMapSections; ++i)
    {
        ObjBase* mark = MakeChild(this, strip, 3, 0, 0);
        mark->SetEventTarget(this);
        KeyFrame* drop = KeyValue(KeyScale(MakeKey(10), 3), PARAM_ALPHA, 0);
        KeyFrame* hold = KeyValue(KeyScale(MakeKey(5), 0.9f, MOD_SET), PARAM_ALPHA, 0.4f, MOD_SET);
        KeyFrame* stamp = KeyValue(KeyScale(MakeKey(1, EVENT_STAMPED), 1.1f, MOD_SET), PARAM_ALPHA, 0.6f, MOD_SET);
        KeyFrame* rest = KeyValue(KeyScale(MakeKey(1), 1, MOD_SET), PARAM_ALPHA, 0.6f, MOD_SET);
        // The drop interpolates toward the hold's scale 0.9 and alpha 0.4.
        KeySequence* sequence = MakeSequence({drop, hold, stamp, rest}, true);
        // The later marks start from the event of the one before, inside
        // the same update pass; a short start delay keeps them 16 apart.
        sequence->SetStartDelay(false, i == 0 ? 40 : 2);
        mark->AddSequence(sequence, nullptr);
        mark->Deactivate(mark);
        mMarks[i] = mark;
    }
}

void Map::BuildPlayButton()
{
    mPlayButton = MakeChild(this, MapStrip("images/map/map_play"), 1, 1, 1);
    mPlayButton->SetParam(PARAM_Y, 516);
    mPlayButton->mObjectId = 1;
    mPlayButton->EnableMouse(32, 32);
    mPlayButton->SetListener(this);
    AddButtonSequences(mPlayButton, 0.1f, 1);
    mPlayButton->Activate(mPlayButton, false);
}

void Map::SetHeadPath(float x0, float y0, float x1, float y1)
{
    float dx = x1 - x0;
    float dy = y1 - y0;
    mHeadAngle = std::atan2(dy, dx);
    mHeadStepsLeft = std::fabs(dx) > std::fabs(dy) ? std::fabs(dx) : std::fabs(dy);
    mHeadStepX = mHeadStepsLeft > 0 ? dx / mHeadStepsLeft : 0;
    mHeadStepY = mHeadStepsLeft > 0 ? dy / mHeadStepsLeft : 0;
    mHeadX = x0;
    mHeadY = y0;
    mHeadEndX = x1;
    mHeadEndY = y1;
}

void Map::SetProgress(int from, int to)
{
    if (to >= kMapSections)
        to = kMapSections - 1;
    if (from >= to)
        from = to - 1;
    mDotsUsed = 0;
    mHeadDelay = kMapHeadDelay;
    mLaidDotCounter = mHeadCounter = 0;
    mStampedSection = 0;
    mFrom = from;
    mTo = to;
    if (to >= 0)
    {
        float x1 = mIcons[to]->mBaseParams[PARAM_X], y1 = mIcons[to]->mBaseParams[PARAM_Y];
        if (from < 0)
            SetHeadPath(x1 + kFirstPathOffset, y1 + kFirstPathOffset, x1, y1);
        else
            SetHeadPath(mIcons[from]->mBaseParams[PARAM_X], mIcons[from]->mBaseParams[PARAM_Y], x1, y1);
    }
    for (int i = 0; i < kMapSections; ++i)
        mIcons[i]->SetParam(PARAM_ALPHA, i < from ? 0.8f : i > to ? 0.4f : 1.0f);
    if (to > 0)
        StampMark(0);
    PlaySequence(0);
    Activate(this, false);
}

void Map::StampMark(int section)
{
    ObjBase* mark = mMarks[section];
    mark->SetParam(PARAM_X, mIcons[section]->mBaseParams[PARAM_X]);
    mark->SetParam(PARAM_Y, mIcons[section]->mBaseParams[PARAM_Y]);
    mark->PlaySequence(0);
    mark->Activate(mark, false);
}

void Map::LayCompletedPath(int a, int b)
{
    float x0 = mIcons[a]->mBaseParams[PARAM_X], y0 = mIcons[a]->mBaseParams[PARAM_Y];
    float dx = mIcons[b]->mBaseParams[PARAM_X] - x0, dy = mIcons[b]->mBaseParams[PARAM_Y] - y0;
    int steps = (int)(std::fabs(dx) > std::fabs(dy) ? std::fabs(dx) : std::fabs(dy));
    float angle = std::atan2(dy, dx);
    for (int s = 0; s < steps; ++s)
    {
        if (mLaidDotCounter++ % kMapDotSpacing == 0)
            PlaceDot(x0 + dx * s / steps, y0 + dy * s / steps, 1, 0, 0.3f, angle, 0);
    }
}

void Map::PlaceDot(float x, float y, float depth, float scale, float alpha, float rotation, int frame)
{
    if (mDotsUsed >= kMapDots)
        return;
    ObjBase* dot = mDots[mDotsUsed++];
    dot->SetParam(PARAM_X, x);
    dot->SetParam(PARAM_Y, y);
    dot->SetParam(PARAM_DEPTH, depth);
    dot->SetParam(PARAM_ALPHA, alpha);
    dot->SetParam(PARAM_SCALE_X, scale);
    dot->SetParam(PARAM_SCALE_Y, scale);
    dot->SetParam(PARAM_FRAME, (float)frame);
    dot->SetParam(PARAM_ROTATION, rotation);
    dot->PlaySequence(frame == 2 ? 1 : 0);
    dot->Activate(dot, false);
}

void Map::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case EVENT_OPENING:
        if (source == this)
        {
            RequestSound(91);
            gMouseButtonDown = false;
        }
        break;
    case EVENT_STAMPED:
        ++mStampedSection;
        if (mStampedSection <= mFrom)
        {
            StampMark(mStampedSection);
            LayCompletedPath(mStampedSection - 1, mStampedSection);
            RequestSound(92);
        }
        break;
    case EVENT_FOLDED:
        if (source == this)
            mFinished = true;
        break;
    default:
        break;
    }
}

bool Map::Update()
{
    if (!ObjBase::Update())
        return false;
    if (!mFinished && mTo >= 0 && mHeadStepsLeft > 0)
    {
        if (mHeadDelay > 0)
            --mHeadDelay;
        else
        {
            if (mHeadCounter % kMapDotSpacing == 0)
            {
                if (mHeadStepsLeft >= kMapDotSpacing)
                {
                    PlaceDot(mHeadX, mHeadY, 4, -0.02f, 0.5f, mHeadAngle, 1);
                    RequestSound(3);
                }
                else
                {
                    PlaceDot(mHeadX, mHeadY, 4, 0, 0.8f, 0, 2);
                    RequestSound(6);
                }
            }
            ++mHeadCounter;
            mHeadX += mHeadStepX;
            mHeadY += mHeadStepY;
            mHeadStepsLeft -= 1;
        }
    }
    UpdateButtonHover(mPlayButton, 3);
    return true;
}

bool Map::OnClick(ObjBase*)
{
    if (mClicked)
        return false;
    RequestSound(58);
    mClicked = true;
    PlaySequence(1);
    return true;
}
