// How the cells of a picture play as an animation: kind, frame delays and
// the frame-to-cell map, completed by Setup from what the manifest gave.
#pragma once

#include <vector>

namespace Vesk
{

enum AnimKind
{
    ANIM_NONE = 0,
    ANIM_ONCE = 1,
    ANIM_PINGPONG = 2,
    ANIM_LOOP = 3
};

class ImageAnimation
{
public:
    int mKind;
    int mFrameDelay;
    int mFrameCount;
    std::vector<int> mPerFrameDelays; // an entry below 1 stands for mFrameDelay
    std::vector<int> mFrameMap;       // empty: frame i shows cell i
    int mTotalTime;

public:
    ImageAnimation();

    void SetFrameDelay(int theIndex, int theDelay);
    void Setup(int theFrameCount, int theBeginDelay, int theEndDelay);
};

} // namespace Vesk
