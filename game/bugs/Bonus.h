// Thin entry point until the power-ups land: the end of a level's power-ups.
#pragma once

void EndBonusesForLevel();
