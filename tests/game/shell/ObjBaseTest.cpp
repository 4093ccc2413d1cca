#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

using namespace ShellTests;

namespace
{
// Writes every mouse callback it gets as a line.
class Recorder : public ObjBase
{
public:
    std::vector<std::string>* mLog;
    explicit Recorder(std::vector<std::string>* theLog) : mLog(theLog) {}
    std::string Name(ObjBase* obj) { return std::to_string(obj->mObjectId); }
    bool OnMouseDown(ObjBase* obj, bool press) override
    {
        mLog->push_back((press ? "down " : "drag ") + Name(obj));
        return true;
    }
    bool OnClick(ObjBase* obj) override
    {
        mLog->push_back("click " + Name(obj));
        return true;
    }
    void OnMouseOver(ObjBase* obj, bool entered) override
    {
        mLog->push_back((entered ? "enter " : "over ") + Name(obj));
    }
    void OnMouseLeave(ObjBase* obj) override { mLog->push_back("leave " + Name(obj)); }
};

class Counted : public ObjBase
{
public:
    int* mDeaths;
    explicit Counted(int* theDeaths) : mDeaths(theDeaths) {}
    ~Counted() override { ++*mDeaths; }
};

// A sequence of one long key frame that adds step to x every update.
KeySequence* Drift(float step)
{
    KeyFrame* kf = new KeyFrame();
    kf->SetLength(1000);
    kf->AddParamKey(false, PARAM_X, step, MOD_ADD, 0, 0, 0, nullptr);
    KeySequence* seq = new KeySequence();
    seq->AddFrame(kf, nullptr);
    return seq;
}
} // namespace

class ObjBaseTest : public SceneTest
{
protected:
    // A frame's drawing and the pass that finds what the pointer is over.
    void Draw()
    {
        Vesk::MemoryImage screen;
        screen.CreateEmpty(64, 64);
        Vesk::Graphics g(&screen);
        SceneDraw(&g);
        SceneHoverPass();
    }
    // A hit-testable object of size box 20 x 20 at (x, y) with the given depth.
    ObjBase* Target(int theId, float theX, float theY, float theDepth)
    {
        ObjBase* obj = Make();
        obj->mObjectId = theId;
        obj->SetParam(PARAM_X, theX);
        obj->SetParam(PARAM_Y, theY);
        obj->SetParam(PARAM_DEPTH, theDepth);
        obj->EnableMouse(20, 20);
        obj->SetListener(mRecorder);
        return obj;
    }
    void SetUp() override
    {
        SceneTest::SetUp();
        mRecorder = new Recorder(&mLog);
    }
    std::vector<std::string> mLog;
    Recorder* mRecorder = nullptr;
};

TEST_F(ObjBaseTest, NewObjectsStartInFrontOfEarlierOnes)
{
    ObjBase* first = Make();
    EXPECT_FLOAT_EQ(first->mParams[PARAM_DEPTH], gLiveObjectCount / 10000000.0f);
    ObjBase* second = Make();
    EXPECT_FLOAT_EQ(second->mParams[PARAM_DEPTH] - first->mParams[PARAM_DEPTH], 1e-7f);
    EXPECT_FALSE(second->mActive && second->mHidden);
    EXPECT_EQ(second->mParent, gSceneRoot);
}

TEST_F(ObjBaseTest, PauseFreezesLayersAtOrAboveTheLevelButVisitsTheirChildren)
{
    struct Case
    {
        int pauseLevel;
        int parentLayer, childLayer;
        bool parentMoves, childMoves;
    } cases[] = {
        {0, 2, 1, true, true},
        {2, 2, 1, false, true},
        {1, 2, 1, false, false},
        {1, 1, 0, false, true},
    };
    for (const Case& c : cases)
    {
        ObjBase* parent = Make();
        ObjBase* child = Make(parent);
        parent->mLayer = c.parentLayer;
        child->mLayer = c.childLayer;
        parent->AddSequence(Drift(1), nullptr);
        child->AddSequence(Drift(1), nullptr);
        parent->Restart();
        child->Restart();
        SetPauseLevel(c.pauseLevel);
        for (int frame = 1; frame <= 3; ++frame)
            SceneTick(frame);
        SetPauseLevel(0);
        EXPECT_EQ(parent->mParams[PARAM_X] != 0, c.parentMoves) << "pause " << c.pauseLevel;
        EXPECT_EQ(child->mParams[PARAM_X] != 0, c.childMoves) << "pause " << c.pauseLevel;
        delete parent;
    }
}

