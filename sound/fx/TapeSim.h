#pragma once

#include "sound/fx/NoiseDraw.h"

#include <cstdint>
#include <vector>

namespace murmel
{

/** Colours stereo audio like worn tape: a modulated short delay (wow and
    flutter), soft saturation, two low-pass stages and hiss with crackle.
    Works in place and keeps its state between calls; one owner, one thread. */
class TapeSim
{
public:
    /** Sizes the delay for the rate and clears everything except the noise
        state. Allocates: call it off the audio thread. */
    void prepare (double newSampleRate);

    /** Clears the delay memory and the oscillator, filter and hiss states
        without allocating; the noise generator keeps running. */
    void reset() noexcept;

    /** Processes channels 0 and 1 (only 0 when mono) in place; further
        channels are untouched. Before prepare the audio passes unchanged. */
    void process (float* const* channels, int32_t numChannels, int32_t numSamples,
                  float noiseAmount, float saturation, float wow, float lofiHz) noexcept;

    double sampleRate = 48000.0;
    std::vector<float> ring;   // channel 0 in the first half, channel 1 in the second
    int32_t size = 1;          // delay length per channel, a power of two
    int32_t writeIndex = 0;
    float wowPhase = 0.0f;
    float flutterPhase = 0.0f;
    float lowpass1[2] {};
    float lowpass2[2] {};
    float hiss[2] {};
    uint32_t noiseState = noiseSeed;
};

} // namespace murmel
