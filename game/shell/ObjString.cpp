#include "game/shell/ObjString.h"

#include <cctype>
#include <cstring>

#include "framework/graphics/Graphics.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"

static const int kKindText = 8;
static const int kKindGlyph = 9;

ObjString::ObjString()
    : mText(nullptr), mGlyphs(nullptr), mCapacity(0), mGlyphX(nullptr), mLeftAlign(false),
      mCaret(-1), mCaretY(0), mBlinkCounter(0)
{
    mHidden = true;
    mKind = kKindText;
}

ObjString::~ObjString()
{
    delete[] mText;
    delete[] mGlyphs;
    delete[] mGlyphX;
}

void ObjString::SetFont(Anim* font)
{
    if (font)
        font->AddRef();
    mStrip = font;
}

float ObjString::Advance(unsigned char c) const
{
    if (!mStrip || c >= mStrip->mFrameCount)
        return 0;
    float toVirtual = gGameApp ? gGameApp->mLayoutToVirtualY : 1.0f;
    return mStrip->mFrames[c].mWidth * toVirtual;
}

float ObjString::MeasureText(const char* text) const
{
    float width = 0;
    for (const char* c = text; c && *c; ++c)
        width += Advance((unsigned char)*c);
    return width;
}

int ObjString::GetLength() const
{
    return mText ? (int)strlen(mText) : 0;
}

float ObjString::PlaceStart(const char* text, float width)
{
    UpdateWorld();
    mCaretY = mWorldParams[PARAM_Y];
    mGlyphX[0] = mGlyphX[1] = (int)mWorldParams[PARAM_X];
    if (!mLeftAlign)
        return -width / 2;
    return (text && *text ? Advance((unsigned char)text[0]) : 0) / 4;
}

void ObjString::CreateText(const char* text, bool leftAlign, float maxWidth)
{
    if (!mStrip || mText || !text)
        return;
    mLeftAlign = leftAlign;
    mCapacity = (int)strlen(text);
    mText = new char[mCapacity + 1]();
    mGlyphs = new ObjBase*[mCapacity + 1]();
    mGlyphX = new int[mCapacity + 2]();
    memcpy(mText, text, mCapacity);

    float x = PlaceStart(text, MeasureText(text));
    float prevHalf = 0;
    int width = 0;
    for (int i = 0; i < mCapacity; ++i)
    {
        unsigned char c = (unsigned char)text[i];
        float half = Advance(c) / 2;
        x += i == 0 ? half : prevHalf + half;
        ObjBase* glyph = new ObjBase();
        glyph->CopyFrom(this);
        mGlyphs[i] = glyph;
        glyph->SetParam(PARAM_X, x);
        glyph->SetParam(PARAM_DEPTH, 1);
        glyph->SetParent(this, nullptr);
        if (c > 32)
        {
            glyph->mKind = kKindGlyph;
            glyph->SetParam(PARAM_FRAME, c);
            const int ones[] = {PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_RED, PARAM_GREEN, PARAM_BLUE,
                                PARAM_ALPHA};
            for (int p : ones)
                glyph->SetParam(p, 1);
            glyph->Activate(glyph, false);
        }
        if (mCaret >= 0)
        {
            glyph->UpdateWorld();
            mGlyphX[i] = (int)glyph->mWorldParams[PARAM_X];
        }
        if (i > 0)
            width += (int)(prevHalf + half);
        prevHalf = half;
        if (maxWidth > 0 && width >= maxWidth)
            break;
    }
    mCurrentKeyFrame = nullptr;
    Activate(this, true);
}

void ObjString::SetText(const char* text)
{
    if (!mText)
        return;
    float width = 0;
    if (!text)
    {
        if (mCaret > 0)
            mCaret = 0;
        memset(mText, 0, mCapacity + 1);
    }
    else
        width = MeasureText(text);
    float x = PlaceStart(text, width);
    int length = text ? (int)strlen(text) : 0;
    float prevHalf = 0;
    for (int i = 0; i < mCapacity; ++i)
    {
        ObjBase* glyph = mGlyphs[i];
        if (!glyph)
            break;
        if (i >= length)
        {
            glyph->Deactivate(glyph);
            continue;
        }
        unsigned char c = (unsigned char)text[i];
        float half = Advance(c) / 2;
        x += i == 0 ? half : prevHalf + half;
        prevHalf = half;
        glyph->SetParam(PARAM_X, x);
        if (c > 32)
        {
            glyph->Activate(glyph, false);
            glyph->SetParam(PARAM_FRAME, c);
            glyph->UpdateWorld();
        }
        else
            glyph->Deactivate(glyph);
        if (mCaret >= 0)
            glyph->UpdateWorld();
        mGlyphX[i] = (int)glyph->mWorldParams[PARAM_X];
        mGlyphX[i + 1] = mGlyphX[i] + (int)half;
    }
    if (text && text != mText)
    {
        // The buffer holds the capacity CreateText gave, and no more.
        int copied = length < mCapacity ? length : mCapacity;
        memmove(mText, text, copied);
        memset(mText + copied, 0, mCapacity + 1 - copied);
    }
}

