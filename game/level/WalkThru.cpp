#include "game/level/WalkThru.h"

void WalkThru::LoadImages() {}

void WalkThru::NoteShot() {}

void WalkThru::NoteFlip() {}

void WalkThru::NoteLifeLost() {}

void WalkThru::NoteBugKilled() {}
