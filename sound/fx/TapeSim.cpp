/*
 * Sends each sample through a modulated delay, a tanh saturator and two one-pole low-passes, then
 * adds smoothed noise and sparse clicks. prepare has to size the ring first, as process does
 * nothing while size is below 2. Both channels share the write position and the oscillators, so
 * they waver together, while filter and hiss states are kept per channel.
 */
#include "sound/fx/TapeSim.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

namespace
{
constexpr float twoPi = 6.283185307179586f;

int32_t delaySizeFor (double rate)
{
    // 40 ms, rounded up to a power of two so that indices wrap with a mask: at 48000 Hz, 1920
    // becomes 2048.
    const auto wanted = static_cast<int32_t> (0.04 * rate);
    int32_t size = 1;
    while (size < wanted)
        size <<= 1;
    return size;
}
} // namespace

void TapeSim::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    size = delaySizeFor (newSampleRate);
    ring.assign (static_cast<size_t> (2 * size), 0.0f);
    reset();
}

void TapeSim::reset() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    writeIndex = 0;
    wowPhase = flutterPhase = 0.0f;
    for (int c = 0; c < 2; ++c)
        lowpass1[c] = lowpass2[c] = hiss[c] = 0.0f;
}

void TapeSim::process (float* const* channels, int32_t numChannels, int32_t numSamples,
                       float noiseAmount, float saturation, float wow, float lofiHz) noexcept
{
    if (size < 2)
        return;

    const auto sr = static_cast<float> (sampleRate);
    const float fc = lofiHz < 200.0f ? 200.0f : std::min (lofiHz, 20000.0f);
    const float a = 1.0f - std::exp (-twoPi * fc / sr);
    const float drive = 7.0f * saturation + 1.0f;
    // Scales the tanh curve so that an input of 1 comes out as 1 whatever the drive.
    const float norm = 1.0f / std::tanh (drive);
    const float hissLevel = noiseAmount * noiseAmount * 0.05f;
    const float crackleChance = noiseAmount * 0.0006f;
    const float baseDelay = 0.006f * sr;
    const float depth = 0.0022f * sr * wow;
    const float wowStep = twoPi * 0.55f / sr;
    const float flutterStep = twoPi * 6.3f / sr;
    const int32_t mask = size - 1;
    const bool stereo = numChannels >= 2;

    // One channel's path through the delay, saturation and filters.
    auto colour = [&] (int c, float input, int32_t i0, int32_t i1, float frac, float crackle)
    {
        float* half = ring.data() + c * size;
        half[writeIndex] = input;
        const float y = half[i0] * (1.0f - frac) + half[i1] * frac;
        const float s = y * (1.0f - saturation) + std::tanh (drive * y) * norm * saturation;
        lowpass1[c] += (s - lowpass1[c]) * a;
        lowpass2[c] += (lowpass1[c] - lowpass2[c]) * a;
        // Each channel draws its own noise from the shared generator, so left and right hiss
        // differ.
        hiss[c] += (nextNoise (noiseState) - hiss[c]) * 0.35f;
        return hiss[c] * hissLevel + lowpass2[c] + crackle;
    };

    for (int32_t i = 0; i < numSamples; ++i)
    {
        wowPhase += wowStep;
        if (wowPhase > twoPi)
            wowPhase -= twoPi;
        flutterPhase += flutterStep;
        if (flutterPhase > twoPi)
            flutterPhase -= twoPi;

        const float w = std::sin (wowPhase);
        const float fl = 0.25f * std::sin (flutterPhase);

        const float u = 0.5f * nextNoise (noiseState) + 0.5f;
        // u lies in [0, 1), so at noiseAmount 1 and 48000 Hz about 29 samples a second get a
        // click.
        const float crackle = crackleChance > u ? 0.5f * nextNoise (noiseState) : 0.0f;

        // At 48000 Hz and wow 1 the delay swings around 288 samples by at most 105.6, as the two
        // sine weights add up to 1.
        const float p = static_cast<float> (writeIndex) - (baseDelay + depth * (0.75f * w + fl));
        const float whole = std::floor (p);
        const auto base = static_cast<int32_t> (whole);
        const float frac = p - whole;
        // base is negative soon after the write position wraps; the mask still lands in the ring,
        // for example -288 at 1760 of 2048.
        const int32_t i0 = base & mask;
        const int32_t i1 = (base + 1) & mask;

        // With no channels the tape still runs: the oscillators, the crackle draw
        // and the write position move on as if audio had passed.
        if (numChannels >= 1)
            channels[0][i] = colour (0, channels[0][i], i0, i1, frac, crackle);
        if (stereo)
            channels[1][i] = colour (1, channels[1][i], i0, i1, frac, crackle);

        writeIndex = (writeIndex + 1) & mask;
    }
}

} // namespace murmel
