// The module state of the scene and the passes run over it once per frame:
// the update pass with deferred deletion, the depth-sorted draw pass with
// hover picking, and the mouse and key routing between frames.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/ObjBase.h"

ObjBase* gSceneRoot = nullptr;
GameApp* gGameApp = nullptr;
LevelObj* gCurrentLevel = nullptr;
int gLiveObjectCount = 0;
int gFrameCounter = 0;
int gPauseLevel = 0;
ObjBase* gDrawList[kSceneListCapacity];
int gDrawCount = 0;
ObjBase* gDeleteList[kSceneListCapacity];
int gDeleteCount = 0;
ObjBase* gHoverObject = nullptr;
ObjBase* gPressedObject = nullptr;
float gMinHitDepth = 0;
ScenePoint gMouseWindowPos = {0, 0};
ScenePoint gMouseVirtualPos = {0, 0};
ScenePoint gMouseVirtualAvg = {0, 0};
bool gMouseButtonDown = false;
bool gMouseReleased = false;
int gLastKeyCode = 0;
char gLastTypedChar = 0;
float gPositionScaleX = 1;
float gPositionScaleY = 1;

// The hover pass's list, kept for the frame drawn after it: nothing but
// input and deleted objects changes the scene between an update and its
// frame.
static bool gDrawListKept = false;

const int kKindRoot = 1;

namespace
{
// A press no update has seen yet: its release waits for one, so a press and
// release between two updates still shows as a held button to the screens
// that look at gMouseButtonDown once per update.
bool gPressUnseen = false;
bool gReleaseWaiting = false;
// Where the last hover pass looked: a press made after the pointer moved
// picks again, so it goes to what is under the pointer now.
ScenePoint gHoverPickedAt = {0, 0};
// Characters typed and keys pressed and not yet taken, oldest first (a key
// as kKeyEntry + its code); gLastTypedChar or gLastKeyCode holds the one
// being taken. A pasted text is far shorter than the bound; past it the
// oldest go.
const int kTypedCapacity = 256;
const int kKeyEntry = 0x10000;
int gTypedInput[kTypedCapacity];
int gTypedFirst = 0;
int gTypedCount = 0;

void QueueTyped(int theEntry)
{
    // With nothing waiting it is the one being taken at once.
    if (!gLastTypedChar && !gLastKeyCode && gTypedCount == 0)
    {
        if (theEntry >= kKeyEntry)
            gLastKeyCode = theEntry - kKeyEntry;
        else
            gLastTypedChar = (char)theEntry;
        return;
    }
    if (gTypedCount == kTypedCapacity)
    {
        gTypedFirst = (gTypedFirst + 1) % kTypedCapacity;
        --gTypedCount;
    }
    gTypedInput[(gTypedFirst + gTypedCount++) % kTypedCapacity] = theEntry;
}
} // namespace

void InitScene(GameApp* app)
{
    NoteSceneChange();
    gGameApp = app;
    gPressUnseen = gReleaseWaiting = false;
    gHoverPickedAt = gMouseVirtualPos;
    ClearTypedChars();
    if (!app || gSceneRoot)
        return;
    Anim::SetStripApplication();
    ObjBase* root = new ObjBase();
    root->mKind = kKindRoot;
    root->SetParam(PARAM_X, app->mWidth * 0.5f);
    root->SetParam(PARAM_Y, app->mHeight * 0.5f);
    root->SetParam(PARAM_DEPTH, 0);
    root->mParent = nullptr;
    gSceneRoot = root;
}

namespace
{
// The objects lie all over the heap: asking for the lines an update reads
// of the siblings after this one while it updates lets those loads overlap.
void PrefetchForUpdate(const ObjBase* obj)
{
    __builtin_prefetch(obj);
    __builtin_prefetch(&obj->mCurrentSequence);
    __builtin_prefetch(&obj->mParams[PARAM_FRAME]);
    __builtin_prefetch(&obj->mWorldParams[PARAM_X]);
    __builtin_prefetch(&obj->mNextSibling[LIST_ACTIVE]);
    // A derived class's own members start there.
    __builtin_prefetch(reinterpret_cast<const char*>(obj) + sizeof(ObjBase));
}

// What the lines asked for one sibling earlier point at: its sequence.
void PrefetchReached(const ObjBase* obj)
{
    if (obj->mCurrentSequence)
        __builtin_prefetch(obj->mCurrentSequence);
}
} // namespace

