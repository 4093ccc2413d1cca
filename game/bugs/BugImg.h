// Thin entry point until the bug sprites land: a bug's visible body, whose
// screen position every distance test uses.
#pragma once

#include "game/shell/ObjBase.h"

class BugImg : public ObjBase
{
};