// Counts its updates; on the update numbered mWakeAt it activates mWakes.
class CountingObj : public ObjBase
{
public:
    int mUpdates = 0;
    int mWakeAt = 0;
    ObjBase* mWakes = nullptr;
    bool Update() override
    {
        if (++mUpdates == mWakeAt && mWakes)
            mWakes->Activate(mWakes, false);
        return ObjBase::Update();
    }
};

// Frozen subtrees are passed over once the walk knows nothing runs in them;
// what joins them, between updates or during one, still runs at once.
TEST_F(ObjBaseTest, PausedUpdatesSeeObjectsThatJoinAFrozenSubtree)
{
    auto made = [](ObjBase* theParent, int theLayer, bool theActive) {
        CountingObj* obj = new CountingObj();
        obj->SetParent(theParent, nullptr);
        obj->mLayer = theLayer;
        if (theActive)
            obj->Activate(obj, false);
        return obj;
    };
    CountingObj* waker = made(nullptr, 1, true);
    CountingObj* frozen = made(nullptr, 2, true);
    CountingObj* frozenChild = made(frozen, 2, true);
    // Below an object that runs, over frozen children.
    CountingObj* running = made(nullptr, 1, true);
    CountingObj* frozenToo = made(running, 2, true);
    CountingObj* joinsDuring = made(frozenToo, 1, false);
    CountingObj* joinsBetween = made(frozenChild, 1, false);
    CountingObj* runningToo = made(nullptr, 1, true);
    CountingObj* frozenThree = made(runningToo, 2, true);
    CountingObj* joinsBetweenBelowRunning = made(frozenThree, 1, false);
    waker->mWakeAt = 5;
    waker->mWakes = joinsDuring;
    SetPauseLevel(2);
    for (int frame = 1; frame <= 3; ++frame)
        SceneTick(frame);
    joinsBetween->Activate(joinsBetween, false);
    joinsBetweenBelowRunning->Activate(joinsBetweenBelowRunning, false);
    SceneTick(4);
    EXPECT_EQ(joinsBetween->mUpdates, 1);
    EXPECT_EQ(joinsBetweenBelowRunning->mUpdates, 1);
    SceneTick(5);
    EXPECT_EQ(joinsDuring->mUpdates, 1) << "activated by an earlier update of the same pass";
    for (int frame = 6; frame <= 8; ++frame)
        SceneTick(frame);
    SetPauseLevel(0);
    EXPECT_EQ(waker->mUpdates, 8);
    EXPECT_EQ(running->mUpdates, 8);
    EXPECT_EQ(frozenToo->mUpdates, 0);
    EXPECT_EQ(frozenThree->mUpdates, 0);
    EXPECT_EQ(joinsBetween->mUpdates, 5);
    EXPECT_EQ(joinsBetweenBelowRunning->mUpdates, 5);
    EXPECT_EQ(joinsDuring->mUpdates, 4);
    EXPECT_EQ(frozen->mUpdates, 0);
    EXPECT_EQ(frozenChild->mUpdates, 0);
    SceneTick(9);
    EXPECT_EQ(frozenChild->mUpdates, 1) << "unpaused";
    // A lower pause level freezes what the marks of the higher one let run.
    SetPauseLevel(1);
    SceneTick(10);
    SetPauseLevel(0);
    EXPECT_EQ(joinsBetween->mUpdates, 6);
    EXPECT_EQ(joinsBetweenBelowRunning->mUpdates, 6);
    EXPECT_EQ(waker->mUpdates, 9);
    EXPECT_EQ(running->mUpdates, 9);
    delete waker;
    delete frozen;
    delete running;
    delete runningToo;
}

TEST_F(ObjBaseTest, InactiveParentFreezesItsSubtreeAndHiddenParentStillUpdates)
{
    ObjBase* frozen = Make();
    ObjBase* frozenChild = Make(frozen);
    frozenChild->AddSequence(Drift(1), nullptr);
    frozen->Deactivate(frozen);
    ObjBase* hidden = Make();
    hidden->SetHidden(true);
    ObjBase* shownChild = Make(hidden, Strip(3, 3));
    SceneTick(1);
    EXPECT_EQ(frozenChild->mParams[PARAM_X], 0);
    EXPECT_FALSE(hidden->mNotUpdatedYet);
    Draw();
    ASSERT_EQ(gDrawCount, 1);
    EXPECT_EQ(gDrawList[0], shownChild);
}

