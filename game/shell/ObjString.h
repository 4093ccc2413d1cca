// A text in the scene: one child object per character, each showing the
// glyph frame of a font strip, so the text moves, scales, tints and fades
// with its own parameters. Also a blinking caret and one-line editing.
#pragma once

#include "game/shell/ObjBase.h"

class ObjString : public ObjBase
{
public:
    char* mText;
    ObjBase** mGlyphs;
    int mCapacity;
    int* mGlyphX;
    bool mLeftAlign;
    int mCaret;
    float mCaretY;
    int mBlinkCounter;

public:
    ObjString();
    ~ObjString() override;
    bool Update() override;
    void Draw(Vesk::Graphics* g) override;
    bool DrawShowsOnlyItsState() const override { return false; }
    uint64_t DrawExtraState() const override;

    void SetFont(Anim* font);
    void CreateText(const char* text, bool leftAlign, float maxWidth);
    // Shows at most the capacity CreateText gave; null clears the text.
    void SetText(const char* text);
    int GetLength() const;
    float MeasureText(const char* text) const;
    void SetCaret(int position);
    void MoveCaret(int delta);
    // A space, an ASCII letter or a digit: the only characters a typed
    // entry takes (the font has no others).
    static bool TakesTypedChar(char theChar);
    void InsertTypedChar();
    void DeleteAtCaret();
    void Backspace();
    void Trim();

private:
    float Advance(unsigned char c) const;
    float PlaceStart(const char* text, float width);
};
