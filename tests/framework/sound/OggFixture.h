// Short Ogg Vorbis tones for the decoding tests, written by the ogg-tone
// helper program (the encoder cannot share a process with the decoder).
#pragma once

#include <cstdlib>
#include <string>

namespace SoundFixtures
{
inline bool WriteOggTone(const std::string& thePath, int theRate, int theChannels, int theFrames, double theHertz,
                         double theLevel)
{
    std::string command = std::string(QUOBBLE_BINARY_DIR) + "/bin/ogg-tone '" + thePath + "' " +
                          std::to_string(theRate) + " " + std::to_string(theChannels) + " " +
                          std::to_string(theFrames) + " " + std::to_string(theHertz) + " " + std::to_string(theLevel);
    return std::system(command.c_str()) == 0;
}
}