bool ObjString::Update()
{
    bool result = ObjBase::Update();
    mCaretY = mWorldParams[PARAM_Y];
    return result;
}

uint64_t ObjString::DrawExtraState() const
{
    // Each drawn frame moves the blink on, so a caret keeps frames coming.
    if (mCaret < 0 || !mText || !mStrip)
        return 0;
    uint64_t state = FoldDrawState((uint64_t)mCaret, (uint64_t)mBlinkCounter);
    return FoldDrawState(state, mCaretY);
}

void ObjString::Draw(Vesk::Graphics* g)
{
    if (mCaret < 0 || !mText || !mStrip)
        return;
    if (mBlinkCounter < 16)
    {
        SetText(mText);
        g->SetColor(Vesk::Color(200, 160, 0, 255));
        int length = GetLength();
        int p = mCaret < length ? mCaret : length;
        float scaleX = mWorldParams[PARAM_SCALE_X], scaleY = mWorldParams[PARAM_SCALE_Y];
        if (length == 0)
        {
            float H = (mStrip->mFrames[0].mHeight - 4) * scaleY;
            g->FillRectangle(mGlyphX[0], (int)(mCaretY - H / 2) + 1, 3, (int)H - 2);
        }
        else
        {
            unsigned char c = (unsigned char)mText[p < length ? p : length - 1];
            int frame = c < mStrip->mFrameCount ? c : 0;
            float W = (mStrip->mFrames[frame].mWidth + 2) * scaleX;
            float H = (mStrip->mFrames[frame].mHeight - 4) * scaleY;
            if (p < length)
                g->FillRectangle((int)(mGlyphX[p] - W / 2 + 1), (int)(mCaretY - H / 2) + 1, 3,
                                 (int)H - 2);
            else
                g->FillRectangle((int)(mGlyphX[p - 1] + W / 2), (int)(mCaretY - H / 2 + 1), 3,
                                 (int)(H - 2));
        }
    }
    mBlinkCounter = (mBlinkCounter + 1) % 32;
}

void ObjString::SetCaret(int position)
{
    if (position == -1)
    {
        mCaret = -1;
        return;
    }
    int length = GetLength();
    mCaret = position < 0 ? 0 : (position > length ? length : position);
}

void ObjString::MoveCaret(int delta)
{
    int position = mCaret + delta;
    SetCaret(position < 0 ? 0 : position);
}

bool ObjString::TakesTypedChar(char theChar)
{
    unsigned char c = (unsigned char)theChar;
    return c == ' ' || (c < 128 && isalnum(c));
}

void ObjString::InsertTypedChar()
{
    if (!mText || mCaret < 0 || !TakesTypedChar(gLastTypedChar))
        return;
    if (mCaret < mCapacity)
    {
        for (int i = mCapacity - 1; i > mCaret; --i)
            mText[i] = mText[i - 1];
        mText[mCaret] = gLastTypedChar;
    }
    mText[mCapacity] = 0;
    SetText(mText);
    MoveCaret(1);
}

// Removes the character at position, closing the gap.
static void RemoveAt(char* text, int capacity, int position)
{
    for (int i = position; i < capacity - 1; ++i)
        text[i] = text[i + 1];
    if (capacity > 0)
        text[capacity - 1] = 0;
}

void ObjString::DeleteAtCaret()
{
    if (!mText || mCaret < 0 || mCaret >= GetLength())
        return;
    RemoveAt(mText, mCapacity, mCaret);
    SetText(mText);
    SetCaret(mCaret);
}

void ObjString::Backspace()
{
    if (!mText || mCaret <= 0)
        return;
    RemoveAt(mText, mCapacity, mCaret - 1);
    SetText(mText);
    MoveCaret(-1);
}

void ObjString::Trim()
{
    if (!mText)
        return;
    char copy[128];
    strncpy(copy, mText, 127);
    copy[127] = 0;
    int length = (int)strlen(copy);
    int start = 0;
    while (start < length && (unsigned char)copy[start] <= 32)
        ++start;
    if (start == length)
        start = 0;
    char* result = copy + start;
    int end = length - start;
    while (end > 1 && (unsigned char)result[end - 1] <= 32)
        --end;
    result[end] = 0;
    if (end != length && mCaret >= 0)
        mCaret = 0;
    SetText(result);
}
