#include "game/frontend/Transition.h"

int gTransitionState = TRANSITION_IDLE;
