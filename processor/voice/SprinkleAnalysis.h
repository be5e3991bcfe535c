#pragma once

#include "cadenzo/KeyResult.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace murmel
{

struct Engine;

/** What the note engine counted during one SPRINKLE pass, copied out once the audio
    thread has acknowledged the end of the pass. */
struct SprinkleStatistics
{
    std::array<int32_t, 100> voicedLevelHist {};  // 1-dB bins from -100 dB
    std::array<int32_t, 100> noiseLevelHist {};
    std::array<int32_t, 60> deviationHist {};     // 2-cent bins
    int32_t noteChanges = 0;
    int32_t voicedHops = 0;
    int32_t allHops = 0;
    double hopSeconds = 0.0;

    /** Seconds of voiced input heard. */
    double voicedSeconds() const noexcept { return voicedHops * hopSeconds; }

    /** Only once the audio thread has stopped writing them (it acknowledged the stop). */
    static SprinkleStatistics of (const Engine&);
};

/** The eight values a pass sets, in the order they are written, and the page's text. */
struct SprinkleSetup
{
    int32_t root = 0;     // 0..11, C = 0
    int32_t scale = 0;    // 0 Major, 1 Natural Minor
    double a4 = 440.0;    // Hz
    double gate = -48.0;  // dB
    double sens = 50.0;   // %
    double snap = 30.0;   // cents
    double stick = 20.0;  // cents
    double ghost = 40.0;  // ms
    juce::String text;    // "Sprinkled: ..."
};

/** Turns what a pass heard into the set-up: the key and the tuning from the key
    finder, the gate and velocity from the level histograms, snap and stickiness
    from how steadily the notes were held, the ghost filter from how often they
    changed. Every value stays inside its parameter's range, also for empty
    histograms. */
SprinkleSetup analyseSprinkle (const SprinkleStatistics&, const cadenzo::KeyResult& key, double tuningCents);

} // namespace murmel
