// The music tracks: short generated tunes (bass, chords, a melody and a
// beat) that loop seamlessly, encoded as Ogg Vorbis.
#pragma once

#include <string>
#include <vector>

struct TrackSpec
{
    std::string mFile; // below sounds/, with its extension
    int mSeed;
    double mTempo;   // beats a minute
    int mBars;       // four beats each
    double mRootHz;  // key
    bool mMinor;
};

class MusicComposer
{
public:
    static const std::vector<TrackSpec>& Tracks();
    static std::vector<float> Compose(const TrackSpec& theTrack, int theRate);
    // Ogg Vorbis of mono samples; the same samples give the same bytes.
    static std::string EncodeOgg(const std::vector<float>& theSamples, int theRate, int theSerial);
};
