// Thin entry point until the sparkle burst lands: the monkey carries one.
#pragma once

#include "game/shell/ObjBase.h"

class BonusEffect : public ObjBase
{
};
