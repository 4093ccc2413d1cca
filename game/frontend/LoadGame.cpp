#include "game/frontend/LoadGame.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

namespace
{
KeyFrame* FadeFrame(int length, int eventId, float alpha, int kind, bool withScale)
{
    KeyFrame* frame = new KeyFrame();
    frame->SetLength(length);
    frame->mEventId = eventId;
    frame->AddParamKey(false, PARAM_ALPHA, alpha, kind, 0, 0, 0, nullptr);
    if (withScale)
    {
        frame->AddParamKey(false, PARAM_SCALE_X, alpha, kind, 0, 0, 0, nullptr);
        frame->AddParamKey(false, PARAM_SCALE_Y, alpha, kind, 0, 0, 0, nullptr);
    }
    return frame;
}

const int kMarkerPositions[4][2] = {{-722, 54}, {693, 364}, {-571, 478}, {578, 576}};
} // namespace

LoadGame::LoadGame() : mLoadState(LOADSCREEN_FADING_IN), mLoadProgress(0), mChangeUpdate(-1)
{
    SetParent(nullptr, nullptr);
    Build();
    BuildBarMarkers();
    mLoadProgress = 0;
    mLoadState = LOADSCREEN_FADING_IN;
}

LoadGame::~LoadGame()
{
    if (mStrip)
    {
        Anim* strip = mStrip;
        mStrip = nullptr;
        strip->Delete();
    }
}

void LoadGame::Build()
{
    mStrip = LoadAnim("images/init/loadscreen", 2, false, 0, 0, 1, false);
    SetParam(PARAM_SCALE_X, 1.0f);
    SetParam(PARAM_SCALE_Y, 1.0f);
    SetParam(PARAM_ALPHA, 0.0f);

    KeySequence* fadeIn = new KeySequence();
    fadeIn->AddFrame(FadeFrame(35, 0, 0.0f, 1, false), nullptr);
    KeyFrame* shown = FadeFrame(2, 1, 1.0f, 0, false);
    fadeIn->AddFrame(shown, shown);
    AddSequence(fadeIn, nullptr);

    KeySequence* closing = new KeySequence();
    closing->AddFrame(FadeFrame(30, 0, 1.0f, 1, true), nullptr);
    KeyFrame* closed = FadeFrame(1, 2, 0.0f, 0, true);
    closing->AddFrame(closed, closed);
    AddSequence(closing, nullptr);

    Activate(this, false);
}

void LoadGame::BuildBarMarkers()
{
    for (int i = 0; i < 4; ++i)
    {
        ObjBase* marker = new ObjBase();
        marker->SetParent(this, nullptr);
        marker->SetParam(PARAM_X, (float)kMarkerPositions[i][0]);
        marker->SetParam(PARAM_Y, (float)kMarkerPositions[i][1]);
        marker->SetParam(PARAM_DEPTH, 10.0f);
        marker->Activate(marker, false);
        mMarkers[i] = marker;
    }
}

void LoadGame::SetProgress(int percent)
{
    if (percent < 0)
        percent = 0;
    if (percent > 100)
        percent = 100;
    mLoadProgress = percent / 100.0f;
    mChangeUpdate = gGameApp->mUpdateCount;
    ++mProgressChanges; // every progress asks for a frame showing it
}

bool LoadGame::IsReadyForStep() const
{
    // Counted in updates, not drawn frames: a fast-forwarded playback draws
    // none, and must still take each step at its recorded update.
    return mLoadState == LOADSCREEN_SHOWN && gGameApp->mUpdateCount > mChangeUpdate;
}

void LoadGame::Close()
{
    PlaySequence(1);
}

void LoadGame::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    if (source->mCurrentKeyFrame->mEventId == 1)
        mLoadState = LOADSCREEN_SHOWN;
    else if (source->mCurrentKeyFrame->mEventId == 2)
        // The closed screen stays in the scene: its fill is the background
        // of every screen drawn above it.
        mLoadState = LOADSCREEN_CLOSED;
}

void LoadGame::BarRect(const ObjBase* from, const ObjBase* to, int theRect[4]) const
{
    float x = from->mWorldParams[PARAM_X];
    float y = from->mWorldParams[PARAM_Y];
    float width = (to->mWorldParams[PARAM_X] - x + 1) * mLoadProgress;
    float height = to->mWorldParams[PARAM_Y] - y + 1;
    theRect[0] = (int)x;
    theRect[1] = (int)y;
    theRect[2] = (int)width;
    theRect[3] = (int)height;
}

void LoadGame::FillBar(Vesk::Graphics* g, ObjBase* from, ObjBase* to)
{
    int rect[4];
    BarRect(from, to, rect);
    g->FillRectangle(rect[0], rect[1], rect[2], rect[3]);
}

bool LoadGame::DrawReadsItsStrip() const
{
    // Closed, only the fill is drawn: its picture may be given up for good.
    return mLoadState != LOADSCREEN_CLOSED;
}

bool LoadGame::DrawExtraBox(float theBox[4]) const
{
    // The fill of the whole frame and the two bars.
    int rects[3][4] = {{0, 0, gGameApp != nullptr ? gGameApp->mWidth : 0, gGameApp != nullptr ? gGameApp->mHeight : 0}};
    int count = 1;
    if (mParams[PARAM_ALPHA] >= 1.0f)
    {
        BarRect(mMarkers[0], mMarkers[1], rects[count++]);
        BarRect(mMarkers[2], mMarkers[3], rects[count++]);
    }
    for (int i = 0; i < count; ++i)
        AddFillToDrawBox(theBox, rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
    return true;
}

uint64_t LoadGame::DrawExtraState() const
{
    uint64_t state = FoldDrawState(0, mLoadProgress);
    state = FoldDrawState(state, (uint64_t)mProgressChanges);
    state = FoldDrawState(state, (uint64_t)(mLoadState == LOADSCREEN_CLOSED));
    state = FoldDrawState(state, (uint64_t)(mParams[PARAM_ALPHA] >= 1.0f));
    state = FoldDrawState(state, (uint64_t)(gGameApp != nullptr ? gGameApp->mWidth * 65536 + gGameApp->mHeight : 0));
    for (const ObjBase* marker : mMarkers)
        if (marker != nullptr)
        {
            state = FoldDrawState(state, marker->mWorldParams[PARAM_X]);
            state = FoldDrawState(state, marker->mWorldParams[PARAM_Y]);
        }
    return state;
}

void LoadGame::Draw(Vesk::Graphics* g)
{
    g->SetColor(Vesk::Color(20, 30, 18));
    g->FillRectangle(0, 0, gGameApp->mWidth, gGameApp->mHeight);
    if (mParams[PARAM_ALPHA] >= 1.0f)
    {
        g->SetColor(Vesk::Color(225, 150, 0));
        FillBar(g, mMarkers[0], mMarkers[1]);
        g->SetColor(Vesk::Color(245, 170, 0));
        FillBar(g, mMarkers[2], mMarkers[3]);
    }
    // Closed, the picture is at alpha 0: only the fill is left to draw.
    if (DrawReadsItsStrip())
        ObjBase::Draw(g);
}
