// The scene object: a node of the one scene tree with 18 animatable
// parameters, an optional strip it draws and up to 32 key sequences that
// drive it. Also the per-frame passes over the tree (update with deferred
// deletion, depth-sorted draw with hover picking) and the mouse routing.
#pragma once

#include <cstdint>
#include <vector>

namespace Vesk
{
class Graphics;
}

class Anim;
class EffectSet;
class GameApp;
class KeyFrame;
class KeySequence;
class LevelObj;

enum ParamIndex
{
    PARAM_X = 0,
    PARAM_Y = 1,
    PARAM_DEPTH = 2,
    PARAM_SCALE_X = 3,
    PARAM_SCALE_Y = 4,
    PARAM_OFFSET_X = 5,
    PARAM_OFFSET_Y = 6,
    PARAM_RED = 7,
    PARAM_GREEN = 8,
    PARAM_BLUE = 9,
    PARAM_ALPHA = 10,
    PARAM_ROTATION = 11,
    PARAM_HEADING = 12,
    PARAM_FRAME = 13,
    PARAM_SPEED = 14,
    PARAM_EXTRA_WIDTH = 15,
    PARAM_EXTRA_HEIGHT = 16,
    PARAM_TABLE_POS = 17,
    PARAM_COUNT = 18
};

// The three intrusive child lists every object keeps.
enum ChildList
{
    LIST_ACTIVE = 0,
    LIST_INACTIVE = 1,
    LIST_ALL = 2,
    LIST_COUNT = 3
};

// What a frame shows of one object: everything its draw reads. Equal
// states draw equal pixels (the picture's serial changes with its pixels).
struct ObjDrawState
{
    uint64_t mSerial;
    uint64_t mExtra;
    const void* mPicture;
    uint64_t mPixelsSerial;
    int mFrameRect[4];
    int mColour[4];
    int mDrawMode;
    int mWholePixels;
    float mParams[9];
    // With mExtra: whether mExtraBox {left, right, top, bottom} (frame
    // pixels before the translation) holds all that the drawing of its own
    // adds to the strip.
    int mExtraBoxKnown;
    float mExtraBox[4];

    bool operator==(const ObjDrawState& theOther) const;
    bool operator!=(const ObjDrawState& theOther) const { return !(*this == theOther); }
};

const int kMaxSequences = 32;
const int kSceneListCapacity = 50000;

class ObjBase
{
public:
    // What the checks of every update under a pause read of each object (the
    // listing, the draw state) comes first and together: those checks are
    // bound by the loads from memory.
    Anim* mStrip;
    int mDrawMode;
    bool mNotUpdatedYet;
    bool mHitTestable;
    bool mHidden;
    bool mWholePixels;
    uint64_t mSerial; // unique among all objects of the process
    float mParams[PARAM_COUNT];
    float mWorldParams[PARAM_COUNT];
    float mProgress;
    // Its children take neither its colour nor its own scale.
    bool mNoColourInherit;
    ObjBase* mParent;
    ObjBase* mOwner;
    int mKind;
    float mTimer;
    float mSpeed;
    int mDeleteIndex;
    KeySequence* mCurrentSequence;
    KeyFrame* mCurrentKeyFrame;
    int mSequenceCount;
    EffectSet* mEffectSet;
    int mObjectId;
    int mState;
    int mUserValue1;
    int mUserValue2;
    float mScreenX;
    float mScreenY;
    float mBaseParams[PARAM_COUNT];
    ObjBase* mFirstChild[LIST_COUNT];
    ObjBase* mNextSibling[LIST_COUNT];
    char mName[32];
    float mSizeW;
    float mSizeH;
    float mPrevX;
    float mPrevY;
    float mDeltaX;
    float mDeltaY;
    float mAvgDeltaX;
    float mAvgDeltaY;
    float mMaxAvgDelta;
    int mLayer;
    ObjBase* mEventTarget;
    ObjBase* mListener;
    bool mActive;
    ObjBase* mLastChild[LIST_COUNT];
    ObjBase* mPrevSibling[LIST_COUNT];
    // The paused walk's marks of a subtree in which nothing runs at the pause
    // level they were made for, and of the children of an object below which
    // nothing runs (0: none).
    uint64_t mFrozenMark = 0;
    uint64_t mChildrenFrozenMark = 0;
    // Read only when a sequence starts: last, out of the way of the rest.
    KeySequence* mSequences[kMaxSequences];

public:
    ObjBase();
    ObjBase(const ObjBase&) = delete;
    ObjBase& operator=(const ObjBase&) = delete;

    // Virtual operations, in slot order.
    virtual ~ObjBase();
    virtual void Restart();
    // Both act on obj, which need not be this object (an emitter takes its
    // particles back through its own Deactivate).
    virtual void Activate(ObjBase* obj, bool hidden);
    virtual void Deactivate(ObjBase* obj);
    virtual void OnSequenceEvent(ObjBase* obj);
    virtual bool Update();
    virtual void DeleteLater();
    virtual void Draw(Vesk::Graphics* g);
    // The mouse callbacks are called on mListener with the object itself.
    virtual bool OnMouseDown(ObjBase* obj, bool press);
    virtual bool OnClick(ObjBase* obj);
    virtual void OnMouseOver(ObjBase* obj, bool entered);
    virtual void OnMouseLeave(ObjBase* obj);
    virtual void SpareCallback(ObjBase* obj);
    virtual void Command(int code, int a, int b);
    // True when Draw shows what GetDrawState holds and changes nothing: a
    // layer drawn once may stand for it.
    virtual bool DrawShowsOnlyItsState() const;
    // What a Draw of its own shows beyond the strip, folded into one value.
    virtual uint64_t DrawExtraState() const;
    // Grows theBox {left, right, top, bottom} (frame pixels before the
    // translation) to take in what a Draw of its own adds to the strip, which
    // must be fills (a clip cuts them exactly); false when that cannot be
    // told, and the drawing may reach anywhere.
    virtual bool DrawExtraBox(float theBox[4]) const;
    // Whether Draw may draw the strip now: a strip whose picture was given
    // up comes back when it is drawn.
    virtual bool DrawReadsItsStrip() const;
    // Whether drawing now reads again a picture that was given up: only a
    // whole frame's drawing shows what that brings back.
    bool DrawReloadsItsPicture() const;
    // Called for every object of the frame's list before any is drawn.
    virtual void PrepareDraw();
    // True when this object's OnMouseOver and OnMouseLeave, as a listener,
    // change nothing at all; false unless a class says so.
    virtual bool MouseOverChangesNothing() const;