TEST_F(ObjBaseTest, AnObjectIsFirstDrawnAfterItsFirstUpdate)
{
    ObjBase* obj = Make(nullptr, Strip(3, 3));
    Draw();
    EXPECT_EQ(gDrawCount, 0);
    SceneTick(1);
    Draw();
    EXPECT_EQ(gDrawCount, 1);
    (void)obj;
}

TEST_F(ObjBaseTest, LowestDepthHitAtOrAboveTheMinimumDepthWins)
{
    Target(1, 0, 0, 5);
    Target(2, 5, 5, 3);
    SceneTick(1);
    MouseAt(4, 4);
    struct Case
    {
        float minDepth;
        ObjBase* expected; // by id below
        int id;
    } cases[] = {{0, nullptr, 2}, {3, nullptr, 2}, {4, nullptr, 1}, {6, nullptr, 0}};
    for (const Case& c : cases)
    {
        SetMinHitDepth(c.minDepth);
        Draw();
        int id = gHoverObject ? gHoverObject->mObjectId : 0;
        EXPECT_EQ(id, c.id) << "minimum depth " << c.minDepth;
    }
}

TEST_F(ObjBaseTest, MovingBetweenObjectsEntersTheNewOneThenLeavesTheOld)
{
    Target(1, 0, 0, 1);
    Target(2, 100, 0, 1);
    SceneTick(1);
    MouseAt(0, 0);
    Draw();
    Draw();
    MouseAt(100, 0);
    Draw();
    MouseAt(500, 0);
    Draw();
    EXPECT_EQ(mLog, (std::vector<std::string>{"enter 1", "over 1", "enter 2", "leave 1", "leave 2"}));
}

TEST_F(ObjBaseTest, DragReportWhereThePointerIsChangesNothing)
{
    Target(1, 0, 0, 1);
    SceneTick(1);
    MouseAt(-2, 0);
    MouseAt(0, 0);
    Draw();
    EXPECT_TRUE(SceneMouseDown());
    float average = gMouseVirtualAvg.mX;
    // A button's own message reports the pointer so; a played demo has none.
    SceneMouseDrag((int)gMouseWindowPos.mX, (int)gMouseWindowPos.mY);
    EXPECT_EQ(gMouseVirtualAvg.mX, average);
    SceneMouseUp();
    EXPECT_EQ(mLog, (std::vector<std::string>{"enter 1", "down 1", "click 1"}));
}

TEST_F(ObjBaseTest, ReleaseAwayFromThePressedObjectStillClicks)
{
    Target(1, 0, 0, 1);
    SceneTick(1);
    MouseAt(300, 300);
    Draw();
    SceneMouseDown();
    SceneMouseUp();
    EXPECT_TRUE(mLog.empty()) << "a press over nothing clicks nothing";

    MouseAt(0, 0);
    Draw();
    EXPECT_TRUE(SceneMouseDown());
    SceneMouseDrag(1260, 900);
    Draw();
    EXPECT_EQ(gHoverObject, nullptr);
    SceneMouseUp();
    EXPECT_EQ(mLog, (std::vector<std::string>{"enter 1", "down 1", "drag 1", "leave 1", "click 1"}));
    EXPECT_TRUE(gMouseReleased);
}

TEST_F(ObjBaseTest, DeleteLaterTwiceDeletesOnceAndSkipsObjectsGoneWithTheirParent)
{
    int deaths = 0;
    Counted* parent = new Counted(&deaths);
    Counted* child = new Counted(&deaths);
    child->SetParent(parent, nullptr);
    parent->DeleteLater();
    parent->DeleteLater();
    child->DeleteLater();
    EXPECT_EQ(gDeleteCount, 2);
    SceneTick(1);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(gDeleteCount, 0);
}