bool UpdateTree(ObjBase* obj)
{
    NoteSceneChange();
    if (!obj->Update())
        return false;
    ObjBase* child = obj->mFirstChild[LIST_ACTIVE];
    if (child && child->mNextSibling[LIST_ACTIVE])
        PrefetchForUpdate(child->mNextSibling[LIST_ACTIVE]);
    while (child)
    {
        // Read before the child updates: one that deactivates itself does
        // not break the walk.
        ObjBase* next = child->mNextSibling[LIST_ACTIVE];
        if (next)
        {
            PrefetchReached(next);
            if (ObjBase* after = next->mNextSibling[LIST_ACTIVE])
                PrefetchForUpdate(after);
        }
        UpdateTree(child);
        child = next;
    }
    return true;
}

uint64_t gSceneLinkChanges = 0;
uint64_t gSceneChanges = 0;

namespace
{
// A paused walk marks each subtree in which no object runs at the pause
// level it was made for (0: none), and each object below which none runs;
// the next walk passes over the marked subtrees, and the children of the
// marked objects, while the child lists are as they were when the marks
// were made (the walk would visit them and update nothing). A layer is set
// before its object is first linked.
uint64_t gFrozenMark = 1;
bool gFrozenMarksHold = false;
uint64_t gFrozenMarkLinks = 0;
int gFrozenMarkLevel = -1;
uint64_t gWalkLinks = 0;

bool MarkHolds(uint64_t theMark)
{
    return gFrozenMarksHold && theMark == gFrozenMark && gSceneLinkChanges == gWalkLinks;
}

bool PausedWalk(ObjBase* obj, bool& theRuns)
{
    if (MarkHolds(obj->mFrozenMark))
    {
        theRuns = false;
        return true;
    }
    bool runs = obj->mLayer < gPauseLevel;
    if (runs)
        NoteSceneChange();
    bool result = runs ? obj->Update() : true;
    bool childrenRun = !result; // not walked: nothing learnt
    if (result && !MarkHolds(obj->mChildrenFrozenMark))
        for (ObjBase* child = obj->mFirstChild[LIST_ACTIVE]; child;)
        {
            ObjBase* next = child->mNextSibling[LIST_ACTIVE];
            bool childRuns = false;
            PausedWalk(child, childRuns);
            childrenRun = childrenRun || childRuns;
            child = next;
        }
    obj->mChildrenFrozenMark = childrenRun ? 0 : gFrozenMark;
    runs = runs || childrenRun;
    obj->mFrozenMark = runs ? 0 : gFrozenMark;
    theRuns = runs;
    return result;
}
} // namespace

bool UpdateTreePaused(ObjBase* obj)
{
    gFrozenMarksHold = gFrozenMarkLevel == gPauseLevel && gFrozenMarkLinks == gSceneLinkChanges;
    if (!gFrozenMarksHold)
        ++gFrozenMark;
    gWalkLinks = gSceneLinkChanges;
    bool runs = false;
    bool result = PausedWalk(obj, runs);
    // Marks made before a change in this walk may be out of date.
    if (gSceneLinkChanges != gWalkLinks)
        ++gFrozenMark;
    gFrozenMarkLinks = gSceneLinkChanges;
    gFrozenMarkLevel = gPauseLevel;
    return result;
}

void SceneTick(int frame)
{
    gFrameCounter = frame;
    gDrawListKept = false;
    if (!gSceneRoot)
        return;
    // The pause sleep of the original loop is left to the main loop, which
    // owns timing.
    if (gPauseLevel > 0)
        UpdateTreePaused(gSceneRoot);
    else
        UpdateTree(gSceneRoot);
    for (int i = 0; i < gDeleteCount; ++i)
        if (ObjBase* obj = gDeleteList[i])
        {
            gDeleteList[i] = nullptr;
            obj->mDeleteIndex = -1;
            delete obj;
        }
    gDeleteCount = 0;
    // The updates have seen the press: a release that waited takes effect.
    gPressUnseen = false;
    if (gReleaseWaiting)
    {
        gReleaseWaiting = false;
        gMouseButtonDown = false;
    }
}

