// The help screen over the main menu: three picture panels slide in one
// after another, and the first click slides them out; the screen deletes
// itself once the bottom panel has left. Nothing below it takes the mouse.
#pragma once

#include "game/shell/ObjBase.h"

class Help : public ObjBase
{
public:
    ObjBase* mTopLeft;
    ObjBase* mTopRight;
    ObjBase* mBottom;
    bool mClosing;

public:
    Help();
    ~Help() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool OnClick(ObjBase* obj) override;

    void Start();
    bool IsDone() const { return mClosing; }

private:
    ObjBase* BuildPanel(const char* picture, float x, float y, float away, int inDelay, int inLength, int outDelay,
                        bool easeIn, int endEvent);
};