    // Object operations (this object is the one acted on).
    void SetParent(ObjBase* parent, ObjBase* owner);
    void SetParam(int index, float value);
    void SetParamInt(int index, int value);
    void SetXFromLeft(float x);
    void SetYFromTop(float y);
    void EnableMouse(float w, float h);
    void SetHidden(bool hidden);
    bool IsActive() const { return mActive; }
    void SetEventTarget(ObjBase* target);
    void SetListener(ObjBase* listener);
    void SetAdditive();
    void CreateEffectSet();
    // Takes ownership of seq; next is the sequence played when seq ends.
    // Returns seq's index, or -1 (seq deleted) when all 32 slots are used.
    int AddSequence(KeySequence* seq, KeySequence* next);
    // An index outside the sequences added is ignored.
    void PlaySequence(int index);
    void ClearSequences();
    void CopyFrom(ObjBase* src);
    void UpdateWorld();
    void UpdateSizeFromStrip();
    void ResetParams();
    void AppendChild(int list, ObjBase* child);
    void RemoveChild(int list, ObjBase* child);
    void GetDrawState(ObjDrawState& theState) const;

private:
    void ApplyKeyFrameStrip();
    void DrawStrip(Vesk::Graphics* g);
};

// Folds a value into a draw state's extra value.
uint64_t FoldDrawState(uint64_t theState, uint64_t theValue);
uint64_t FoldDrawState(uint64_t theState, float theValue);
// Grows a DrawExtraBox box to take in a fill of theWidth x theHeight pixels
// at (theX, theY); an empty fill adds nothing.
void AddFillToDrawBox(float theBox[4], int theX, int theY, int theWidth, int theHeight);

struct ScenePoint
{
    float mX;
    float mY;
};

// Module state: one scene per process.
extern ObjBase* gSceneRoot;
extern GameApp* gGameApp;
extern LevelObj* gCurrentLevel;
extern int gLiveObjectCount;
extern int gFrameCounter;
extern int gPauseLevel;
extern ObjBase* gDrawList[kSceneListCapacity];
extern int gDrawCount;
extern ObjBase* gDeleteList[kSceneListCapacity];
extern int gDeleteCount;
extern ObjBase* gHoverObject;
extern ObjBase* gPressedObject;
extern float gMinHitDepth;
extern ScenePoint gMouseWindowPos;
extern ScenePoint gMouseVirtualPos;
extern ScenePoint gMouseVirtualAvg;
extern bool gMouseButtonDown;
extern bool gMouseReleased;
extern int gLastKeyCode;
extern char gLastTypedChar;
extern float gPositionScaleX;
extern float gPositionScaleY;

// Module operations.
void InitScene(GameApp* app);
void SceneTick(int frame);
void SceneDraw(Vesk::Graphics* g);
// The list SceneDraw draws, collected (or the hover pass's, when it holds);
// SceneDrawDone after drawing it lets the next frame collect its own.
void SceneCollectForDraw();
void SceneBeforeDraw();
void SceneDrawDone();
// The draw states of the current draw list, in its order.
void CaptureDrawStates(std::vector<ObjDrawState>& theStates);
// Whether the current draw list shows just what theStates hold.
bool DrawStatesMatch(const std::vector<ObjDrawState>& theStates);
void SceneHoverPass();
bool SceneMouseDown();
void SceneMouseDrag(int x, int y);
void SceneMouseUp();
// Input handled outside the passes: the next frame collects its own list.
void SceneInputArrived();
void SetMousePos(int x, int y);
// A typed character or a pressed key waits behind those not yet taken, so
// what comes faster than the updates is taken whole and in order.
void SetTypedChar(char c);
void SetKeyCode(int code);
// gLastKeyCode or gLastTypedChar = the oldest waiting key or character
// unless one is already there; false when none is. Its user clears what it
// took (TakeKeyCode for a key).
bool NextTypedInput();
// Forgets every typed character and key not yet taken.
void ClearTypedChars();
int TakeKeyCode();
void SetPauseLevel(int level);
void SetMinHitDepth(float depth);
float GetMinHitDepth();
void SetCurrentLevel(LevelObj* level);
void ApplyScreenScale();

// The passes SceneTick and SceneDraw are made of.
bool UpdateTree(ObjBase* obj);
bool UpdateTreePaused(ObjBase* obj);
// Counts every change to the scene's child lists.
extern uint64_t gSceneLinkChanges;
// Counts every change that reaches the scene through this module: objects
// made, deleted, linked, set through their operations or updated, their
// callbacks, input, drawing. Under a pause only what runs changes anything,
// so while it stands still the scene shows what it showed.
extern uint64_t gSceneChanges;
inline void NoteSceneChange()
{
    ++gSceneChanges;
}
void CollectDrawList(ObjBase* obj);
