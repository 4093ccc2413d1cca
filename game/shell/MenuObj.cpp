#include "game/shell/MenuObj.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/services/Common.h"
#include "game/frontend/MenuAnim.h"
#include "game/shell/GameRandom.h"
#include "game/shell/ObjString.h"

MenuObj::MenuObj() : mLineY(0), mLineX(0), mLinesReady(false), mLineCount(0), mPanel(nullptr)
{
    for (ObjString*& line : mLines)
        line = nullptr;
}

MenuObj::~MenuObj()
{
    if (mPanel)
    {
        if (mStrip == mPanel)
            mStrip = nullptr;
        mPanel->Delete();
        mPanel = nullptr;
    }
}

int MenuObj::BuildFrame(int cols, int rows, int tileSet)
{
    if (cols < 2 || rows < 2)
    {
        OutputDebugStringA(
            Vesk::FormatText("MenuObj: a window panel of %d x %d tiles is too small; nothing built\n", cols, rows)
                .c_str());
        return -1;
    }
    mPanel = new MenuAnim(cols, rows, tileSet);
    mStrip = mPanel;
    Activate(this, false);
    return 0;
}

int MenuObj::CreateLines(Anim* font, bool leftAlign)
{
    if (!mPanel)
        return 0;
    mLineX = leftAlign ? 64 - GetHalfWidth() : 0;
    mLineY = 60 - GetHalfHeight() + 16;
    int count = ((int)mPanel->mHeight - 100) / 32;
    if (count > kMaxMenuLines)
        count = kMaxMenuLines;
    if (count < 0)
        count = 0;
    std::string capacity((size_t)((int)mPanel->mWidth / 24 > 0 ? (int)mPanel->mWidth / 24 : 0), 'A');
    for (int i = 0; i < count; ++i)
    {
        ObjString* line = new ObjString();
        line->SetParent(this, nullptr);
        line->SetFont(font);
        line->CreateText(capacity.c_str(), leftAlign, 0);
        line->SetParam(PARAM_X, mLineX);
        line->SetParam(PARAM_Y, mLineY + 32.0f * i);
        line->SetParam(PARAM_DEPTH, 1.0f);
        line->SetParam(PARAM_SCALE_X, 0.5f);
        line->SetParam(PARAM_SCALE_Y, 0.5f);
        line->SetParam(PARAM_RED, 1.0f);
        line->SetParam(PARAM_GREEN, 1.0f);
        line->SetParam(PARAM_BLUE, 1.0f);
        line->Deactivate(line);
        mLines[i] = line;
    }
    mLineCount = count;
    mLinesReady = true;
    return count;
}

ObjString* MenuObj::Line(int line) const
{
    if (!mLinesReady || line < 0 || line >= mLineCount)
        return nullptr;
    return mLines[line];
}

void MenuObj::SetLineText(int line, const char* text)
{
    ObjString* target = Line(line);
    if (!target)
        return;
    target->SetText(text);
    target->Activate(target, true);
}

void MenuObj::SetLineColour(int line, float red, float green, float blue, float alpha)
{
    ObjString* target = Line(line);
    if (!target)
        return;
    target->SetParam(PARAM_RED, red);
    target->SetParam(PARAM_GREEN, green);
    target->SetParam(PARAM_BLUE, blue);
    target->SetParam(PARAM_ALPHA, alpha);
}

void MenuObj::SetLineScale(int line, float scaleX, float scaleY)
{
    ObjString* target = Line(line);
    if (!target)
        return;
    target->SetParam(PARAM_SCALE_X, scaleX);
    target->SetParam(PARAM_SCALE_Y, scaleY);
}

void MenuObj::ShiftLines(int line, float dy, bool toEnd)
{
    if (!Line(line))
        return;
    int last = toEnd ? mLineCount - 1 : line;
    for (int i = line; i <= last; ++i)
        mLines[i]->mBaseParams[PARAM_Y] += dy;
}

float MenuObj::GetHalfWidth() const
{
    return mPanel ? mPanel->mWidth / 2 : 0.0f;
}

float MenuObj::GetHalfHeight() const
{
    return mPanel ? mPanel->mHeight / 2 : 0.0f;
}

float RandomBetween(float lo, float hi)
{
    uint32_t r = GameRandom();
    int64_t a = (int64_t)lo;
    int64_t b = (int64_t)hi;
    if (b < a)
        return (float)a;
    uint64_t span = (uint64_t)(b - a + 1);
    return (float)((int64_t)(r % span) + a);
}
