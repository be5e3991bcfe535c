#pragma once

#include "VoiceHarness.h"

#include "quento/dsp/Biquad.h"

#include <string>

namespace murmel::test
{

/** A generated beatbox take: kicks, snares and hats on a grid of sixteenths. */
struct BeatTake
{
    struct Hit
    {
        int64_t start; // sample of the attack
        int drumClass; // 0 kick, 1 snare, 2 hat
    };

    std::vector<float> samples;
    std::vector<Hit> hits;
};

/** The three sounds of a beatboxer, each fading by 60 dB over its decay. */
struct BeatSounds
{
    double sampleRate = 48000.0;
    double kickDecay = 0.1;     // seconds
    double hatLevelDb = -9.0;   // peak against the kick's
    double roomNoiseDb = -180.0; // RMS of a steady noise under everything, -180 none
};

namespace beat
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    constexpr double fallOf60Db = 6.907755278982137; // ln 1000

    /** A small deterministic noise source, so that every run renders the same take. */
    struct Noise
    {
        uint32_t state;

        double next()
        {
            state = state * 1664525u + 1013904223u;
            return (double) (state >> 8) / (double) (1u << 24) * 2.0 - 1.0;
        }
    };

    /** A filter for shaping the noises. */
    inline quento::dsp::Biquad section (bool highPass, double hz, double rate)
    {
        quento::dsp::Biquad b;
        if (highPass)
            b.designHighPass (hz, rate, 0.7);
        else
            b.designLowPass (hz, rate, 0.7);
        return b;
    }

    inline double fade (double t, double decay) { return std::exp (-fallOf60Db * t / decay); }
} // namespace beat

/** Scales a sound so that its largest sample reaches the given peak. */
inline std::vector<float> withPeak (std::vector<float> sound, double peak)
{
    float largest = 0.0f;
    for (auto x : sound)
        largest = std::max (largest, std::abs (x));
    for (auto& x : sound)
        x *= (float) (peak / largest);
    return sound;
}

/** One hit of the given class, as it sounds from its attack on. The kick peaks at
    0.5, the snare 3 dB and the hat hatLevelDb below it. */
inline std::vector<float> drumSound (int drumClass, const BeatSounds& s, uint32_t seed)
{
    using namespace beat;
    const double rate = s.sampleRate;
    Noise noise { seed * 2654435761u + 7u };

    if (drumClass == 0)
    {
        // A lip kick: a low thump whose pitch drops from 160 to 50 Hz.
        double phase = 0.0;
        return withPeak (makeSignal (rate, s.kickDecay, [&] (double t)
        {
            phase += (50.0 + 110.0 * std::exp (-t / 0.02)) / rate;
            return fade (t, s.kickDecay) * std::sin (twoPi * phase);
        }), 0.5);
    }

    if (drumClass == 1)
    {
        // A snare: a short 190 Hz body under a longer tail of mid-band noise.
        auto low = section (false, 5000.0, rate), high = section (true, 1200.0, rate);
        return withPeak (makeSignal (rate, 0.18, [&] (double t)
        {
            const double body = fade (t, 0.06) * std::sin (twoPi * 190.0 * t);
            return body + 4.0 * fade (t, 0.18) * low.process (high.process (noise.next()));
        }), 0.5 * std::pow (10.0, -3.0 / 20.0));
    }

    // A short closed hat: bright noise above 7 kHz.
    auto high = section (true, 7000.0, rate), high2 = section (true, 7000.0, rate);
    return withPeak (makeSignal (rate, 0.04, [&] (double t) { return fade (t, 0.04) * high2.process (high.process (noise.next())); }),
                     0.5 * std::pow (10.0, s.hatLevelDb / 20.0));
}

/** Lays sounds on a grid of sixteenths at a tempo; the pattern holds one letter per
    sixteenth: K kick, S snare, H hat, '.' rest. Silence (or the room noise) comes
    before the first and after the last sixteenth. */
inline BeatTake renderBeat (const std::string& pattern, double bpm, const BeatSounds& s)
{
    const double sixteenth = 60.0 / bpm / 4.0;
    const auto step = (int64_t) std::lround (sixteenth * s.sampleRate);
    const auto lead = (int64_t) std::lround (0.2 * s.sampleRate);

    BeatTake take;
    take.samples.assign ((size_t) (lead + step * (int64_t) pattern.size() + (int64_t) (0.4 * s.sampleRate)), 0.0f);

    uint32_t seed = 1;
    for (size_t k = 0; k < pattern.size(); ++k)
    {
        const int drumClass = pattern[k] == 'K' ? 0 : pattern[k] == 'S' ? 1 : pattern[k] == 'H' ? 2 : -1;
        if (drumClass < 0)
            continue;
        const auto start = lead + step * (int64_t) k;
        take.hits.push_back ({ start, drumClass });
        const auto sound = drumSound (drumClass, s, seed++);
        for (size_t i = 0; i < sound.size() && start + (int64_t) i < (int64_t) take.samples.size(); ++i)
            take.samples[(size_t) start + i] += sound[i];
    }

    if (s.roomNoiseDb > -180.0)
    {
        // White noise has an RMS of 1/sqrt(3) for a peak of 1.
        beat::Noise noise { 99u };
        const double level = std::pow (10.0, s.roomNoiseDb / 20.0) * std::sqrt (3.0);
        for (auto& x : take.samples)
            x += (float) (level * noise.next());
    }
    return take;
}

} // namespace murmel::test
