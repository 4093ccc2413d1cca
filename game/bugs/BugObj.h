// The common part of every bug in a level: cell tracking and the field
// tests of each update, stuns, kills with the combo score, chain links of
// multi-segment bugs and the registry of live bugs through which power-ups,
// darts and the level find them. The behaviour classes add movement only.
#pragma once

#include "game/bugs/BugKind.h"
#include "game/level/GridCell.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/ObjBase.h"

class BugImg;
class DeathPuff;
class KeyFrame;
class PipeObj;

enum StunKind
{
    STUN_NONE = 0,
    STUN_DANCE = 1,
    STUN_DAZED = 2,
    STUN_SHOCKED = 3
};

enum KillZoneMode
{
    KILL_ZONE_OFF = 0,
    KILL_ZONE_STICK = 1,
    KILL_ZONE_KILL = 2
};

enum SegmentKind
{
    SEGMENT_HEAD = 0,
    SEGMENT_BODY = 1,
    SEGMENT_TAIL = 2
};

// No heading: a crawler with no way on stands still; never a link index.
constexpr int HEADING_NONE = -1;

struct KillZone
{
    int mMode;
    float mLeft, mTop, mRight, mBottom;
};

struct BugHitBox
{
    float mX, mY, mW, mH;
};

class BugObj : public ObjBase
{
public:
    static const int kRegistrySize = 128;

    BugImg* mSprite = nullptr;
    bool mKillCounted = false;
    int mSlowCounter = 0;
    bool mPlaced = false;
    int mBugKind = 0;
    int mStunFrames = 0;
    int mStunKind = STUN_NONE;
    int mGroupSize = 0;
    int mSpawnSpacing = 0;
    bool mPickable = true;
    BugObj* mLeader = nullptr;
    BugObj* mNextSegment = nullptr;
    BugObj* mPrevSegment = nullptr;
    int mColumn = 0x7FFF;
    int mRow = 0x7FFF;
    int mHeading = HEADING_UP;
    bool mAlive = true;
    DeathPuff* mDeathPuff = nullptr;
    BugObj* mCellNext = nullptr;
    BugObj* mCellPrev = nullptr;
    int mFrameCounter = 0;
    bool mPicked = false;
    bool mRavuvoMark = false;
    int mLeaveSequence = 0;
    int mDeathSequence = 0;
    int mSpinOffSequence = 0;
    KeyFrame* mSpinOffKeys[2] = {nullptr, nullptr};
    bool mAirborne = false;
    bool mLeaving = false;
    int mWidth = 0;
    int mHeight = 0;
    int mSegmentKind = SEGMENT_HEAD;
    int mRegistryIndex = -1;

    BugObj();
    ~BugObj() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    virtual void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev);
    virtual void PreStep() {}
    virtual void OnRopeNear(bool vertical, float x, float y);
    virtual void Retire();
    virtual bool Stun(int kind, int frames);
    virtual int EndStun();
    virtual int Kill(bool chain, bool animate, bool mark);
    virtual void PlaceAtCell(int column, int row);
    virtual void BuildLeave() {}
    virtual void BuildDeath() {}
    virtual void BlowAway();

    void SetKindAndSize(int kind, int width, int height);
    void SetName(const char* name);
    void SetPickable(bool pickable) { mPickable = pickable; }
    void SetGroupSize(int size) { mGroupSize = size; }
    int GetGroupSize() const { return mGroupSize; }
    void SetSpawnSpacing(int spacing) { mSpawnSpacing = spacing; }
    int GetSpawnSpacing() const { return mSpawnSpacing; }
    void MarkForRavuvo() { mRavuvoMark = true; }
    void CarryOff(ObjBase* carrier);
    bool OverlapsPlacedBug(int row, int column) const;

    // The sprite's screen position, or the bug's own without a sprite.
    float ScreenX() const;
    float ScreenY() const;
    float DistanceTo(float x, float y) const;

    // The heading a crawler takes at the target corner (none: -1).
    static int ChooseDirection(BugObj* bug, PipeObj* target, bool random, bool excludeReverse);

    static void Register(BugObj* bug);
    static void Unregister(int index);
    static void ClearRegistry();
    static BugObj* RegistryAt(int i);
    static int RegistryCount();
    // Whether bug is a bug of the registry: a target kept from one update
    // to the next may have been deleted since, and only this tells it
    // without touching the bug.
    static bool IsRegistered(const BugObj* bug);
    // Bugs the full registry turned away since the last ClearRegistry.
    static int RegistryTurnedAway();
    static void SortBySize();
    static void ShuffleRegistry();
    static BugObj* FindBugNear(float x, float y, float radius);
    static bool KillAllNear(float x, float y, float radius);
    static BugObj* KillFirstNear(float x, float y, float radius);
    static BugObj* FindNearest(float x, float y, float* distance);
    static BugObj* PickRandomTarget();
    static BugObj* PickRandomBugAbove(float y);
    static void WarnRopeNear(PipeObj* endA, PipeObj* endB, bool vertical);
    static void RetireAll();
    static void DanceAll();
    static void EndStunAll();
    static void SetKillZone(int mode, float left, float top, float right, float bottom);
    static void SetSlowDown(int factor);
    static void SetDiscoFlag(bool on);
    static void RequestSound(int id, int pitchRange, bool loop = false);

protected:
    void UnlinkChain();
    static void RenumberRegistry();
};

extern int gLiveBugCount;
extern int gKillCombo;
extern float gBugDepthOffset;
extern int gBugSlowDown;
extern KillZone gKillZone;
extern bool gDiscoKills;
extern BugHitBox gBugHitBox;

void ResetCombo();
void ResetBugGlobals();
int ComboSound();

extern BugObj* gBugRegistry[BugObj::kRegistrySize];
extern int gBugRegistryCount;
