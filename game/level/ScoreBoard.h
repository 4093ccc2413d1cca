// The level screen's score board: score, level number, fill percentage, the
// section progress bar, the Monkey God gems, a pile of up to 25 banana-bunch
// icons and up to four battle monkeys; it slides in and out with effects.
#pragma once

#include "framework/graphics/Rect.h"
#include "game/shell/ObjBase.h"

class Anim;
class Emitter;
class FireBall;
class MonkeyLives;
class ObjString;

const int kRavuvoIcons = 25;
const int kMaxFireBalls = 3;
const int kMaxBattleMonkeys = 4;

class ScoreBoard : public ObjBase
{
public:
    ObjBase* mGemDisplay = nullptr;
    FireBall* mFireBalls[kMaxFireBalls] = {};
    float mHomeX = 0;
    float mHomeY = 0;
    ObjString* mScoreText = nullptr;
    ObjString* mFillText = nullptr;
    ObjString* mLevelText = nullptr;
    Anim* mDirtStrip = nullptr;
    Anim* mLeafStrip = nullptr;
    Anim* mGemStrip = nullptr;
    Emitter* mDirtFall = nullptr;
    Emitter* mDirtJets[2] = {};
    Emitter* mSparkEmitters[2] = {};
    Emitter* mFireEmitters[2] = {};
    Emitter* mSmokeEmitters[2] = {};
    int mShowSequence = 0;
    int mHideSequence = 0;
    bool mOutOfView = true;
    MonkeyLives* mMonkeyLives[kMaxBattleMonkeys] = {};
    Anim* mRavuvoStrip = nullptr;
    ObjBase* mRavuvoIcons[kRavuvoIcons] = {};
    int mRavuvoIconCount = 0;
    ObjBase* mBarTopLeft = nullptr;
    ObjBase* mBarRight = nullptr;
    ObjBase* mBarBottom = nullptr;
    // Where Draw fills the progress bar, in frame pixels.
    Vesk::Rect BarRect() const;

public:
    ScoreBoard();
    ~ScoreBoard() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Draw(Vesk::Graphics* g) override;
    uint64_t DrawExtraState() const override;
    bool DrawExtraBox(float theBox[4]) const override;
    void PrepareDraw() override;

    static void Show(ScoreBoard* board);
    static void Hide(ScoreBoard* board);
    static bool IsOutOfView(ScoreBoard* board);
    static void SetScore(int score, ScoreBoard* board);
    static void SetFillPercent(int percent, ScoreBoard* board);
    static void SetLevelNumber(int number, ScoreBoard* board);
    static void AddRavuvoIcon(ScoreBoard* board);
    static void ThrowRavuvoIcon(ScoreBoard* board);
    static void ClearRavuvoIcons(ScoreBoard* board);
    static void LaunchStrikeFireBall(int index, ScoreBoard* board);
    static void StartEffects(ScoreBoard* board);
    static void StopEffects(ScoreBoard* board);
    static void FireBattleMonkeys(ScoreBoard* board);
    static void AlertBattleMonkeys(ScoreBoard* board);

    // The score as shown: thousands separated, leading zeros blank.
    static void FormatScore(int score, char* out, int size);
    // Battle monkeys and fire balls a profile's values give, clamped to the
    // places the board has.
    static int BattleMonkeyPlaces(int count);
    static int FireBallPlaces(int strikes);
    // A colour parameter kept within 0..1 before it is drawn.
    static float ClampUnit(float value);

private:
    void BuildEmitters();
    void BuildSequences();
    void BuildIcons();
    ObjString* MakeText(const char* text, float x, float y);
};
