// Thin entry point until the level screen lands: a screen root with its
// level, which the game widget creates, polls and deletes.
#pragma once

#include "game/shell/ObjBase.h"

class LevelObj;

class Board : public ObjBase
{
public:
    LevelObj* mLevel;

public:
    Board();
    ~Board() override;
};