namespace
{
// What the last collection walked, in walk order, with all that decided
// whether each object was listed and where it sorts. While the root, the
// child lists and these are as they were, a new collection would list the
// same objects in the same order and the sort would give the same list, so
// the list is kept.
struct WalkedObj
{
    ObjBase* mObj;
    uint32_t mDepthBits;
    uint32_t mFlags;
};
const uint32_t kListed = 1;
const uint32_t kHitTestable = 2;
std::vector<WalkedObj> gWalked;
bool gWalkedValid = false;
uint64_t gWalkedRoot = 0;
uint64_t gWalkedLinks = 0;
// The scene's change count when the walk was last found to hold.
uint64_t gWalkedSeen = 0;
// The kept list and, in its order, the positions of its hit-testable objects.
int gSortedCount = 0;
std::vector<int> gHitPositions;

bool Listed(const ObjBase* obj)
{
    return !obj->mHidden && !obj->mNotUpdatedYet && (obj->mStrip || obj->mHitTestable);
}

uint32_t WalkFlags(const ObjBase* obj)
{
    return (Listed(obj) ? kListed : 0) | (obj->mHitTestable ? kHitTestable : 0);
}

uint32_t DepthBits(const ObjBase* obj)
{
    uint32_t bits;
    memcpy(&bits, &obj->mWorldParams[PARAM_DEPTH], sizeof bits);
    return bits;
}

void WalkAndCollect(ObjBase* obj)
{
    uint32_t flags = WalkFlags(obj);
    gWalked.push_back({obj, DepthBits(obj), flags});
    if (flags & kListed)
    {
        if (gDrawCount < kSceneListCapacity)
            gDrawList[gDrawCount++] = obj;
        else if (gDrawCount == kSceneListCapacity)
        {
            OutputDebugStringA("SceneDraw: the draw list is full, later objects are not drawn\n");
            ++gDrawCount; // logged once per pass
        }
    }
    for (ObjBase* child = obj->mFirstChild[LIST_ACTIVE]; child; child = child->mNextSibling[LIST_ACTIVE])
        WalkAndCollect(child);
}

// The objects lie all over the heap: asking for the lines that the checks
// read a few objects ahead lets those loads overlap instead of queueing.
// A load from memory takes about as long as checking a dozen objects whose
// lines have come in.
const size_t kLookAhead = 16;

void PrefetchForWalk(const ObjBase* obj)
{
    __builtin_prefetch(&obj->mStrip);
    __builtin_prefetch(&obj->mHidden);
    __builtin_prefetch(&obj->mWorldParams[PARAM_DEPTH]);
}

bool WalkedStillHolds()
{
    if (!gWalkedValid || !gSceneRoot || gSceneRoot->mSerial != gWalkedRoot || gSceneLinkChanges != gWalkedLinks)
        return false;
    // Under a pause nothing that did not count as a change ran since.
    if (gPauseLevel > 0 && gWalkedSeen == gSceneChanges)
        return true;
    size_t count = gWalked.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (i + kLookAhead < count)
            PrefetchForWalk(gWalked[i + kLookAhead].mObj);
        const WalkedObj& walked = gWalked[i];
        if (walked.mFlags != WalkFlags(walked.mObj) || walked.mDepthBits != DepthBits(walked.mObj))
            return false;
    }
    gWalkedSeen = gSceneChanges;
    return true;
}
} // namespace

void CollectDrawList(ObjBase* obj)
{
    gWalkedValid = false;
    gWalked.clear();
    WalkAndCollect(obj);
}

static bool CompareDepth(const ObjBase* a, const ObjBase* b)
{
    return a->mWorldParams[PARAM_DEPTH] < b->mWorldParams[PARAM_DEPTH];
}

static bool UnderMouse(const ObjBase* obj)
{
    float dx = fabsf(obj->mParams[PARAM_OFFSET_X] + obj->mScreenX - gMouseVirtualPos.mX);
    float dy = fabsf(obj->mParams[PARAM_OFFSET_Y] + obj->mScreenY - gMouseVirtualPos.mY);
    float halfW, halfH;
    if (obj->mStrip)
    {
        halfW = obj->mStrip->GetCellWidth() / 2;
        halfH = obj->mStrip->GetCellHeight() / 2;
    }
    else
    {
        halfW = obj->mSizeW / 2;
        halfH = obj->mSizeH / 2;
    }
    return dx <= halfW && dy <= halfH;
}

