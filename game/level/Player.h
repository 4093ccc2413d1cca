// A player profile and, inside a level, the player's monkey: it follows the
// mouse over the field, aims at a lattice point, fires the rope, holds a
// power-up, loses lives and respawns. Eight live for the whole run, one per
// profile slot; the profile table and "profiles.dat" are kept here too.
#pragma once

#include "game/shell/ObjBase.h"

class Bonus;
class BonusEffect;
class Emitter;
class FillObj;
class KeyFrame;
class ObjString;
class ProfileRecord;
class ScoreBoard;

enum PlayerState
{
    PLAYER_NONE = 0,
    PLAYER_DRIFT = 1,
    PLAYER_AIM = 2,
    PLAYER_SHOOT = 3,
    PLAYER_HIT = 4,
    PLAYER_FALL = 5,
    PLAYER_DIE = 6,
    PLAYER_DEAD = 7
};

enum ShotPhase
{
    SHOT_NONE = 0,
    SHOT_FLYING = 1,
    SHOT_SETTLE = 2,
    SHOT_FINISH = 3
};

enum ArrowKind
{
    ARROW_PLAIN = 0,
    ARROW_FLAMING = 1,
    ARROW_MAGIC = 2
};

enum BuildingKind
{
    BUILDING_LEISURE = 0,
    BUILDING_HOUSE = 1,
    BUILDING_MILITARY = 2,
    BUILDING_SHOTSPEED = 3,
    BUILDING_SPEARCRAFT = 4,
    BUILDING_HELPER = 5,
    BUILDING_FLIGHTSCHOOL = 6,
    BUILDING_GREENHOUSE = 7,
    BUILDING_WEATHER = 8,
    BUILDING_IDOL = 9,
    BUILDING_COUNT = 10
};

const int kBonusTypeCount = 19;

struct BuildingUpgrade
{
    int level;
    int max;
};

class Player : public ObjBase
{
public:
    float mLookAmount = {};
    int mLives = {};
    int mInUse = {};
    ScoreBoard* mScoreBoard = {};
    int mLevelBonus = {};
    int mMonkeyGodStrikes = {};
    int mBunchesThisLevel = {};
    int mRavuvos = {};
    int mFreeSpin = {};
    int mBugsSpawned = {};
    int mBugsKilled = {};
    int mArrowsShot = {};
    int mOverFill = {};
    int mScore = {};
    int mLevel = {};
    int mSection = {};
    int mSectionPoint = {};
    int mPrevSection = {};
    int mSkill = {};
    float mSectionProgress = {};
    int mFillPercent = {};
    int mMonkeyState = {};
    int mArrowKind = {};
    int mHeldUses = {};
    BonusEffect* mBonusEffect = {};
    ObjBase* mFlare = {};
    int mRespawnPhase = {};
    int mBonusDisabled[kBonusTypeCount] = {};
    int mHasCompletedLevel = {};
    int mTutorialDone = {};
    int mShotLock = {};
    bool mInLevel = {};
    Bonus* mHeldBonus = {};
    ObjBase* mHeldBonusParent = {};
    ObjBase* mAimMarker = {};
    BuildingUpgrade mUpgrades[BUILDING_COUNT] = {};
    int mInMetaGame = {};
    int mOffers[3] = {};
    int mTooCloseCooldown = {};
    int mTooCloseVoice = {};
    int mTooCloseSounds[4] = {44, 45, 46, 47};
    char mName[32] = {};
    int mSavedRavuvos = {};
    int mSavedScore = {};
    float mAimMotionX = {};
    float mAimMotionY = {};
    int mHolding = {};
    int mAimDirection = {};
    ObjString* mFillText = {};
    ObjBase* mMachine = {};
    ObjBase* mLook = {};
    ObjBase* mTooCloseMark = {};
    int mMachineSequence = {};
    int mHitSequence = {};
    int mDeathSequence = {};
    int mLivesLostThisLevel = {};
    int mSeqIdle = {};
    int mSeqDrum = {};
    int mSeqLookUp = {};
    int mSeqLookDown = {};
    int mSeqLookLeft = {};
    int mSeqLookRight = {};
    int mSeqTooClose = {};
    int mDrumSounds[9] = {3, 4, 3, 5, 3, 6, 3, 6, 6};
    int mDrumIndex = {};
    KeyFrame* mFallKeyFrame = {};
    KeyFrame* mAimTurnFrom = {};
    KeyFrame* mAimTurnTo = {};
    int mAimCol = {};
    int mAimRow = {};
    int mSpanStart = {};
    int mSpanEnd = {};
    int mVertical = {};
    int mFlipped = {};
    bool mTooClose = {};
    int mFillTarget = {};
    int mBattleMonkeys = {};
    int mRavuvosPerBunch = {};
    int mCasinoOpen = {};
    float mRopeSpeed = {};
    float mShotSpeedFactor = {};
    int mShotPhase = {};
    int mShotPhaseTimer = {};
    bool mPreviewShown = {};
    bool mTooCloseNow = {};
    FillObj* mAimTarget = {};
    Emitter* mSpeedFlares[4] = {};
    // The profile's monkey is the profile object itself; the game widget
    // reaches it by this name.
    ObjBase* mMonkey = this;
    // Presses handed to the monkey and the last click count (the widget's
    // tests read them).
    int mClicks = 0;
    int mLastClickCount = 0;

public:
    Player();
    ~Player() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Draw(Vesk::Graphics* g) override;
    uint64_t DrawExtraState() const override;
    bool DrawExtraBox(float theBox[4]) const override;