TEST_F(ObjBaseTest, SequenceEndingOnDeleteAtEndStopsTheSubtreeAndDeletesTheObject)
{
    int deaths = 0;
    Counted* obj = new Counted(&deaths);
    obj->Activate(obj, false);
    ObjBase* child = Make(obj);
    child->AddSequence(Drift(1), nullptr);
    KeyFrame* kf = new KeyFrame();
    kf->SetLength(0);
    kf->SetDeleteAtEnd();
    KeySequence* seq = new KeySequence();
    seq->AddFrame(kf, nullptr);
    obj->AddSequence(seq, nullptr);
    EXPECT_FALSE(obj->Update());
    SceneTick(1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ObjBaseTest, ChildPositionTurnsWithItsParentsRotation)
{
    struct Case
    {
        float rotation, scale, positionScale;
        float x, y;
        float worldDx, worldDy;
    } cases[] = {
        {0, 1, 1, 10, 0, 10, 0},
        {1.5707964f, 1, 1, 10, 0, 0, -10},
        {1.5707964f, 2, 0.5f, 10, 0, 0, -10},
        {3.1415927f, 1, 0.5f, 10, 4, -5, -2},
    };
    for (const Case& c : cases)
    {
        gPositionScaleX = gPositionScaleY = c.positionScale;
        ObjBase* parent = Make();
        parent->SetParam(PARAM_ROTATION, c.rotation);
        parent->SetParam(PARAM_SCALE_X, c.scale);
        parent->SetParam(PARAM_SCALE_Y, c.scale);
        parent->UpdateWorld();
        ObjBase* child = Make(parent);
        child->SetParam(PARAM_X, c.x);
        child->SetParam(PARAM_Y, c.y);
        child->UpdateWorld();
        EXPECT_NEAR(child->mWorldParams[PARAM_X] - parent->mWorldParams[PARAM_X], c.worldDx, 1e-4);
        EXPECT_NEAR(child->mWorldParams[PARAM_Y] - parent->mWorldParams[PARAM_Y], c.worldDy, 1e-4);
        EXPECT_FLOAT_EQ(child->mWorldParams[PARAM_ROTATION], c.rotation);
        delete parent;
    }
}

TEST_F(ObjBaseTest, ColourMultipliesDownUnlessTheParentSaysNot)
{
    ObjBase* parent = Make();
    parent->SetParam(PARAM_ALPHA, 0.5f);
    parent->UpdateWorld();
    ObjBase* child = Make(parent);
    child->SetParam(PARAM_ALPHA, 0.5f);
    child->UpdateWorld();
    EXPECT_FLOAT_EQ(child->mWorldParams[PARAM_ALPHA], 0.25f);
    parent->mNoColourInherit = true;
    child->UpdateWorld();
    EXPECT_FLOAT_EQ(child->mWorldParams[PARAM_ALPHA], 0.5f);
}

TEST_F(ObjBaseTest, SetParentRefusesToMoveAnObjectBelowItself)
{
    ObjBase* a = Make();
    ObjBase* b = Make(a);
    ObjBase* c = Make(b);
    a->SetParent(c, nullptr);
    a->SetParent(a, nullptr);
    EXPECT_EQ(a->mParent, gSceneRoot);
    EXPECT_EQ(c->mParent, b);
    b->SetParent(nullptr, a);
    EXPECT_EQ(b->mParent, gSceneRoot);
    EXPECT_EQ(b->mOwner, a);
    EXPECT_EQ(a->mFirstChild[LIST_ALL], nullptr);
}

TEST_F(ObjBaseTest, SequencesPastThe32ndAreDroppedAndBadIndexesIgnored)
{
    ObjBase* obj = Make();
    for (int i = 0; i < kMaxSequences; ++i)
        EXPECT_EQ(obj->AddSequence(Drift((float)i), nullptr), i);
    EXPECT_EQ(obj->AddSequence(Drift(99), nullptr), -1);
    EXPECT_EQ(obj->mSequenceCount, kMaxSequences);
    obj->PlaySequence(5);
    for (int index : {kMaxSequences, kMaxSequences + 1, -1})
    {
        obj->PlaySequence(index);
        EXPECT_EQ(obj->mCurrentSequence, obj->mSequences[5]);
    }
}

TEST_F(ObjBaseTest, FullDeleteAndDrawListsDropTheExtraObjectsUntouched)
{
    std::vector<ObjBase*> objects;
    for (int i = 0; i < kSceneListCapacity + 1; ++i)
    {
        ObjBase* obj = Make();
        obj->EnableMouse(1, 1);
        objects.push_back(obj);
    }
    SceneTick(1);
    Draw();
    EXPECT_EQ(gDrawCount, kSceneListCapacity);
    for (ObjBase* obj : objects)
        obj->DeleteLater();
    EXPECT_EQ(gDeleteCount, kSceneListCapacity);
    EXPECT_EQ(objects.back()->mDeleteIndex, -1);
    int before = gLiveObjectCount;
    SceneTick(2);
    EXPECT_EQ(gLiveObjectCount, before - kSceneListCapacity);
    EXPECT_EQ(gSceneRoot->mLastChild[LIST_ALL], objects.back());
}

namespace
{
// Counts the updates that see the button down, as the screens that wait for
// a click look at it.
class ButtonWatcher : public ObjBase
{
public:
    int mSeen = 0;
    bool Update() override
    {
        mSeen += gMouseButtonDown ? 1 : 0;
        return ObjBase::Update();
    }
};
} // namespace

TEST_F(ObjBaseTest, AQuickClickBetweenTwoUpdatesIsSeenByOneUpdate)
{
    struct Case
    {
        const char* name;
        const char* inputs; // d press, u release, t an update
        int seen;
        bool downAfter;
    } cases[] = {
        {"press and release between two updates", "duttt", 1, false},
        {"held over one update", "dtutt", 1, false},
        {"held over two updates", "dttut", 2, false},
        {"two quick clicks in one gap", "dudutt", 1, false},
        {"a click, then a press held", "dudtt", 2, true},
        {"nothing", "tt", 0, false},
    };
    for (const Case& c : cases)
    {
        ButtonWatcher* watcher = new ButtonWatcher();
        watcher->Activate(watcher, false);
        for (const char* p = c.inputs; *p; ++p)
        {
            if (*p == 'd')
                SceneMouseDown();
            else if (*p == 'u')
                SceneMouseUp();
            else
                SceneTick(1);
        }
        EXPECT_EQ(watcher->mSeen, c.seen) << c.name;
        EXPECT_EQ(gMouseButtonDown, c.downAfter) << c.name;
        delete watcher;
        SceneMouseUp();
        SceneTick(1);
    }
}

TEST_F(ObjBaseTest, AReleaseHeldForTheUpdateStillClicksAtOnce)
{
    Target(1, 0, 0, 1);
    SceneTick(1);
    MouseAt(0, 0);
    Draw();
    SceneMouseDown();
    SceneMouseUp();
    EXPECT_EQ(mLog, (std::vector<std::string>{"enter 1", "down 1", "click 1"}));
    EXPECT_TRUE(gMouseButtonDown) << "until an update has seen the press";
    EXPECT_TRUE(gMouseReleased);
    SceneTick(1);
    EXPECT_FALSE(gMouseButtonDown);
}

TEST_F(ObjBaseTest, APressAfterAMoveGoesToWhatIsUnderThePointerNow)
{
    Target(1, 0, 0, 1);
    Target(2, 300, 0, 1);
    SceneTick(1);
    MouseAt(0, 0);
    Draw();
    SceneMouseDown();
    SceneMouseUp();
    // A quick move and click, with no update between: the press picks again.
    MouseAt(300, 0);
    SceneMouseDown();
    SceneMouseUp();
    EXPECT_EQ(mLog, (std::vector<std::string>{"enter 1", "down 1", "click 1", "enter 2", "leave 1", "down 2",
                                              "click 2"}));
    // Pressed in place, nothing is picked again.
    mLog.clear();
    SceneMouseDown();
    SceneMouseUp();
    EXPECT_EQ(mLog, (std::vector<std::string>{"down 2", "click 2"}));
}

TEST_F(ObjBaseTest, TypedCharactersAndKeysWaitInOrderUntilTaken)
{
    // Letters and editing keys between two updates: taken as they came.
    ClearTypedChars();
    SetTypedChar('B');
    SetTypedChar('x');
    SetKeyCode(8);
    SetTypedChar('o');
    SetKeyCode(37);
    SetKeyCode(37);
    SetTypedChar('b');
    std::string taken;
    while (NextTypedInput())
    {
        if (int key = TakeKeyCode())
            taken += "<" + std::to_string(key) + ">";
        else
            taken += gLastTypedChar;
        gLastTypedChar = 0;
    }
    EXPECT_EQ(taken, "Bx<8>o<37><37>b");
    EXPECT_EQ(gLastTypedChar, 0);
    EXPECT_EQ(gLastKeyCode, 0);

    SetTypedChar('x');
    EXPECT_TRUE(NextTypedInput());
    EXPECT_TRUE(NextTypedInput()) << "a character not cleared is still the one being taken";
    EXPECT_EQ(gLastTypedChar, 'x');
    SetTypedChar('y');
    SetKeyCode(8);
    ClearTypedChars();
    EXPECT_FALSE(NextTypedInput());

    // A flood is bounded; the first, taken at once, and the newest that fit
    // keep their order.
    for (int i = 0; i < 100000; ++i)
        SetTypedChar((char)('a' + i % 26));
    int count = 0;
    bool inOrder = true;
    char expected = 0;
    for (; NextTypedInput(); ++count)
    {
        inOrder = inOrder && (count <= 1 || gLastTypedChar == expected);
        expected = (char)('a' + (gLastTypedChar - 'a' + 1) % 26);
        gLastTypedChar = 0;
    }
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(expected, 'a' + 100000 % 26) << "the last typed is kept";
    EXPECT_GT(count, 200);
    EXPECT_LT(count, 100000);
}

// The draw states decide whether a frame may be skipped or a layer copied:
// every change that moves a pixel must change the state, nothing else may.
TEST_F(ObjBaseTest, DrawStateChangesWithWhatTheObjectShows)
{
    struct Case
    {
        const char* name;
        void (*change)(ObjBase* obj);
        bool shows;
    } aCases[] = {
        {"nothing", [](ObjBase*) {}, false},
        {"position", [](ObjBase* obj) { obj->SetParam(PARAM_X, 11); }, true},
        {"a frame past the strip's only one", [](ObjBase* obj) { obj->SetParam(PARAM_FRAME, 1); }, false},
        {"alpha", [](ObjBase* obj) { obj->SetParam(PARAM_ALPHA, 0.5f); }, true},
        {"rotation", [](ObjBase* obj) { obj->SetParam(PARAM_ROTATION, 0.1f); }, true},
        {"draw mode", [](ObjBase* obj) { obj->SetAdditive(); }, true},
        {"depth alone", [](ObjBase* obj) { obj->SetParam(PARAM_DEPTH, 3); }, false},
        {"picture pixels", [](ObjBase* obj) { obj->mStrip->mPicture->MarkBitsChanged(); }, true},
    };
    for (const Case& c : aCases)
    {
        ObjBase* obj = Make(nullptr, Strip(3, 3));
        obj->SetParam(PARAM_X, 10);
        SceneTick(1);
        ObjDrawState before, after;
        obj->GetDrawState(before);
        c.change(obj);
        SceneTick(2);
        obj->GetDrawState(after);
        EXPECT_EQ(before != after, c.shows) << c.name;
        obj->DeleteLater();
        SceneTick(3);
    }
}

TEST_F(ObjBaseTest, DrawStatesOfTwoObjectsDifferEvenWhenTheyLookAlike)
{
    ObjBase* first = Make(nullptr, Strip(3, 3));
    ObjBase* second = Make(nullptr, Strip(3, 3));
    second->mStrip = first->mStrip;
    second->SetParam(PARAM_DEPTH, first->mParams[PARAM_DEPTH]);
    SceneTick(1);
    ObjDrawState a, b;
    first->GetDrawState(a);
    second->GetDrawState(b);
    EXPECT_NE(a, b);
}

namespace
{
// The draw list as a collection made from nothing gives it: the shown,
// updated objects with a strip or a hit box, in walk order, sorted by world
// depth with the same (unstable) sort.
void CollectFresh(ObjBase* obj, std::vector<ObjBase*>& theList)
{
    if (!obj->mHidden && !obj->mNotUpdatedYet && (obj->mStrip || obj->mHitTestable))
        theList.push_back(obj);
    for (ObjBase* child = obj->mFirstChild[LIST_ACTIVE]; child; child = child->mNextSibling[LIST_ACTIVE])
        CollectFresh(child, theList);
}

std::vector<ObjBase*> FreshDrawList()
{
    std::vector<ObjBase*> list;
    CollectFresh(gSceneRoot, list);
    std::sort(list.begin(), list.end(), [](const ObjBase* a, const ObjBase* b) {
        return a->mWorldParams[PARAM_DEPTH] < b->mWorldParams[PARAM_DEPTH];
    });
    return list;
}

// The first hit box of that list under the pointer (the targets' pictures
// are as large as their boxes).
ObjBase* FreshPick(const std::vector<ObjBase*>& theList)
{
    for (ObjBase* obj : theList)
        if (obj->mHitTestable && obj->mWorldParams[PARAM_DEPTH] >= gMinHitDepth &&
            std::fabs(obj->mParams[PARAM_OFFSET_X] + obj->mScreenX - gMouseVirtualPos.mX) <= obj->mSizeW / 2 &&
            std::fabs(obj->mParams[PARAM_OFFSET_Y] + obj->mScreenY - gMouseVirtualPos.mY) <= obj->mSizeH / 2)
            return obj;
    return nullptr;
}
} // namespace

TEST_F(ObjBaseTest, AKeptDrawListPicksDrawsAndComparesAsAFreshCollectionWould)
{
    // Overlapping boxes at the pointer, three of them at one depth so that
    // the unstable sort decides among them, a group whose depth moves its
    // children, and a picture without a hit box.
    ObjBase* group = Make();
    ObjBase* a = Target(1, 0, 0, 5);
    ObjBase* b = Target(2, 2, 2, 5);
    ObjBase* c = Target(3, 4, 4, 5);
    ObjBase* d = Target(4, 0, 0, 2);
    d->SetParent(group, nullptr);
    ObjBase* e = Target(5, 3, 0, 3);
    e->SetParent(group, nullptr);
    ObjBase* picture = Make(nullptr, Strip(4, 4));
    // Pictures the size of the boxes: listed with or without their hit box.
    for (ObjBase* obj : {a, b, c, d, e})
        obj->mStrip = Strip(20, 20);
    ObjBase* joined = nullptr;
    MouseAt(1, 1);
    struct Step
    {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"nothing changes", [] {}},
        {"nothing changes again", [] {}},
        {"the front box is hidden", [&] { d->SetHidden(true); }},
        {"the group comes forward", [&] { group->SetParam(PARAM_DEPTH, 4); }},
        {"the box shows again", [&] { d->SetHidden(false); }},
        {"a box goes behind the others", [&] { e->SetParam(PARAM_DEPTH, 9); }},
        {"the front box moves off the pointer", [&] { d->SetParam(PARAM_X, 200); }},
        {"the picked box loses its hit box", [&] { FreshPick(FreshDrawList())->mHitTestable = false; }},
        {"it gets it back", [&] { e->mHitTestable = d->mHitTestable = true; }},
        {"a box joins in front", [&] { joined = Target(6, 1, 1, 0.5f); }},
        {"the joined box has been updated", [] {}},
        {"the joined box leaves", [&] { joined->Deactivate(joined); }},
        {"it comes back", [&] { joined->Activate(joined, false); }},
        {"the group gives a box to the root", [&] { e->SetParent(nullptr, nullptr); }},
        {"one of the equal boxes moves to the end of the walk", [&] {
             a->SetParent(group, nullptr);
             a->SetParent(nullptr, nullptr);
         }},
        {"the equal boxes come to the front", [&] {
             for (ObjBase* obj : {a, b, c})
                 obj->SetParam(PARAM_DEPTH, 0.25f);
         }},
        {"the picture loses its strip", [&] { picture->mStrip = nullptr; }},
        {"the minimum depth rises", [&] { SetMinHitDepth(1); }},
        {"the front box is deleted", [&] {
             FreshPick(FreshDrawList())->DeleteLater();
         }},
        {"the group is deleted", [&] { group->DeleteLater(); }},
        {"the pointer moves", [&] { MouseAt(4, 4); }},
    };
    int frame = 1;
    std::vector<ObjDrawState> shown; // what the last frame showed
    for (const Step& step : steps)
    {
        step.change();
        SceneTick(frame++);
        SceneHoverPass();
        std::vector<ObjBase*> fresh = FreshDrawList();
        EXPECT_EQ(gHoverObject, FreshPick(fresh)) << step.name;
        std::vector<ObjDrawState> freshStates(fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i)
            fresh[i]->GetDrawState(freshStates[i]);
        SceneCollectForDraw();
        EXPECT_EQ(DrawStatesMatch(shown), freshStates == shown) << step.name;
        EXPECT_EQ(std::vector<ObjBase*>(gDrawList, gDrawList + gDrawCount), fresh) << step.name;
        CaptureDrawStates(shown);
        SceneDrawDone();
    }
}
