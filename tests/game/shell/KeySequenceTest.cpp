#include <cmath>
#include <vector>

#include "SceneFixture.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"

using namespace ShellTests;

namespace
{
// Counts the events an object receives from its key frames.
class EventCounter : public ObjBase
{
public:
    int mEvents = 0;
    void OnSequenceEvent(ObjBase*) override { ++mEvents; }
};
} // namespace

class KeySequenceTest : public SceneTest
{
protected:
    KeyFrame* Frame(int theLength)
    {
        KeyFrame* kf = new KeyFrame();
        kf->SetLength(theLength);
        return kf;
    }
    // obj plays first -> second (second may be null) from a fresh start.
    void Play(ObjBase* theObj, KeyFrame* theFirst, KeyFrame* theSecond)
    {
        KeySequence* seq = new KeySequence();
        seq->AddFrame(theFirst, theSecond);
        if (theSecond)
            seq->AddFrame(theSecond, nullptr);
        theObj->PlaySequence(theObj->AddSequence(seq, nullptr));
    }
    void Run(ObjBase* theObj, int theUpdates)
    {
        for (int i = 0; i < theUpdates; ++i)
        {
            gFrameCounter = ++mFrame;
            theObj->Update();
        }
    }
    int mFrame = 0;
};

TEST_F(KeySequenceTest, EachModifierKindTracesItsParameter)
{
    const float pi = 3.1415927f;
    struct Case
    {
        const char* what;
        int kind;
        int param;
        float value, a, b, c;
        float start;       // current and base value before the sequence
        float nextValue;   // the next key frame's value of param
        int updates;
        float expected;
    } cases[] = {
        {"set adds the base", MOD_SET, PARAM_X, 5, 0, 0, 0, 2, 0, 1, 7},
        {"interpolate at half time", MOD_INTERPOLATE, PARAM_X, 0, 0, 0, 0, 0, 10, 6, 5},
        {"wobble on top", MOD_WOBBLE, PARAM_X, 1, 1, 2, 0, 0, 0, 2, 2 * sinf(pi * 0.1f)},
        {"move y by -sin heading", MOD_MOVE_Y, PARAM_Y, 0, 0, 0, 0, 0, 0, 3, -6},
        {"move x by cos heading", MOD_MOVE_X, PARAM_X, 0, 0, 0, 0, 0, 0, 3, 6},
        {"add the value", MOD_ADD, PARAM_X, 1.5f, 0, 0, 0, 0, 0, 4, 6},
        {"turn toward the next key frame", MOD_TURN_TO_NEXT, PARAM_ROTATION, 0, 0, 0, 0, 0, 0, 1, pi / 2},
        {"count up wraps to 0", MOD_COUNT_UP, PARAM_FRAME, 0, 50, 2, 0, 0, 0, 4, 0},
        {"count up after the wrap", MOD_COUNT_UP, PARAM_FRAME, 0, 50, 2, 0, 0, 0, 5, 0.5f},
        {"count down wraps to b", MOD_COUNT_DOWN, PARAM_FRAME, 0, 50, 2, 0, 0, 0, 3, 0.5f},
        {"parent blend without progress steps by c", MOD_PARENT_BLEND, PARAM_FRAME, 0, 0, 10, 50, 0, 0, 3, 1.5f},
        {"ping-pong turns at b", MOD_PING_PONG, PARAM_FRAME, 0, 100, 3, 0, 0, 0, 3, 2},
        {"ping-pong turns at c", MOD_PING_PONG, PARAM_FRAME, 0, 100, 3, 0, 0, 0, 7, 0},
        {"12 sets like 0", MOD_SET_TOO, PARAM_X, 5, 0, 0, 0, 2, 0, 1, 7},
        {"random from a one-value range", MOD_RANDOM, PARAM_X, 0, 1, 4, 4, 0, 0, 2, 4},
        {"random hundredths", MOD_RANDOM_HUNDREDTHS, PARAM_X, 0, 1, 50, 50, 0, 0, 2, 0.5f},
        {"turn back by b degrees", MOD_TURN_BACK, PARAM_ROTATION, 0, 1, 90, 0, 0, 0, 1, 270 * pi / 180},
        {"turn on by b degrees", MOD_TURN_ON, PARAM_ROTATION, 0, 1, 90, 0, 0, 0, 3, 270 * pi / 180},
        {"turn only every a frames", MOD_TURN_ON, PARAM_ROTATION, 0, 2, 90, 0, 0, 0, 3, 90 * pi / 180},
        {"grey flicker with a 0 always takes b", MOD_GREY_FLICKER, PARAM_RED, 0, 0, 0.25f, 0.75f, 0, 0, 1, 0.25f},
        {"heading copied", MOD_HEADING, PARAM_ROTATION, 0, 0, 0, 0, 0, 0, 1, pi / 2},
        {"velocity with damping", MOD_VELOCITY, PARAM_X, 0, 0.5f, 1, 4, 0, 0, 2, -6.5f},
        {"unknown kinds set", 40, PARAM_X, 5, 0, 0, 0, 2, 0, 1, 7},
    };
    for (const Case& c : cases)
    {
        ObjBase* obj = Make();
        obj->SetParam(c.param, c.start);
        obj->SetParam(PARAM_HEADING, c.kind == MOD_MOVE_X ? 0 : pi / 2);
        if (c.kind == MOD_MOVE_X || c.kind == MOD_MOVE_Y)
            obj->SetParam(PARAM_SPEED, 2);
        KeyFrame* first = Frame(10);
        first->AddParamKey(false, c.param, c.value, c.kind, c.a, c.b, c.c, nullptr);
        KeyFrame* second = Frame(10);
        second->mValues[c.param] = c.nextValue;
        second->mValues[PARAM_Y] = 10; // the turn aims at (0, 10)
        Play(obj, first, second);
        mFrame = 0;
        Run(obj, c.updates);
        EXPECT_NEAR(obj->mParams[c.param], c.expected, 1e-4) << c.what;
        delete obj;
    }
}

