#include "game/level/SoundRequest.h"

#include "game/shell/GameApp.h"
#include "game/shell/ObjBase.h"
#include "game/shell/SoundQueue.h"

void RequestSound(int theId)
{
    if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
        gGameApp->mSoundQueue->Request(theId, 0, false);
}
