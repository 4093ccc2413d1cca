// A sample run of the sound code: plays sounds\click once, then fades
// music\theme.ogg in (0.5 s), holds it (1 s) and fades it out (0.5 s) at
// the application's fixed 100 updates per second, then ends 0.3 s later.
// Run it with SDL_AUDIODRIVER=disk to capture the mix in a raw file.
#include <windows.h>

#include <cstdio>

#include "framework/services/Common.h"
#include "framework/sound/BassMusicInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/SoundInstance.h"

namespace
{
// Runs StepFades at 100 per second for theMilliseconds.
void RunUpdates(Vesk::MusicInterface& theMusic, DWORD theMilliseconds)
{
    DWORD start = timeGetTime();
    DWORD done = 0;
    while (timeGetTime() - start < theMilliseconds)
    {
        DWORD due = (timeGetTime() - start) / 10;
        for (; done < due; ++done)
            theMusic.StepFades();
        Sleep(2);
    }
}
}

int main()
{
    Vesk::SetWritableDataFolder(Vesk::CurrentDirectory() + "\\data");
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(1));
    Vesk::DSoundManager sounds(window, false);
    if (!sounds.HasDevice())
    {
        std::fprintf(stderr, "sound-demo: no sound device\n");
        return 1;
    }
    Vesk::BassMusicInterface music(window);
    music.SetMusicLevel(1.0);
    int click = sounds.FindOrLoadSound("sounds\\click");
    if (click < 0 || !music.LoadSong(1, "music\\theme.ogg"))
    {
        std::fprintf(stderr, "sound-demo: the sample files did not load\n");
        return 1;
    }
    Vesk::SoundInstance* instance = sounds.NewSoundInstance(click);
    instance->Play(false, true);
    RunUpdates(music, 500);
    music.FadeInSong(1, 0, 0.02, false);
    RunUpdates(music, 1500);
    music.FadeOutSong(1, true, 0.02);
    RunUpdates(music, 800);
    std::printf("sound-demo: done\n");
    return 0;
}
