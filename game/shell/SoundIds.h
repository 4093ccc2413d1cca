// The 98 sound names the game knows in the manifest's "SoundFX" group: the
// group's entries take the sound ids 0, 1, 2 ... in their order, and the
// sound queue plays them by those numbers.
#pragma once

namespace Vesk
{
class ResourceManager;
}

const int kGameSoundNameCount = 98;
extern const char* const kGameSoundNames[kGameSoundNameCount];

// True when the manifest defines every one of the names; the manager keeps
// the error text of the first one missing.
bool ExtractSoundIds(Vesk::ResourceManager* manager);
