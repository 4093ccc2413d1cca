// The logo screen: the maker's logo grows in with a sound, holds and shrinks
// away, followed by the partner's logo when the partner properties name one.
#pragma once

#include "game/shell/ObjBase.h"

enum LogoState
{
    LOGO_SHOWING = 0,
    LOGO_LEAVING = 2,
    LOGO_DONE = 3
};

class Kelvex : public ObjBase
{
public:
    int mLogoState;
    int mPartnerSequence;
    bool mPartnerPending;

public:
    Kelvex();
    ~Kelvex() override;
    void OnSequenceEvent(ObjBase* source) override;
    bool IsDone() const { return mLogoState == LOGO_DONE; }

private:
    void BuildLogo();
    void BuildPartnerSequence();
};