TEST_F(KeySequenceTest, FacingTheMovementAveragesTheAngle)
{
    ObjBase* obj = Make();
    KeyFrame* kf = Frame(10);
    kf->AddParamKey(false, PARAM_X, 1, MOD_ADD, 0, 0, 0, nullptr);
    kf->AddParamKey(false, PARAM_Y, 1, MOD_ADD, 0, 0, 0, nullptr);
    kf->AddParamKey(false, PARAM_TABLE_POS, 0, MOD_FACE_MOVEMENT, 0, 0, 0, nullptr);
    Play(obj, kf, nullptr);
    Run(obj, 2);
    EXPECT_NEAR(obj->mParams[PARAM_ROTATION], -3 * 3.1415927f / 16, 1e-5);
}

TEST_F(KeySequenceTest, TableModifierPicksByInterpolatedPosition)
{
    static const float table[] = {10, 20, 30, 40, 50};
    ObjBase* obj = Make();
    KeyFrame* first = Frame(4);
    first->AddParamKey(false, PARAM_X, 1, MOD_TABLE, 0, 0, 0, table);
    KeyFrame* second = Frame(4);
    second->mValues[PARAM_TABLE_POS] = 4;
    Play(obj, first, second);
    Run(obj, 3); // t = 0.5, position 2
    EXPECT_FLOAT_EQ(obj->mParams[PARAM_TABLE_POS], 2);
    EXPECT_FLOAT_EQ(obj->mParams[PARAM_X], 31);
}

TEST_F(KeySequenceTest, ModifiersOfOneParameterApplyInTheOrderAdded)
{
    ObjBase* obj = Make();
    KeyFrame* kf = Frame(10);
    kf->AddParamKey(false, PARAM_X, 3, MOD_SET, 0, 0, 0, nullptr);
    kf->AddParamKey(false, PARAM_X, 99, MOD_ADD, 0, 0, 0, nullptr); // value stays 3
    kf->AddParamKey(false, PARAM_X, 0, MOD_ADD, 0, 0, 0, nullptr);
    Play(obj, kf, nullptr);
    Run(obj, 1);
    EXPECT_FLOAT_EQ(obj->mParams[PARAM_X], 9);
}