    static void Reset(Player* player, bool full);
    static void Spawn();
    static void BeginLevel();
    static void StopAiming();
    static void Reactivate();
    static void HandleClick(int clickCount);
    static void Fire();
    static void FlipSpan();
    static void UpdateAim(Player* player);
    static void LoseLife();
    static void PlaceAt(int x, int y);
    static void HoldBonus(Bonus* bonus, int uses);
    static Bonus* ReleaseBonus();
    static int CycleAim();
    static int FlipAim();
    static void SetFillPercent(int percent);
    static bool PopBunchIcon();

    // A counter the profile keeps, moved by n: it stops at the ends of its
    // type instead of wrapping, so a saved record never turns negative.
    static int SaturatedSum(int counter, long long n);
    static void AddLives(int n);
    static void AddRavuvos(int n);
    static void AddScore(int points);
    static void CountBugSpawned();
    static void CountBugKilled();
    static void SetArrowKind(int kind);
    static int ArrowKind();
    static void SetShotSpeedFactor(float f);
    static float RopeSpeed();
    static void SetShotLock(int frames);
    static bool IsNear(ObjBase* obj, float radius);
    static float AimMotion();
    static int FillTarget();
    static int RavuvosPerBunch();
    static int BattleMonkeyCount();

    // Profile progress, upgrades and the casino (the profile table's side).
    static void EnableBonus(int type, Player* p);
    static void DisableBonus(int type, Player* p);
    static void ApplyUpgradeEffects(int kind, Player* p);
    static int BuyUpgrade(int kind, int price);
    static int UpgradeLevel(int kind);
    static bool CasinoOpen();
    static void GrantFreeSpin();
    static int TakeFreeSpin();
    static int PaySpin();
    static void SaveLevelStart();
    static void RestoreLevelStart();
    static void CompleteLevel();
    static int TakeSectionPoint(bool clear);

    // The saved part of the profile to and from its file record.
    void ToRecord(ProfileRecord& record, bool current) const;
    void FromRecord(const ProfileRecord& record);

    // The pointer is moved only while the game has the focus and only to a
    // point inside the window (window pixels).
    static bool PointerMayMoveTo(int x, int y);
    static void MovePointer(int x, int y);
    // The message a lost life shows: "NO LIVES LEFT", "1 LIFE LEFT", "n LIVES LEFT".
    static void FormatLivesLeft(int lives, char* out, int size);
    // Where the lives message stands while a hint's bubble (480 x 200 at the
    // field's centre, y 496) is shown.
    static constexpr float kLivesBelowHintY = 656;
    static void SayTooClose();
    static void UpdateLook();

private:
    void BuildChildren();
    void CutTooClose();
    void ShowParts(bool shown);
    void PlaceAtWindowCentre(bool truncate);
    void Drift();
    void Aim();
    void UpdateShotPhase();
    void UpdatePreview();
    void Shoot();
};

// Whether a drifting monkey still eases toward the centre. The test is on
// the signed value, as the rule is written: a monkey at or left of (or
// above) the centre line is put at the centre at once.
bool DriftStillAway(float value);

extern Player* gPlayers[8];
extern Player* gCurrentPlayer;
extern int gCurrentPlayerIndex;
extern int gFreeProfileSlot;
extern int gNewBonusType;

// The profile table and its file.
int CreateProfiles();
int ReadProfiles();
bool WriteProfiles();
int CreateProfile(int index, const char* name);
bool IsProfileNameFree(int exceptIndex, const char* name);
bool DeleteProfile(int index);
void SelectProfile(int index);
void CompactProfiles();
int FindFreeProfileSlot();
const char* CurrentProfileName();
const char* ProfileName(int index);
int CurrentProfileIndex();
void ResetCurrentProfile();
void SetMetaGamePending(int index, int value);
void ClearMetaGamePending();
void SubmitHighScore();
void SetScoreBoardForProfiles(ScoreBoard* board);
int SectionOfLevel(Player* p, int level, int* first, int* length, int* nextStart, int* nextPoint,
                   float* progress);
