#include "tools/contentgen/music/MusicComposer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace
{
// A small deterministic random number in [0, 1) from a seed.
double Hash(uint32_t s)
{
    s ^= s >> 16;
    s *= 0x7feb352dU;
    s ^= s >> 15;
    s *= 0x846ca68bU;
    s ^= s >> 16;
    return (s & 0xFFFFFF) / double(0x1000000);
}
} // namespace

const std::vector<TrackSpec>& MusicComposer::Tracks()
{
    static const std::vector<TrackSpec> tracks = {
        {"sounds/music1.ogg", 1, 112, 12, 196.0, false},      {"sounds/music2.ogg", 2, 120, 12, 220.0, true},
        {"sounds/music3.ogg", 3, 104, 10, 174.6, false},      {"sounds/music4.ogg", 4, 128, 14, 233.1, true},
        {"sounds/meta_music.ogg", 5, 96, 10, 261.6, false},   {"sounds/mainmenu.ogg", 6, 100, 10, 196.0, false},
        {"sounds/statsriff.ogg", 7, 132, 11, 293.7, false},   {"sounds/victorymusic.ogg", 8, 116, 12, 261.6, false},
        {"sounds/music_intro.ogg", 9, 90, 8, 146.8, true},    {"sounds/statsriff2.ogg", 10, 138, 12, 329.6, false},
        {"sounds/music5.ogg", 11, 124, 14, 207.7, true},
    };
    return tracks;
}

std::vector<float> MusicComposer::Compose(const TrackSpec& t, int rate)
{
    const double beat = 60.0 / t.mTempo;
    const int beats = t.mBars * 4;
    std::vector<float> out(static_cast<size_t>(beats * beat * rate), 0.0f);
    const size_t n = out.size();
    // Notes wrap around the end of the buffer, so the track loops seamlessly.
    auto note = [&](double start, double dur, double freq, double amp, int voice) {
        size_t first = static_cast<size_t>(start * rate);
        size_t length = static_cast<size_t>(dur * rate);
        double phase = 0;
        for (size_t i = 0; i < length; ++i)
        {
            double time = double(i) / rate;
            phase += freq / rate;
            double p = phase - std::floor(phase);
            double v;
            switch (voice)
            {
            case 0: v = std::sin(2 * M_PI * p) * std::exp(-time * 6); break;                          // marimba
            case 1: v = (p < 0.5 ? 4 * p - 1 : 3 - 4 * p) * std::exp(-time * 2); break;              // bass
            case 2: v = std::sin(2 * M_PI * p + 0.8 * std::sin(4 * M_PI * p)) * std::exp(-time * 1.5); break; // pad
            default: v = (Hash(static_cast<uint32_t>(first + i) * 31 + voice) * 2 - 1) * std::exp(-time * 30);
            }
            double attack = std::min(1.0, time / 0.004);
            double release = std::min(1.0, (dur - time) / 0.02);
            out[(first + i) % n] += static_cast<float>(v * amp * attack * release);
        }
    };
    const int major[] = {0, 2, 4, 5, 7, 9, 11}, minor[] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = t.mMinor ? minor : major;
    auto freqOf = [&](int degree, int octave) {
        int d = ((degree % 7) + 7) % 7;
        int o = octave + (degree - d) / 7;
        return t.mRootHz * std::pow(2.0, o + scale[d] / 12.0);
    };
    // Chord roots per bar, picked from a few friendly progressions.
    const int progressions[4][4] = {{0, 3, 4, 0}, {0, 5, 3, 4}, {0, 4, 5, 3}, {0, 3, 0, 4}};
    const int* prog = progressions[t.mSeed % 4];
    for (int bar = 0; bar < t.mBars; ++bar)
    {
        int root = prog[bar % 4];
        double barStart = bar * 4 * beat;
        for (int k = 0; k < 3; ++k)
            note(barStart, 4 * beat, freqOf(root + 2 * k, 0), 0.12, 2);
        for (int b = 0; b < 4; ++b)
        {
            note(barStart + b * beat, beat * 0.9, freqOf(root + (b % 2 ? 4 : 0), -1), 0.35, 1);
            note(barStart + b * beat, 0.12, 2000, b % 2 ? 0.25 : 0.12, 3);
            note(barStart + b * beat + beat / 2, 0.06, 4000, 0.1, 3);
        }
        // A melody from the chord and its neighbours, eighth notes with rests.
        for (int e = 0; e < 8; ++e)
        {
            double r = Hash(static_cast<uint32_t>(t.mSeed * 1000 + (bar % 4) * 8 + e));
            if (r < 0.3)
                continue;
            int degree = root + static_cast<int>(r * 10) % 6;
            note(barStart + e * beat / 2, beat * 0.6, freqOf(degree, 1), 0.3, 0);
        }
    }
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::fabs(s));
    for (float& s : out)
        s *= peak > 0 ? 0.7f / peak : 0;
    return out;
}

std::string MusicComposer::EncodeOgg(const std::vector<float>& theSamples, int theRate, int theSerial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, theRate, 0.2f) != 0)
        throw std::runtime_error("the Vorbis encoder refused its settings");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Quobble sample music");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, theSerial);

    std::string out;
    ogg_page page;
    auto writePage = [&out, &page] {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();

    const size_t chunk = 4096;
    size_t done = 0;
    bool ended = false;
    while (!ended)
    {
        size_t count = std::min(chunk, theSamples.size() - done);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i)
                buffer[0][i] = theSamples[done + i];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        else
            vorbis_analysis_wrote(&dsp, 0);
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    writePage();
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
