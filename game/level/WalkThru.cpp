#include "game/level/WalkThru.h"

void WalkThru::LoadImages() {}

void WalkThru::NoteShot() {}

void WalkThru::NoteFlip() {}

void WalkThru::NoteLifeLost() {}

void WalkThru::NoteBugKilled() {}

void WalkThru::NoteLevelOver() {}

void WalkThru::NoteFillLanded() {}

void WalkThru::StartForLevel(int) {}

void WalkThru::EndActive() {}
