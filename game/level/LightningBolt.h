// The jagged lightning a magic arrow draws along a wall: a zigzag of up to
// 160 segment objects under the level, laid out anew every few frames.
#pragma once

#include "game/level/BoltZigzag.h"

class ObjBase;

class LightningBolt
{
public:
    bool mDrawn = false;
    int mCountdown = 0;
    int mInterval;
    float mX1 = 0;
    float mY1 = 0;
    float mX2 = 0;
    float mY2 = 0;
    bool mActive = false;
    ObjBase* mSegments[BoltZigzag::kMaxPoints] = {};
    float mOffsets[BoltZigzag::kMaxPoints] = {};

    explicit LightningBolt(int theInterval);
    LightningBolt(const LightningBolt&) = delete;
    LightningBolt& operator=(const LightningBolt&) = delete;

    void Start(int theX1, int theY1, int theX2, int theY2);
    void Update();
    void Stop();
    int SegmentsShown() const;

private:
    void Lay();
};
