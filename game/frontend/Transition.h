// Thin entry point until the door transition lands: its state.
#pragma once

enum TransitionState
{
    TRANSITION_IDLE = 0,
    TRANSITION_CLOSING = 1,
    TRANSITION_CLOSED = 2,
    TRANSITION_OPENING = 3,
};

extern int gTransitionState;

class Transition
{
public:
    static int GetState() { return gTransitionState; }
};
