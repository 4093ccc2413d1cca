// The shared particle strip and its loader now live with the effect set.
#pragma once

#include "game/shell/EffectSet.h"
