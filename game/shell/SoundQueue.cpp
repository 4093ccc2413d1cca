#include "game/shell/SoundQueue.h"

void SoundQueue::Request(int, int, bool) {}