TEST_F(KeySequenceTest, PeriodsBelowOneAndReversedRangesAreSafe)
{
    struct Case
    {
        int kind;
        float a, b, c;
        float lo, hi; // -1, -1: the parameter must stay untouched (5)
    } cases[] = {
        {MOD_RANDOM, 0, 1, 5, -1, -1},
        {MOD_RANDOM, 0.5f, 1, 5, -1, -1},
        {MOD_RANDOM, -3, 1, 5, -1, -1},
        {MOD_TURN_BACK, 0, 10, 0, -1, -1},
        {MOD_TURN_ON, 0, 10, 0, -1, -1},
        {MOD_RANDOM, 1, 3, -3, -3, 3},
        {MOD_RANDOM, 1, -3, 3, -3, 3},
        {MOD_RANDOM, 1, 5, 4, 4, 5},
        {MOD_RANDOM_HUNDREDTHS, 1, 100, 0, 0, 1},
        {MOD_GREY_FLICKER, -2, 0.1f, 0.2f, -1, -1},
    };
    for (const Case& c : cases)
    {
        ObjBase* obj = Make();
        int param = c.kind == MOD_GREY_FLICKER ? PARAM_RED : PARAM_X;
        obj->SetParam(param, 5);
        KeyFrame* kf = Frame(100);
        kf->AddParamKey(false, param, 5, c.kind, c.a, c.b, c.c, nullptr);
        Play(obj, kf, nullptr);
        for (int i = 0; i < 20; ++i)
        {
            Run(obj, 1);
            float v = obj->mParams[param];
            if (c.lo == -1 && c.hi == -1)
                EXPECT_EQ(v, 5) << "kind " << c.kind << " a " << c.a;
            else
            {
                EXPECT_GE(v, c.lo) << "kind " << c.kind << " b " << c.b << " c " << c.c;
                EXPECT_LE(v, c.hi) << "kind " << c.kind << " b " << c.b << " c " << c.c;
            }
        }
        delete obj;
    }
}

TEST_F(KeySequenceTest, EasingsGiveTheirProgress)
{
    struct Case
    {
        int easing;
        float timer;
        float expected;
    } cases[] = {
        {0, 5, 0.5f}, {1, 5, 0.25f}, {2, 5, 0.125f}, {3, 5, 0.5f},
        {4, 5, 0.5f}, {5, 2.5f, 0.14644661f}, {7, 0, 1}, {9, 3, 0.5f},
    };
    ObjBase* obj = Make();
    for (const Case& c : cases)
    {
        KeyFrame* kf = Frame(10);
        kf->SetEasing(c.easing);
        obj->mTimer = c.timer;
        EXPECT_NEAR(ComputeProgress(obj, kf), c.expected, 1e-6) << "easing " << c.easing;
        kf->AddRef()->Release();
    }
}

TEST_F(KeySequenceTest, DistanceEasingEndsAtTheTargetAndWhenItStartsThere)
{
    ObjBase* obj = Make();
    KeyFrame* kf = Frame(2);
    kf->SetEasing(6);
    kf->mTargets[PARAM_X] = 100;
    obj->mParams[PARAM_X] = 50;
    EXPECT_FLOAT_EQ(ComputeProgress(obj, kf), 0.5f);
    obj->mParams[PARAM_X] = 99;
    EXPECT_FLOAT_EQ(ComputeProgress(obj, kf), 1);
    // starting on its own target: d0 = 0
    kf->mTargets[PARAM_X] = 0;
    kf->mTargets[PARAM_Y] = 0;
    obj->mParams[PARAM_X] = 30;
    EXPECT_FLOAT_EQ(ComputeProgress(obj, kf), 1);
    kf->AddRef()->Release();
}

