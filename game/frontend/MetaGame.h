// Thin entry point until the meta game lands: the screen the game widget
// creates, polls and deletes.
#pragma once

#include "game/shell/ObjBase.h"

class MetaGame : public ObjBase
{
public:
    bool mQuitToMenu = false;
    bool mClosingForMenu = false;

public:
    MetaGame();
    // True once, when the meta game has finished.
    bool PollFinished();
    // The resumed village visit hands out no flight-school lives.
    static void SkipNextLivesGift();
};
