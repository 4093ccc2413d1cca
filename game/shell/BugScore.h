// The yellow score that rises and fades where a bug dies.
#pragma once

#include "game/shell/ObjString.h"

class BugScore : public ObjString
{
public:
    BugScore();
    ~BugScore() override;
    void OnSequenceEvent(ObjBase* obj) override;

    void Show(const char* text, float x, float y);
};
