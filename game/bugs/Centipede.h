// A centipede segment's body (head, body or tail picture): a leg loop and
// the roll once around the pipe on a long run.
#pragma once

#include "game/bugs/BugImg.h"

class Centipede : public BugImg
{
public:
    int mWalkSequence = 0;
    int mRollFirstSequence = 0;
    int mRollSecondSequence = 0;

    explicit Centipede(int segmentKind);

    static void LoadImages();
    void OnSequenceEvent(ObjBase* source) override;
    void Command(int code, int a, int b) override;

private:
    static Anim* sHead;
    static Anim* sBody;
    static Anim* sTail;
};
