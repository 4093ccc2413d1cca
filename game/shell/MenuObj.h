// The base of the game's pop-up windows: a panel of tiles as the window's
// strip and a column of text lines laid out inside its frame.
#pragma once

#include "game/shell/ObjBase.h"

class MenuAnim;
class ObjString;

const int kMaxMenuLines = 40;

class MenuObj : public ObjBase
{
public:
    float mLineY;
    float mLineX;
    bool mLinesReady;
    int mLineCount;
    MenuAnim* mPanel;
    ObjString* mLines[kMaxMenuLines];

public:
    MenuObj();
    ~MenuObj() override;

    // 0 when built and shown; -1 (logged, nothing built) for a panel of
    // fewer than 2 columns or rows.
    int BuildFrame(int cols, int rows, int tileSet);
    // The number of lines made (at most 40).
    int CreateLines(Anim* font, bool leftAlign);
    void SetLineColour(int line, float red, float green, float blue, float alpha);
    void SetLineScale(int line, float scaleX, float scaleY);
    void SetLineText(int line, const char* text);
    void ShiftLines(int line, float dy, bool toEnd);
    float GetHalfWidth() const;
    float GetHalfHeight() const;

private:
    ObjString* Line(int line) const;
};

// A whole number from lo to hi (both truncated toward zero) drawn from
// GameRandom, as a float; lo when hi < lo.
float RandomBetween(float lo, float hi);
