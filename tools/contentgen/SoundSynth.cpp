#include "tools/contentgen/SoundSynth.h"

#include "tools/contentgen/Canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

namespace
{
const double kTau = 2 * M_PI;

// A mono buffer that layers are mixed into.
class Mix
{
public:
    explicit Mix(double theSeconds) : mSamples(static_cast<size_t>(theSeconds * SoundSynth::kRate), 0.0f) {}

    // A tone sweeping from f0 to f1 (Hz) with an attack and an exponential
    // fall; wave 0 sine, 1 square, 2 saw, 3 triangle.
    Mix& Tone(double start, double dur, double f0, double f1, double amp, int wave = 0, double attack = 0.005,
              double fall = 4)
    {
        double phase = 0;
        for (size_t i = Index(start), end = Clamp(Index(start + dur)); i < end; ++i)
        {
            double t = (i - Index(start)) / double(SoundSynth::kRate);
            double k = t / dur;
            double f = f0 * std::pow(f1 / f0, k);
            phase += f / SoundSynth::kRate;
            double p = phase - std::floor(phase);
            double v = wave == 0 ? std::sin(kTau * p) : wave == 1 ? (p < 0.5 ? 0.7 : -0.7)
                     : wave == 2 ? (2 * p - 1) * 0.7 : (p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
            mSamples[i] += static_cast<float>(v * amp * Envelope(t, dur, attack, fall));
        }
        return *this;
    }

    // Noise through a one-pole low-pass whose cut-off sweeps from c0 to c1
    // (0..1 of the band).
    Mix& Noise(double start, double dur, double c0, double c1, double amp, uint32_t seed, double attack = 0.003,
               double fall = 5)
    {
        double low = 0;
        for (size_t i = Index(start), end = Clamp(Index(start + dur)); i < end; ++i)
        {
            double t = (i - Index(start)) / double(SoundSynth::kRate);
            double c = c0 + (c1 - c0) * (t / dur);
            double white = Paint::Hash(seed * 7919 + static_cast<uint32_t>(i)) * 2 - 1;
            low += (white - low) * c;
            mSamples[i] += static_cast<float>(low * amp * Envelope(t, dur, attack, fall) * (1.5 - c * 0.5));
        }
        return *this;
    }

    // A tone with vibrato (voices, buzzing wings).
    Mix& Warble(double start, double dur, double f, double depth, double rate, double amp, int wave = 0,
                double fall = 2)
    {
        double phase = 0;
        for (size_t i = Index(start), end = Clamp(Index(start + dur)); i < end; ++i)
        {
            double t = (i - Index(start)) / double(SoundSynth::kRate);
            phase += f * (1 + depth * std::sin(kTau * rate * t)) / SoundSynth::kRate;
            double p = phase - std::floor(phase);
            double v = wave == 0 ? std::sin(kTau * p) : wave == 2 ? (2 * p - 1) * 0.7 : (p < 0.5 ? 0.6 : -0.6);
            mSamples[i] += static_cast<float>(v * amp * Envelope(t, dur, 0.02, fall));
        }
        return *this;
    }

    // Notes in semitones above theBase, one after another.
    Mix& Notes(double start, double step, double base, std::initializer_list<int> notes, double amp, int wave = 3)
    {
        int k = 0;
        for (int n : notes)
        {
            double f = base * std::pow(2.0, n / 12.0);
            Tone(start + k * step, step * 1.6, f, f, amp, wave, 0.004, 3);
            ++k;
        }
        return *this;
    }

    // Makes the buffer loop cleanly: the last 10% is cross-faded into the
    // start, and the buffer is cut there.
    Mix& Loop()
    {
        size_t n = mSamples.size(), fade = n / 10;
        for (size_t i = 0; i < fade; ++i)
        {
            double w = double(i) / fade;
            mSamples[i] = static_cast<float>(mSamples[i] * w + mSamples[n - fade + i] * (1 - w));
        }
        mSamples.resize(n - fade);
        mLoops = true;
        return *this;
    }

    std::vector<float> Finish()
    {
        float peak = 0;
        for (float s : mSamples)
            peak = std::max(peak, std::fabs(s));
        float gain = peak > 0 ? 0.8f / peak : 0;
        for (float& s : mSamples)
            s *= gain;
        // Short fades at both ends so nothing clicks (loops keep their ends).
        if (!mLoops)
        {
            size_t ramp = std::min<size_t>(64, mSamples.size() / 2);
            for (size_t i = 0; i < ramp; ++i)
            {
                mSamples[i] *= float(i) / ramp;
                mSamples[mSamples.size() - 1 - i] *= float(i) / ramp;
            }
        }
        return mSamples;
    }

private:
    static size_t Index(double t) { return static_cast<size_t>(std::max(0.0, t) * SoundSynth::kRate); }
    size_t Clamp(size_t i) const { return std::min(i, mSamples.size()); }
    static double Envelope(double t, double dur, double attack, double fall)
    {
        double a = attack > 0 ? std::min(1.0, t / attack) : 1;
        double release = std::min(1.0, (dur - t) / 0.01);
        return a * std::exp(-fall * t / dur) * std::max(0.0, release);
    }

public:
    std::vector<float> mSamples;
    bool mLoops = false;
};

using Recipe = std::function<std::vector<float>()>;

std::map<std::string, Recipe> Recipes()
{
    std::map<std::string, Recipe> r;
    auto pop = [](double f, double len, uint32_t seed) {
        return [=] { return Mix(len).Tone(0, len, f, f * 0.4, 1, 0, 0.002, 6).Noise(0, len * 0.4, 0.6, 0.2, 0.5, seed).Finish(); };
    };
    r["BOLT"] = [] { return Mix(0.4).Noise(0, 0.4, 0.9, 0.3, 1, 1).Tone(0, 0.3, 1200, 300, 0.5, 2).Finish(); };
    r["DART"] = [] { return Mix(0.2).Noise(0, 0.2, 0.4, 0.8, 0.8, 2, 0.02, 3).Tone(0, 0.12, 900, 1500, 0.3).Finish(); };
    r["MONKEYHIT"] = [] { return Mix(0.6).Tone(0, 0.6, 600, 200, 1, 2, 0.01, 3).Noise(0, 0.15, 0.5, 0.1, 0.8, 3).Finish(); };
    const double drum[] = {110, 131, 165, 196};
    const char* drumName[] = {"DRUM_A", "DRUM_C", "DRUM_E", "DRUM_G"};
    for (int i = 0; i < 4; ++i)
    {
        double f = drum[i];
        r[drumName[i]] = [f, i] {
            return Mix(0.35).Tone(0, 0.35, f * 1.8, f, 1, 0, 0.001, 7).Noise(0, 0.05, 0.7, 0.3, 0.4, 10 + i).Finish();
        };
    }
    for (int k = 1; k <= 9; ++k)
        r["BUGKILL" + std::to_string(k)] = [k] {
            double base = 330 * std::pow(2.0, (k - 1) / 12.0 * 2);
            Mix m(0.35);
            m.Noise(0, 0.08, 0.7, 0.2, 0.7, 20 + k).Tone(0.02, 0.3, base, base * 1.5, 0.6, 3);
            if (k >= 5)
                m.Tone(0.08, 0.25, base * 2, base * 3, 0.3, 0);
            return m.Finish();
        };
    r["FILL1"] = [] { return Mix(0.15).Tone(0, 0.15, 700, 1100, 1, 3, 0.002, 5).Finish(); };
    r["COCOEXPLO"] = [] { return Mix(1.0).Noise(0, 1.0, 0.5, 0.02, 1, 30, 0.002, 4).Tone(0, 0.5, 90, 40, 0.8).Finish(); };
    r["BUGFLY1"] = [] { return Mix(0.6).Warble(0, 0.6, 520, 0.05, 40, 1, 1, 1).Finish(); };
    r["WINDUP"] = [] { return Mix(0.7).Tone(0, 0.7, 200, 1400, 1, 2, 0.05, 0.5).Finish(); };
    r["FLYFALL1"] = [] { return Mix(0.6).Tone(0, 0.6, 1000, 150, 1, 3, 0.005, 1).Finish(); };
    r["FLYFLY"] = [] { return Mix(0.4).Warble(0, 0.4, 260, 0.1, 60, 1, 1, 1).Finish(); };
    r["APPEAR"] = [] { return Mix(0.6).Notes(0, 0.07, 523, {0, 4, 7, 12, 16}, 0.8).Finish(); };
    r["DISAPPEAR"] = [] { return Mix(0.6).Notes(0, 0.07, 523, {16, 12, 7, 4, 0}, 0.8).Finish(); };
    r["ARROWSHOOT"] = [] { return Mix(0.3).Noise(0, 0.3, 0.2, 0.9, 1, 40, 0.03, 3).Tone(0, 0.08, 300, 150, 0.6).Finish(); };
    r["ARROWHIT"] = [] { return Mix(0.25).Tone(0, 0.25, 220, 180, 1, 3, 0.001, 6).Noise(0, 0.04, 0.8, 0.5, 0.6, 41).Finish(); };
    r["ROPESNAP"] = [] { return Mix(0.4).Noise(0, 0.06, 0.95, 0.9, 1, 42, 0.001, 2).Tone(0.02, 0.35, 800, 90, 0.6, 2).Finish(); };
    r["FLYSWAT"] = [] { return Mix(0.3).Noise(0, 0.3, 0.9, 0.1, 1, 43, 0.001, 8).Finish(); };
    r["STATS"] = [] { return Mix(0.5).Notes(0, 0.1, 392, {0, 7, 12}, 0.8).Finish(); };
    r["BONUSCOIN"] = [] { return Mix(0.5).Notes(0, 0.06, 988, {0, 5, 0, 5, 12}, 0.8, 0).Finish(); };
    r["STATSCLICK"] = [] { return Mix(0.05).Tone(0, 0.05, 2000, 1500, 1, 1, 0.001, 8).Finish(); };
    r["PARROTCAW"] = [] { return Mix(0.5).Warble(0, 0.5, 900, 0.2, 12, 1, 2, 2).Noise(0, 0.5, 0.4, 0.3, 0.3, 44).Finish(); };
    r["PARROTHIT"] = [] { return Mix(0.15).Tone(0, 0.15, 1400, 700, 1, 1, 0.001, 5).Finish(); };
    r["PISTONSHOOT"] = [] { return Mix(0.4).Noise(0, 0.4, 0.3, 0.05, 1, 45, 0.001, 4).Tone(0, 0.2, 150, 60, 0.7).Finish(); };
    r["PIPE"] = [] { return Mix(0.5).Tone(0, 0.5, 440, 440, 0.8, 0, 0.001, 5).Tone(0, 0.5, 1108, 1100, 0.4, 0, 0.001, 7).Finish(); };
    r["BONUSGET"] = [] { return Mix(0.7).Notes(0, 0.08, 659, {0, 4, 7, 12, 7, 12, 16}, 0.8, 1).Finish(); };
    r["ZAPPER"] = [] { return Mix(0.5).Warble(0, 0.5, 120, 0.4, 30, 1, 1, 2).Noise(0, 0.5, 0.9, 0.7, 0.5, 46).Finish(); };
    r["SPLAT1"] = [] { return Mix(0.4).Noise(0, 0.4, 0.35, 0.05, 1, 47, 0.002, 4).Tone(0, 0.2, 180, 60, 0.6).Finish(); };
    r["POPCORN"] = pop(900, 0.12, 48);
    r["FIREWORKS_EXPLO1"] = [] { return Mix(1.2).Noise(0, 1.2, 0.8, 0.05, 1, 49, 0.001, 5).Finish(); };
    r["FIREWORKS_EXPLO2"] = [] { return Mix(1.4).Noise(0, 1.4, 0.6, 0.03, 1, 50, 0.001, 4).Noise(0.15, 0.8, 0.9, 0.3, 0.4, 51).Finish(); };
    r["FIREWORKS_WHISTLE"] = [] { return Mix(1.0).Tone(0, 1.0, 2400, 900, 0.8, 0, 0.05, 0.5).Noise(0, 1.0, 0.3, 0.3, 0.2, 52).Finish(); };
    r["FIREWORKS_LAUNCH"] = [] { return Mix(0.6).Noise(0, 0.6, 0.1, 0.7, 1, 53, 0.05, 2).Finish(); };
    r["BUZZER"] = [] { return Mix(0.5).Tone(0, 0.5, 110, 105, 1, 1, 0.005, 0.5).Tone(0, 0.5, 116, 110, 0.6, 1, 0.005, 0.5).Finish(); };
    for (int k = 0; k < 4; ++k)
        r["OVERBUG" + std::to_string(k)] = [k] {
            // The monkey's alarmed chatter, higher each time.
            double f = 500 + 90 * k;
            return Mix(0.45).Warble(0, 0.2, f, 0.15, 18, 1, 2, 1).Warble(0.2, 0.25, f * 1.3, 0.2, 22, 1, 2, 2).Finish();
        };
    r["HELI"] = [] { return Mix(0.6).Noise(0, 0.6, 0.3, 0.3, 1, 54, 0.02, 0.5).Warble(0, 0.6, 70, 0.9, 16, 0.6, 1, 0.5).Finish(); };
    r["PLOON"] = [] { return Mix(0.4).Tone(0, 0.4, 300, 700, 1, 0, 0.01, 2).Finish(); };
    r["PLOONCLICK"] = [] { return Mix(0.08).Tone(0, 0.08, 1600, 1200, 1, 3, 0.001, 6).Finish(); };
    r["PLOONSHOOT"] = pop(500, 0.2, 55);
    r["PLOONLETGO"] = [] { return Mix(0.3).Tone(0, 0.3, 600, 250, 1, 3, 0.005, 3).Finish(); };
    r["CONSTRUCT"] = [] {
        Mix m(0.9);
        for (int i = 0; i < 4; ++i)
            m.Tone(i * 0.2, 0.18, 260, 220, 1, 3, 0.001, 8).Noise(i * 0.2, 0.05, 0.6, 0.3, 0.5, 56 + i);
        return m.Finish();
    };
    r["WINFLUTE"] = [] { return Mix(1.4).Notes(0, 0.16, 784, {0, 2, 4, 7, 9, 12, 16}, 0.8, 0).Finish(); };
    r["ROLLYSTART"] = [] { return Mix(0.4).Tone(0, 0.4, 180, 380, 1, 2, 0.01, 2).Finish(); };
    r["COOCOO"] = [] { return Mix(0.8).Tone(0, 0.3, 660, 650, 1, 0, 0.02, 2).Tone(0.35, 0.4, 523, 520, 1, 0, 0.02, 2).Finish(); };
    r["MONEY"] = [] { return Mix(0.4).Tone(0, 0.4, 1318, 1318, 0.7, 0, 0.001, 4).Tone(0.06, 0.34, 1760, 1760, 0.7, 0, 0.001, 4).Finish(); };
    r["MOUSECLICK"] = [] { return Mix(0.04).Tone(0, 0.04, 1800, 900, 1, 3, 0.0005, 9).Noise(0, 0.01, 0.9, 0.9, 0.4, 57).Finish(); };
    r["BEEWINDUP"] = [] { return Mix(0.8).Warble(0, 0.8, 180, 0.05, 50, 1, 2, 0.3).Tone(0, 0.8, 180, 520, 0.5, 2, 0.05, 0.2).Finish(); };
    r["MONKEYFALL"] = [] { return Mix(0.9).Tone(0, 0.9, 900, 120, 1, 0, 0.01, 0.8).Finish(); };
    r["FXEND"] = [] { return Mix(0.5).Tone(0, 0.5, 300, 80, 1, 3, 0.01, 3).Finish(); };
    const char* voices[] = {"MONKEY_HEEEK", "MONKEY_OOK", "MONKEY_EEP", "MONKEY_OHH1", "MONKEY_OHH2", "MONKEY_WHOHAH"};
    const double pitch[] = {1100, 300, 1300, 420, 380, 520};
    const double length[] = {0.6, 0.3, 0.2, 0.6, 0.7, 0.8};
    for (int i = 0; i < 6; ++i)
    {
        double f = pitch[i], len = length[i];
        r[voices[i]] = [f, len, i] {
            Mix m(len);
            m.Warble(0, len, f, 0.08 + 0.02 * i, 7 + i, 1, 2, 1.5).Tone(0, len, f * 2, f * 1.6, 0.3, 0, 0.02, 2);
            if (i == 5)
                m.Warble(len * 0.45, len * 0.55, f * 1.4, 0.1, 9, 0.8, 2, 1);
            return m.Finish();
        };
    }
    r["LEAVES"] = [] { return Mix(0.8).Noise(0, 0.8, 0.6, 0.4, 1, 58, 0.1, 1.5).Finish(); };
    r["GEARGET"] = [] { return Mix(0.4).Notes(0, 0.05, 880, {0, 7, 12, 19}, 0.8, 1).Finish(); };
    r["COCOLETGO"] = [] { return Mix(0.3).Noise(0, 0.3, 0.15, 0.5, 1, 59, 0.05, 2).Finish(); };
    r["PEA"] = pop(1200, 0.1, 60);
    r["MISSILE"] = [] { return Mix(0.9).Noise(0, 0.9, 0.2, 0.6, 1, 61, 0.05, 0.8).Tone(0, 0.9, 300, 900, 0.3, 2, 0.05, 0.5).Finish(); };
    r["CANNON"] = [] { return Mix(0.8).Noise(0, 0.8, 0.4, 0.02, 1, 62, 0.001, 5).Tone(0, 0.4, 70, 35, 1).Finish(); };
    r["AREAFILLED"] = [] { return Mix(0.8).Notes(0, 0.06, 523, {0, 4, 7, 12, 16, 19, 24}, 0.7, 0).Finish(); };
    r["STAMP"] = [] { return Mix(0.3).Tone(0, 0.3, 120, 60, 1, 0, 0.001, 7).Noise(0, 0.05, 0.5, 0.2, 0.8, 63).Finish(); };
    r["SCOREBOARD"] = [] { return Mix(0.7).Noise(0, 0.7, 0.08, 0.15, 1, 64, 0.05, 1).Tone(0, 0.7, 90, 70, 0.4, 2, 0.05, 1).Finish(); };
    r["DOORSHUT"] = [] { return Mix(0.6).Tone(0, 0.6, 80, 50, 1, 0, 0.001, 5).Noise(0, 0.12, 0.4, 0.1, 0.9, 65).Finish(); };
    r["TEXTPOPIN"] = pop(700, 0.12, 66);
    r["SLOTROLL"] = [] {
        Mix m(0.8);
        for (int i = 0; i < 8; ++i)
            m.Tone(i * 0.1, 0.06, 1500, 1100, 0.8, 3, 0.001, 6);
        return m.Loop().Finish();
    };
    r["SLOTROLLSTOP"] = [] { return Mix(0.3).Tone(0, 0.3, 300, 200, 1, 3, 0.001, 6).Noise(0, 0.05, 0.6, 0.3, 0.6, 67).Finish(); };
    r["SLOTWIN"] = [] { return Mix(0.8).Notes(0, 0.09, 1046, {0, 4, 7, 12, 7, 12}, 0.8, 0).Finish(); };
    r["SLOTWINBIG"] = [] {
        Mix m(1.1);
        m.Notes(0, 0.1, 1046, {0, 4, 7, 12, 16, 12, 7, 4, 0, 4}, 0.8, 0);
        return m.Loop().Finish();
    };
    r["TORCHLITE"] = [] { return Mix(0.6).Noise(0, 0.6, 0.1, 0.4, 1, 68, 0.1, 1).Finish(); };
    for (int k = 1; k <= 3; ++k)
        r["TARZAN" + std::to_string(k)] = [k] {
            double f = 350 + 60 * k;
            Mix m(1.2);
            m.Warble(0, 0.35, f, 0.05, 6, 1, 2, 0.5).Warble(0.35, 0.35, f * 1.5, 0.12, 10, 1, 2, 0.5)
                .Warble(0.7, 0.5, f * 1.2, 0.15, 8, 1, 2, 2);
            return m.Finish();
        };
    r["RAIN"] = [] { return Mix(2.2).Noise(0, 2.2, 0.5, 0.5, 1, 69, 0.0, 0).Loop().Finish(); };
    r["HURRICANE"] = [] {
        Mix m(2.5);
        m.Noise(0, 2.5, 0.05, 0.05, 1, 70, 0.0, 0).Warble(0, 2.5, 180, 0.3, 0.4, 0.3, 0, 0);
        return m.Loop().Finish();
    };
    r["EARTHQUAKE"] = [] { return Mix(2.0).Noise(0, 2.0, 0.02, 0.02, 1, 71, 0.0, 0).Warble(0, 2.0, 45, 0.2, 3, 0.6, 0, 0).Loop().Finish(); };
    r["DISCOSONG"] = [] {
        Mix m(2.2);
        const int bass[] = {0, 0, 7, 5};
        for (int beat = 0; beat < 8; ++beat)
        {
            m.Tone(beat * 0.25, 0.2, 110, 55, 1, 0, 0.001, 6);
            m.Noise(beat * 0.25 + 0.125, 0.05, 0.9, 0.9, 0.3, 72 + beat);
            double f = 110 * std::pow(2.0, bass[beat / 2] / 12.0);
            m.Tone(beat * 0.25, 0.24, f, f, 0.5, 2, 0.005, 2);
        }
        return m.Loop().Finish();
    };
    r["MAPUNFOLD"] = [] { return Mix(0.6).Noise(0, 0.6, 0.3, 0.6, 1, 80, 0.1, 1).Tone(0.3, 0.3, 660, 880, 0.3, 0).Finish(); };
    r["FXSTART"] = [] { return Mix(0.5).Tone(0, 0.5, 200, 900, 1, 3, 0.01, 1).Finish(); };
    r["INTROHUM"] = [] { return Mix(1.5).Warble(0, 1.5, 196, 0.02, 5, 1, 0, 0.8).Tone(0, 1.5, 294, 294, 0.4, 0, 0.1, 1).Finish(); };
    r["INTROYELP"] = [] { return Mix(0.5).Tone(0, 0.5, 700, 1400, 1, 2, 0.01, 1.5).Finish(); };
    r["INTROIDOL"] = [] { return Mix(1.6).Notes(0, 0.25, 196, {0, 3, 7, 10, 12}, 0.8, 0).Finish(); };
    r["INTROMONKEY"] = [] { return Mix(0.6).Warble(0, 0.6, 480, 0.12, 9, 1, 2, 1.5).Finish(); };
    r["COIN"] = [] { return Mix(0.4).Tone(0, 0.4, 1975, 1975, 0.8, 0, 0.001, 5).Finish(); };
    return r;
}
} // namespace

const std::vector<SoundSpec>& SoundSynth::Sounds()
{
    static const std::vector<SoundSpec> sounds = [] {
        const char* ids[] = {
            "BOLT", "DART", "MONKEYHIT", "DRUM_A", "DRUM_C", "DRUM_E", "DRUM_G", "BUGKILL1", "BUGKILL2", "BUGKILL3",
            "BUGKILL4", "BUGKILL5", "BUGKILL6", "BUGKILL7", "BUGKILL8", "BUGKILL9", "FILL1", "COCOEXPLO", "BUGFLY1",
            "WINDUP", "FLYFALL1", "FLYFLY", "APPEAR", "DISAPPEAR", "ARROWSHOOT", "ARROWHIT", "ROPESNAP", "FLYSWAT",
            "STATS", "BONUSCOIN", "STATSCLICK", "PARROTCAW", "PARROTHIT", "PISTONSHOOT", "PIPE", "BONUSGET", "ZAPPER",
            "SPLAT1", "POPCORN", "FIREWORKS_EXPLO1", "FIREWORKS_EXPLO2", "FIREWORKS_WHISTLE", "FIREWORKS_LAUNCH",
            "BUZZER", "OVERBUG0", "OVERBUG1", "OVERBUG2", "OVERBUG3", "HELI", "PLOON", "PLOONCLICK", "PLOONSHOOT",
            "PLOONLETGO", "CONSTRUCT", "WINFLUTE", "ROLLYSTART", "COOCOO", "MONEY", "MOUSECLICK", "BEEWINDUP",
            "MONKEYFALL", "FXEND", "MONKEY_HEEEK", "MONKEY_OOK", "MONKEY_EEP", "MONKEY_OHH1", "MONKEY_OHH2",
            "MONKEY_WHOHAH", "LEAVES", "GEARGET", "COCOLETGO", "PEA", "MISSILE", "CANNON", "AREAFILLED", "STAMP",
            "SCOREBOARD", "DOORSHUT", "TEXTPOPIN", "SLOTROLL", "SLOTROLLSTOP", "SLOTWIN", "SLOTWINBIG", "TORCHLITE",
            "TARZAN1", "TARZAN2", "TARZAN3", "RAIN", "HURRICANE", "EARTHQUAKE", "DISCOSONG", "MAPUNFOLD", "FXSTART",
            "INTROHUM", "INTROYELP", "INTROIDOL", "INTROMONKEY", "COIN"};
        std::vector<SoundSpec> list;
        for (const char* id : ids)
        {
            std::string file = id;
            for (char& c : file)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            list.push_back({id, file});
        }
        return list;
    }();
    return sounds;
}

std::string SoundSynth::WavFile(const std::vector<float>& theSamples)
{
    std::string out;
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto put16 = [&out](uint16_t v) {
        out += static_cast<char>(v & 255);
        out += static_cast<char>(v >> 8);
    };
    uint32_t dataSize = static_cast<uint32_t>(theSamples.size() * 2);
    out += "RIFF";
    put32(36 + dataSize);
    out += "WAVEfmt ";
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(dataSize);
    for (float s : theSamples)
    {
        long v = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767);
        put16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

std::string SoundSynth::MakeWav(const std::string& theId)
{
    static const std::map<std::string, Recipe> recipes = Recipes();
    auto it = recipes.find(theId);
    if (it == recipes.end())
        throw std::logic_error("no recipe for the sound " + theId);
    return WavFile(it->second());
}

std::string SoundSynth::Manifest()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n  <Resources id=\"SoundFX\">\n"
                      "    <SetDefaults path=\"sounds\" idprefix=\"SOUND_\"/>\n";
    for (const SoundSpec& s : Sounds())
        xml += "    <Sound id=\"" + s.mId + "\" path=\"" + s.mFile + "\"/>\n";
    xml += "  </Resources>\n</ResourceManifest>\n";
    return xml;
}
