// A chain of key frames played by one scene object: it may hold before
// starting, loop, continue with another sequence, or end by deactivating
// or deleting its object. StepSequence advances it once per update.
#pragma once

class Anim;
class KeyFrame;
class ObjBase;
class GameApp;

// What StepSequence tells ObjBase::Update to do.
enum StepCode
{
    STEP_NOTHING = 0,
    STEP_RUNNING = 1,
    STEP_NEXT_FRAME = 2,
    STEP_NEXT_FRAME_STRIP = 3,
    STEP_ENDED = 4,
    STEP_ENDED_DELETE = 5,
    STEP_CONTINUE = 6
};

class KeySequence
{
public:
    int mCount;
    KeyFrame* mFirst;
    KeySequence* mNextSequence;
    int mStartDelay;
    int mDelayLeft;
    KeyFrame* mCurrent;
    KeyFrame* mLast;
    bool mEntering;

public:
    KeySequence();
    KeySequence(const KeySequence&) = delete;
    KeySequence& operator=(const KeySequence&) = delete;
    ~KeySequence();

    // kf gains a reference; its mNext becomes next (null ends the sequence
    // after it, an earlier key frame makes a loop).
    void AddFrame(KeyFrame* kf, KeyFrame* next);
    void SetStartDelay(bool once, int frames);
    void Restart();
    void Clear();
    // Shares source's key frames (each gains a reference).
    void CopyFrom(const KeySequence* source);
    KeyFrame* GetCurrentKeyFrame() const { return mCurrent; }
    Anim* GetCurrentStrip() const;
    int GetCurrentDrawMode() const;
};

int StepSequence(ObjBase* obj, KeySequence* seq);

// The application whose window an off-window end condition tests.
extern GameApp* gKeyFrameApp;
void SetKeyFrameApp(GameApp* app);