// Gathers what is shown, in drawing order.
static void CollectSortedDrawList()
{
    if (WalkedStillHolds())
    {
        gDrawCount = gSortedCount;
        return;
    }
    gDrawCount = 0;
    gWalked.clear();
    WalkAndCollect(gSceneRoot);
    // A full list is collected anew each time, so the overflow is still told.
    gWalkedValid = gDrawCount <= kSceneListCapacity;
    gWalkedRoot = gSceneRoot->mSerial;
    gWalkedLinks = gSceneLinkChanges;
    gWalkedSeen = gSceneChanges;
    if (gDrawCount > kSceneListCapacity)
        gDrawCount = kSceneListCapacity;
    std::sort(gDrawList, gDrawList + gDrawCount, CompareDepth);
    gSortedCount = gDrawCount;
    gHitPositions.clear();
    for (int i = 0; i < gDrawCount; ++i)
        if (gDrawList[i]->mHitTestable)
            gHitPositions.push_back(i);
}

void SceneCollectForDraw()
{
    if (!gSceneRoot)
    {
        gDrawCount = 0;
        return;
    }
    // A deleted object empties the list, so an empty one is collected again.
    if (!gDrawListKept || gDrawCount == 0)
        CollectSortedDrawList();
    gDrawListKept = true;
}

void SceneBeforeDraw()
{
    NoteSceneChange();
    for (int i = 0; i < gDrawCount; ++i)
        gDrawList[i]->PrepareDraw();
}

void SceneDrawDone()
{
    gDrawListKept = false;
}

void CaptureDrawStates(std::vector<ObjDrawState>& theStates)
{
    theStates.resize((size_t)gDrawCount);
    for (int i = 0; i < gDrawCount; ++i)
        gDrawList[i]->GetDrawState(theStates[(size_t)i]);
}

bool DrawStatesMatch(const std::vector<ObjDrawState>& theStates)
{
    if (theStates.size() != (size_t)gDrawCount)
        return false;
    ObjDrawState state;
    for (int i = 0; i < gDrawCount; ++i)
    {
        if (i + (int)kLookAhead < gDrawCount)
        {
            const ObjBase* ahead = gDrawList[i + kLookAhead];
            __builtin_prefetch(ahead); // its table of virtual operations and strip
            __builtin_prefetch(&ahead->mHidden);
            __builtin_prefetch(&ahead->mSerial);
            __builtin_prefetch(&ahead->mParams[PARAM_FRAME]);
            __builtin_prefetch(&ahead->mWorldParams[PARAM_X]);
            __builtin_prefetch(&ahead->mWorldParams[PARAM_EXTRA_HEIGHT]);
        }
        gDrawList[i]->GetDrawState(state);
        if (state != theStates[(size_t)i])
            return false;
    }
    return true;
}

void SceneDraw(Vesk::Graphics* g)
{
    SceneCollectForDraw();
    SceneBeforeDraw();
    // A destructor run by a callback empties the list; the walk then ends.
    for (int i = 0; i < gDrawCount; ++i)
        gDrawList[i]->Draw(g);
    SceneDrawDone();
}

// The object under the pointer is found once per update, over what that
// update shows in drawing order, rather than while drawing: how many frames
// are drawn between updates, and whether input came before or after one,
// differs between a run and its demo played back.
void SceneHoverPass()
{
    ObjBase* previous = gHoverObject;
    gHoverObject = nullptr;
    gDrawCount = 0;
    gHoverPickedAt = gMouseVirtualPos;
    if (!gSceneRoot)
        return;
    CollectSortedDrawList();
    gDrawListKept = true;
    for (int i : gHitPositions)
    {
        ObjBase* obj = gDrawList[i];
        if (obj->mWorldParams[PARAM_DEPTH] >= gMinHitDepth && UnderMouse(obj))
        {
            gHoverObject = obj;
            if (!obj->mListener->MouseOverChangesNothing())
                NoteSceneChange();
            obj->mListener->OnMouseOver(obj, obj != previous);
            break;
        }
    }
    if (previous && previous != gHoverObject)
    {
        if (!previous->mListener->MouseOverChangesNothing())
            NoteSceneChange();
        previous->mListener->OnMouseLeave(previous);
    }
    // The callbacks may have changed what is shown.
    if (gHoverObject || (previous && previous != gHoverObject))
        gDrawListKept = false;
}