TEST_F(KeySequenceTest, EndConditionsForceTheEnd)
{
    struct Case
    {
        int action, index;
        float value;
        float x, y;
        bool ends;
    } cases[] = {
        {KEY_ACTION_PARAM_ABOVE, PARAM_X, 3, 4, 0, true},
        {KEY_ACTION_PARAM_ABOVE, PARAM_X, 5, 4, 0, false},
        {KEY_ACTION_WORLD_ABOVE, PARAM_Y, 10, 0, 11, true},
        {KEY_ACTION_WORLD_BELOW, PARAM_Y, 10, 0, 11, false},
        {KEY_ACTION_NEAR_TARGET, 0, 0, 8, 0, true},
        {KEY_ACTION_NEAR_TARGET, 0, 0, 9, 0, false},
        {KEY_ACTION_OFF_WINDOW, 0, 0, -1, 5, true},
        {KEY_ACTION_OFF_WINDOW, 0, 0, 1919, 1199, false},
        {KEY_ACTION_OFF_WINDOW, 0, 0, 1920, 5, true},
        {KEY_ACTION_AT_ONCE, 0, 0, 0, 0, true},
        {KEY_ACTION_SOUND, 0, 0, 0, 0, false},
        {KEY_ACTION_PARAM_ABOVE, 99, 0, 0, 0, false},
    };
    ObjBase* obj = Make();
    for (const Case& c : cases)
    {
        KeyFrame* kf = Frame(10);
        kf->SetAction(c.action, c.index, c.value);
        obj->mParams[PARAM_X] = obj->mWorldParams[PARAM_X] = c.x;
        obj->mParams[PARAM_Y] = obj->mWorldParams[PARAM_Y] = c.y;
        obj->mTimer = 0;
        EXPECT_EQ(ComputeProgress(obj, kf) == 1, c.ends) << "action " << c.action << " x " << c.x;
        kf->AddRef()->Release();
    }
}

TEST_F(KeySequenceTest, FirstKeyFrameTakesOneUpdateMoreThanLaterOnes)
{
    EventCounter* obj = new EventCounter();
    obj->Activate(obj, false);
    KeyFrame* first = Frame(3);
    KeyFrame* second = Frame(3);
    KeyFrame* third = Frame(3);
    KeySequence* seq = new KeySequence();
    seq->AddFrame(first, second);
    seq->AddFrame(second, third);
    seq->AddFrame(third, nullptr);
    obj->AddSequence(seq, nullptr);
    obj->Restart();
    std::vector<int> changes;
    for (int update = 1; update <= 12; ++update)
    {
        int before = obj->mEvents;
        obj->Update();
        if (obj->mEvents != before)
            changes.push_back(update);
    }
    EXPECT_EQ(changes, (std::vector<int>{4, 7, 10}));
    EXPECT_FALSE(obj->mActive);
}

TEST_F(KeySequenceTest, LengthZeroLastKeyFrameReportsTheEndTwice)
{
    EventCounter* obj = new EventCounter();
    obj->Activate(obj, false);
    KeyFrame* first = Frame(2);
    KeyFrame* last = Frame(0);
    last->AddParamKey(false, PARAM_X, 42, MOD_SET, 0, 0, 0, nullptr);
    KeySequence* seq = new KeySequence();
    seq->AddFrame(first, last);
    seq->AddFrame(last, nullptr);
    obj->AddSequence(seq, nullptr);
    obj->Restart();
    std::vector<int> codes;
    for (int i = 0; i < 5; ++i)
    {
        KeySequence* current = obj->mCurrentSequence;
        codes.push_back(obj->mCurrentKeyFrame ? StepSequence(obj, current) : -1);
        if (codes.back() == STEP_RUNNING)
            obj->mTimer += 1;
        else if (codes.back() == STEP_ENDED)
            obj->mTimer = 0;
    }
    EXPECT_EQ(codes, (std::vector<int>{STEP_RUNNING, STEP_RUNNING, STEP_ENDED, STEP_ENDED, -1}));
    EXPECT_EQ(obj->mParams[PARAM_X], 42);

    // Through ObjBase::Update: two events, deactivated by the second.
    obj->Deactivate(obj);
    obj->Activate(obj, false);
    obj->PlaySequence(0);
    obj->mEvents = 0;
    obj->Update();
    obj->Update();
    obj->Update();
    EXPECT_EQ(obj->mEvents, 1);
    EXPECT_TRUE(obj->mActive);
    obj->Update();
    EXPECT_EQ(obj->mEvents, 2);
    EXPECT_FALSE(obj->mActive);
}

