// The power-up base: the bonus types, the states a power-up passes through
// from the coin to the monkey's aim marker and the field, the end entry
// points the level, the monkey and the bugs call, and the power-up strips.
#pragma once

#include "game/shell/ObjBase.h"

class Anim;
class KeyFrame;

enum BonusType
{
    BONUS_SHOT_SPEED = 0,
    BONUS_BOMB = 1,
    BONUS_FLY_PAPER = 2,
    BONUS_ZAPPER = 3,
    BONUS_SWAT = 4,
    BONUS_SPEAR_CRAFT = 5,
    BONUS_MAGIC_ARROWS = 6,
    BONUS_MISSILE = 7,
    BONUS_CANNON = 8,
    BONUS_RAIN = 9,
    BONUS_HURRICANE = 10,
    BONUS_EARTHQUAKE = 11,
    BONUS_PARROT = 12,
    BONUS_UNUSED = 13,
    BONUS_TARZAN = 14,
    BONUS_DISCO = 15,
    BONUS_ATTACK = 16,
    BONUS_PLOON = 17,
    BONUS_MINE = 18,
    BONUS_TYPE_COUNT = 19
};

enum BonusState
{
    BONUS_IDLE = 0,
    BONUS_HELD = 2,
    BONUS_DEPLOYED = 4,
    BONUS_FINISHING = 5,
    BONUS_IN_USE = 6
};

// The strips of the power-up classes, loaded by Bonus::LoadImages.
struct BonusStrips
{
    Anim* mCocoBomb;
    Anim* mMissile;
    Anim* mCannonBall;
    Anim* mCannon;
    Anim* mParrotFly;
    Anim* mParrotWalk;
    Anim* mParrotPeck;
    Anim* mDiscoBall;
    Anim* mMilkDrop;
    Anim* mDrop;
    Anim* mTarzan;
    Anim* mPaper;
    Anim* mZapper;
    Anim* mSwatter;
    Anim* mMine;
    Anim* mPloon;
    Anim* mPloonBall;
};
extern BonusStrips gBonusStrips;

class Bonus : public ObjBase
{
public:
    static const int kCaptionSize = 34;

    bool mOneShot = false;
    int mSpare1 = 0;
    int mSpare2 = 0;
    int mBonusState = BONUS_IDLE;
    int mType = 0;
    int mAimDirection = 1;
    int mValue = 0;
    char mCaption[kCaptionSize] = {};

    Bonus();
    ~Bonus() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Draw(Vesk::Graphics* g) override;
    uint64_t DrawExtraState() const override;

    virtual void Init(int type);
    virtual void SetValue(int value);
    virtual void Reset();
    virtual void Stop();
    virtual bool OnBugsCleared();
    virtual void Use();
    virtual bool TurnAim();
    virtual bool Deploy();

    void BecomeHeld();

    static void LoadImages();
    // The monkey's clicks on the bonus it holds.
    static bool Deploy(Bonus* bonus);
    static bool TurnAim(Bonus* bonus);

protected:
    void SetCaption(const char* caption);
    // The tail of a click-to-use delivery: on the aim marker at (x, y), held
    // with its uses, aiming right, the held sequence playing. Alpha and
    // scale rest at 0 there: the sequences key the values shown.
    void HoldOnMonkey(float x, float y, float depth, int uses, int heldSequence);
    // Takes the bonus off the monkey when the monkey holds this one.
    void ReleaseIfHeld();
    // A drop or throw from the aim marker onto the field, gliding off in
    // the aim direction (sound 0: none; depth below 0: kept). False unless
    // the bonus is held.
    bool DropOnField(int sound, float depth, int sequence);
    // After the base update: rotation keys never show.
    void HoldRotationAtZero();
    // A key frame that glides along the heading with its speed and scale
    // moving toward the next key frame's; alpha is held, or moves too.
    static KeyFrame* GlideKey(int length, float speed, float alpha, float scale, bool alphaMoves = false);
    // The held look: 5 frames growing from nothing, then a 75- and a
    // 65-frame key frame (cosine) that rock the bonus and repeat as a pair.
    int AddHeldSequence(Anim* strip, float alpha, float scaleX, float scaleY, float alpha2, float scaleX2,
                        float scaleY2, float offsetX = 0);
    // Moves this object (or obj) under the level's play layer where it stands
    // on the screen now.
    static void MoveToField(ObjBase* obj);
    // Whole-screen bonuses: the bonus object goes under the level's play
    // layer, hidden, at its origin, depth 20, scale 2.
    void CoverScreen();
    // A whole-screen count-down (-99: off): at 0 it goes off and the bonus
    // stops; above 0 it counts down and true is returned.
    bool StepCountDown(int& countDown);
    // The backdrop darkens once and brightens once; dimmed tracks it.
    static void DimBackDrop(bool& dimmed);
    static void UndimBackDrop(bool& dimmed);
    // Ends a looped sound, also one asked for but not started yet.
    static void StopLoopSound(int id);
    // The heading of an aim direction (0 up, 1 right, 2 down, 3 left).
    static float AimHeading(int direction);
    // The screen position moved distance in the aim direction.
    void PointAhead(float distance, float* x, float* y) const;
};

// The power-up in use; null when none.
extern Bonus* gCurrentBonus;

// The level ends or is left.
void EndBonusesForLevel();
// The player loses a life.
void EndCurrentBonus();
// The live-bug count has reached 0.
void OnLastBugGone();
// A rope shot has completed.
void EndShotBonus();
