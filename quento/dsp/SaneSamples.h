#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace quento::dsp
{

/** The largest magnitude a sample keeps where audio enters the engine (the input
    device) or the sampler (a decoded file): +12 dBFS. Float devices and files carry
    honest overs of a few dB, which pass unchanged; a value far beyond that is damage,
    and played at its own level it would be a hazard to speakers and ears. */
constexpr float maxSampleMagnitude = 4.0f;

/** A sample as the engine takes it: NaN and infinities count as silence, as do
    denormals, and anything else is limited to +-maxSampleMagnitude. One filter state
    poisoned by a NaN would stay NaN until the device restarts. */
inline float saneSample (float x) noexcept
{
    const auto magnitude = std::abs (x);
    // Both comparisons fail for NaN; the upper one for an infinity, the lower one
    // for a denormal (and zero, which stays zero).
    const auto usable = magnitude >= std::numeric_limits<float>::min() && magnitude <= std::numeric_limits<float>::max();
    return usable ? std::clamp (x, -maxSampleMagnitude, maxSampleMagnitude) : 0.0f;
}

/** Makes every sample of x sane, in place. */
inline void makeSamplesSane (float* x, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        x[i] = saneSample (x[i]);
}

/** The largest magnitude among the samples once made sane, without changing them. */
inline float sanePeak (const float* x, int numSamples) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        peak = std::max (peak, std::abs (saneSample (x[i])));
    return peak;
}

} // namespace quento::dsp
