// Thin entry point until the sound queue lands: the request the key frames
// make on entry.
#pragma once

class SoundQueue
{
public:
    void Request(int id, int pitchRange, bool loop);
};