void SceneInputArrived()
{
    NoteSceneChange();
    gDrawListKept = false;
}

bool SceneMouseDown()
{
    if (gMouseVirtualPos.mX != gHoverPickedAt.mX || gMouseVirtualPos.mY != gHoverPickedAt.mY)
        SceneHoverPass();
    SceneInputArrived();
    gMouseButtonDown = true;
    gMouseReleased = false;
    gPressUnseen = true;
    gReleaseWaiting = false;
    if (!gHoverObject)
    {
        gPressedObject = nullptr;
        return false;
    }
    ObjBase* hover = gHoverObject;
    bool result = hover->mListener->OnMouseDown(hover, true);
    gPressedObject = gHoverObject;
    return result;
}

void SceneMouseDrag(int x, int y)
{
    // A drag that does not move is no drag: the position report of a
    // button's own message comes so, and a demo records none of it.
    if ((float)x == gMouseWindowPos.mX && (float)y == gMouseWindowPos.mY)
        return;
    SceneInputArrived();
    gMouseButtonDown = true;
    SetMousePos(x, y);
    if (ObjBase* hover = gHoverObject)
        hover->mListener->OnMouseDown(hover, false);
}

void SceneMouseUp()
{
    SceneInputArrived();
    if (gPressUnseen && gMouseButtonDown)
        gReleaseWaiting = true;
    else
        gMouseButtonDown = false;
    gMouseReleased = true;
    if (ObjBase* pressed = gPressedObject)
        pressed->mListener->OnClick(pressed);
}

void SetMousePos(int x, int y)
{
    NoteSceneChange();
    ScenePoint previous = gMouseVirtualPos;
    gMouseWindowPos = {(float)x, (float)y};
    float toVirtualX = gGameApp ? gGameApp->mWindowToVirtualX : 1.0f;
    float toVirtualY = gGameApp ? gGameApp->mWindowToVirtualY : 1.0f;
    gMouseVirtualPos = {x * toVirtualX - 960, y * toVirtualY - 600};
    gMouseVirtualAvg = {(gMouseVirtualPos.mX + previous.mX) * 0.5f,
                        (gMouseVirtualPos.mY + previous.mY) * 0.5f};
}

void SetTypedChar(char c)
{
    NoteSceneChange();
    if (c)
        QueueTyped((unsigned char)c);
}

void SetKeyCode(int code)
{
    NoteSceneChange();
    if (code > 0)
        QueueTyped(kKeyEntry + code);
}

bool NextTypedInput()
{
    NoteSceneChange();
    if (gLastTypedChar || gLastKeyCode)
        return true;
    if (gTypedCount == 0)
        return false;
    int entry = gTypedInput[gTypedFirst];
    gTypedFirst = (gTypedFirst + 1) % kTypedCapacity;
    --gTypedCount;
    if (entry >= kKeyEntry)
        gLastKeyCode = entry - kKeyEntry;
    else
        gLastTypedChar = (char)entry;
    return true;
}

void ClearTypedChars()
{
    NoteSceneChange();
    gLastTypedChar = 0;
    gLastKeyCode = 0;
    gTypedFirst = gTypedCount = 0;
}

int TakeKeyCode()
{
    NoteSceneChange();
    int code = gLastKeyCode;
    gLastKeyCode = 0;
    return code;
}

void SetPauseLevel(int level)
{
    NoteSceneChange();
    gPauseLevel = level;
}

void SetMinHitDepth(float depth)
{
    NoteSceneChange();
    gMinHitDepth = depth;
}

float GetMinHitDepth()
{
    return gMinHitDepth;
}

void SetCurrentLevel(LevelObj* level)
{
    NoteSceneChange();
    gCurrentLevel = level;
}

void ApplyScreenScale()
{
    NoteSceneChange();
    gPositionScaleX = gScreenScaleX;
    gPositionScaleY = gScreenScaleY;
}