TEST_F(KeySequenceTest, RepeatingStartDelayAppliesTheFirstFrameThenHolds)
{
    struct Case
    {
        bool once;
        std::vector<int> firstRun;  // x after each update
        std::vector<int> afterRestart;
    } cases[] = {
        {false, {1, 1, 1, 2, 3}, {1, 1, 1, 2, 3}},
        {true, {0, 0, 0, 1, 2}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        ObjBase* obj = Make();
        KeyFrame* kf = Frame(100);
        kf->AddParamKey(false, PARAM_X, 1, MOD_ADD, 0, 0, 0, nullptr);
        KeySequence* seq = new KeySequence();
        seq->AddFrame(kf, nullptr);
        seq->SetStartDelay(c.once, 3);
        obj->AddSequence(seq, nullptr);
        for (const std::vector<int>* expected : {&c.firstRun, &c.afterRestart})
        {
            if (expected == &c.afterRestart)
            {
                obj->SetParam(PARAM_X, 0);
                obj->PlaySequence(0);
            }
            std::vector<int> trace;
            for (int i = 0; i < 5; ++i)
            {
                obj->Update();
                trace.push_back((int)obj->mParams[PARAM_X]);
            }
            EXPECT_EQ(trace, *expected) << (c.once ? "once" : "repeating");
        }
        delete obj;
    }
}

TEST_F(KeySequenceTest, StartFromCurrentWritesIntoTheSharedKeyFrame)
{
    KeyFrame* first = Frame(1);
    KeyFrame* second = Frame(10);
    second->AddParamKey(true, PARAM_X, 0, MOD_SET, 0, 0, 0, nullptr);
    KeySequence* script = new KeySequence();
    script->AddFrame(first, second);
    script->AddFrame(second, nullptr);
    ObjBase* a = Make();
    ObjBase* b = Make();
    for (ObjBase* obj : {a, b})
    {
        KeySequence* copy = new KeySequence();
        copy->CopyFrom(script);
        obj->PlaySequence(obj->AddSequence(copy, nullptr));
    }
    a->SetParam(PARAM_X, 11);
    b->SetParam(PARAM_X, 22);
    a->Update();
    a->Update();
    b->Update();
    b->Update();
    EXPECT_EQ(second->mValues[PARAM_X], 22);
    a->Update();
    EXPECT_EQ(a->mParams[PARAM_X], 22 + 11) << "a sees b's value (plus its own base)";
    delete script;
}

TEST_F(KeySequenceTest, ContinuingSequenceStartsAtOnce)
{
    ObjBase* obj = Make();
    KeyFrame* first = Frame(0);
    KeySequence* one = new KeySequence();
    one->AddFrame(first, nullptr);
    KeyFrame* next = Frame(4);
    next->AddParamKey(false, PARAM_X, 1, MOD_ADD, 0, 0, 0, nullptr);
    KeySequence* two = new KeySequence();
    two->AddFrame(next, nullptr);
    obj->AddSequence(one, two);
    obj->AddSequence(two, nullptr);
    obj->PlaySequence(0);
    obj->Update();
    EXPECT_EQ(obj->mCurrentSequence, two);
    EXPECT_EQ(obj->mParams[PARAM_X], 1);
    EXPECT_EQ(obj->mTimer, 1);
}

TEST_F(KeySequenceTest, SetRotationModifierOnlyReplacesAnExistingOne)
{
    KeyFrame* kf = Frame(1);
    kf->SetRotationModifier(MOD_TURN_ON, 1, 2, 3);
    EXPECT_EQ(kf->mModifiers[PARAM_ROTATION], nullptr);
    kf->AddParamKey(false, PARAM_ROTATION, 0, MOD_SET, 0, 0, 0, nullptr);
    kf->SetRotationModifier(MOD_TURN_ON, 1, 2, 3);
    EXPECT_EQ(kf->mModifiers[PARAM_ROTATION]->mKindCode, MOD_TURN_ON);
    EXPECT_EQ(kf->mModifiers[PARAM_ROTATION]->mSavedB, 2);
    kf->AddRef()->Release();
}

TEST_F(KeySequenceTest, VelocityKeySetsItsSpeedAndRestartRestoresIt)
{
    ObjBase* obj = Make();
    KeyFrame* kf = Frame(100);
    kf->AddVelocityKey(PARAM_Y, 0, 2, 3, 0, 1);
    kf->SetVelocity(PARAM_Y, 1, 2);
    Play(obj, kf, nullptr);
    Run(obj, 3);
    EXPECT_FLOAT_EQ(obj->mParams[PARAM_Y], -6);
    obj->SetParam(PARAM_Y, 0);
    obj->PlaySequence(0);
    Run(obj, 1);
    EXPECT_FLOAT_EQ(obj->mParams[PARAM_Y], -2);
}

namespace
{
// One modifier on a key frame of 10 frames followed by one more.
struct ModifierCase
{
    int kind;
    int param;
    float a, b, c;
};
const ModifierCase kModifierCases[] = {
    {MOD_SET, PARAM_X, 0, 0, 0},           {MOD_INTERPOLATE, PARAM_X, 0, 0, 0},
    {MOD_WOBBLE, PARAM_X, 1, 2, 0},        {MOD_MOVE_Y, PARAM_Y, 0, 0, 0},
    {MOD_FACE_MOVEMENT, PARAM_ROTATION, 0, 0, 0},
    {MOD_TURN_TO_NEXT, PARAM_ROTATION, 0, 0, 0},
    {MOD_COUNT_UP, PARAM_FRAME, 50, 2, 0}, {MOD_PARENT_BLEND, PARAM_FRAME, 0, 10, 50},
    {MOD_PING_PONG, PARAM_FRAME, 100, 3, 0},
    {MOD_RANDOM, PARAM_X, 1, 9, 2},        {MOD_TURN_BACK, PARAM_ROTATION, 1, 30, 0},
    {MOD_TURN_ON, PARAM_ROTATION, 1, 30, 0},
    {MOD_SPIN_WITH_MOVEMENT, PARAM_ROTATION, 0, 2, 0},
    {MOD_DECAYING_SPIN, PARAM_ROTATION, 0, 5, 0},
    {MOD_VELOCITY, PARAM_X, 0.5f, 1, 4},
};
} // namespace

class SharedModifierTest : public KeySequenceTest
{
protected:
    // Two objects, the second starting 3 updates after the first, each
    // playing its own first key frame (made by theFirst, given the object's
    // index; it also moves y along the heading) and a next one; their traces of theCase's parameter, x and y,
    // update by update.
    template <typename MakeFirst>
    std::vector<float> Trace(const ModifierCase& theCase, MakeFirst theFirst)
    {
        SeedGameRandom(5);
        mFrame = 0;
        ObjBase* objs[2] = {Make(), Make()};
        std::vector<float> trace;
        for (int u = 0; u < 14; ++u)
        {
            gFrameCounter = ++mFrame;
            for (int i = 0; i < 2; ++i)
            {
                ObjBase* obj = objs[i];
                if (u == 3 * i)
                {
                    obj->SetParam(PARAM_HEADING, 1.0f + i);
                    obj->SetParam(PARAM_SPEED, 2);
                    obj->SetParam(PARAM_X, 1.0f - i);
                    KeyFrame* next = Frame(10);
                    next->mValues[theCase.param] = 7;
                    next->mValues[PARAM_Y] = 10;
                    Play(obj, theFirst(i), next);
                }
                if (u < 3 * i)
                    continue;
                obj->SetParam(PARAM_X, obj->mParams[PARAM_X] + 0.5f * (i + 1)); // movement to follow
                obj->Update();
                trace.push_back(obj->mParams[theCase.param]);
                trace.push_back(obj->mParams[PARAM_X]);
                trace.push_back(obj->mParams[PARAM_Y]);
            }
        }
        for (ObjBase* obj : objs)
            delete obj;
        return trace;
    }
};

TEST_F(SharedModifierTest, CopiesPlayLikeKeyFramesBuiltBySetters)
{
    for (const ModifierCase& c : kModifierCases)
    {
        SCOPED_TRACE(c.kind);
        std::vector<float> built = Trace(c, [&](int i) {
            KeyFrame* kf = Frame(10);
            kf->AddParamKey(false, c.param, 1.0f + i, c.kind, c.a, c.b, c.c, nullptr);
            kf->AddParamKey(false, PARAM_Y, 0, MOD_MOVE_Y, 0, 0, 0, nullptr);
            return kf;
        });
        KeyFrame* model = Frame(10);
        model->AddParamKey(false, c.param, 0, c.kind, c.a, c.b, c.c, nullptr);
        model->AddParamKey(false, PARAM_Y, 0, MOD_MOVE_Y, 0, 0, 0, nullptr);
        model->AddRef();
        KeyModifier* modelList = model->mModifiers[c.param];
        bool shared = true;
        std::vector<float> copied = Trace(c, [&](int i) {
            KeyFrame* kf = model->CopySharingModifiers();
            kf->mValues[c.param] = 1.0f + i;
            shared = shared && kf->mModifiers[c.param] == modelList;
            return kf;
        });
        EXPECT_EQ(copied, built);
        EXPECT_EQ(shared, !modelList->KeepsState()) << "only lists without state are shared";
        EXPECT_EQ(model->mRefCount, 1) << "the copies' references went with them";
        EXPECT_EQ(model->mModifiers[c.param], modelList);
        model->Release();
    }
}

TEST_F(SharedModifierTest, CopiesOutliveTheirModelAndCopyAListBeforeChangingIt)
{
    KeyFrame* model = Frame(10);
    model->AddParamKey(false, PARAM_X, 0, MOD_ADD, 0, 0, 0, nullptr);
    model->AddParamKey(false, PARAM_ROTATION, 0, MOD_TURN_BACK, 1, 30, 0, nullptr);
    model->AddRef();
    KeyFrame* a = model->CopySharingModifiers()->AddRef();
    KeyFrame* b = model->CopySharingModifiers()->AddRef();
    EXPECT_EQ(model->mRefCount, 3);
    model->Release(); // the copies keep it
    a->mValues[PARAM_X] = 2;
    ObjBase* obj = Make();
    Play(obj, a, nullptr);
    Run(obj, 3);
    EXPECT_FLOAT_EQ(obj->mParams[PARAM_X], 6);

    struct Change
    {
        const char* what;
        int param;
        void (*apply)(KeyFrame*);
    } changes[] = {
        {"another modifier", PARAM_X,
         [](KeyFrame* kf) { kf->AddParamKey(false, PARAM_X, 0, MOD_SET, 0, 0, 0, nullptr); }},
        {"a new rotation modifier", PARAM_ROTATION,
         [](KeyFrame* kf) { kf->SetRotationModifier(MOD_TURN_ON, 1, 2, 3); }},
    };
    for (const Change& change : changes)
    {
        KeyModifier* before = b->mModifiers[change.param];
        change.apply(a);
        EXPECT_NE(a->mModifiers[change.param], before) << change.what;
        EXPECT_EQ(b->mModifiers[change.param], before) << change.what;
        EXPECT_EQ(before->mNext, nullptr) << change.what;
        EXPECT_NE(before->mKindCode, MOD_TURN_ON) << change.what;
    }
    EXPECT_EQ(a->mModifierSource, nullptr) << "a holds no list of the model any more";
    EXPECT_EQ(b->mModifierSource->mRefCount, 1);
    delete obj;
    a->Release();
    Play(obj = Make(), b, nullptr);
    Run(obj, 2);
    EXPECT_FLOAT_EQ(obj->mParams[PARAM_X], 0);
    b->Release();
    delete obj;
}
