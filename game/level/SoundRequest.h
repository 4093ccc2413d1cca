// The level's way to ask for a sound: through the game's sound queue, and
// nothing when there is none (tests without an application).
#pragma once

void RequestSound(int theId);
