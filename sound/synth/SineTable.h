#pragma once

#include <array>
#include <cmath>

namespace murmel
{

constexpr int sineTableSize = 4096;

/** One cycle of sine in 4096 steps plus a guard entry for interpolation. Built
    once, thread-safely, by whichever thread asks first. */
const std::array<float, sineTableSize + 1>& sineTable();

/** Interpolated table sine at a phase in cycles; any phase is wrapped first, so
    1.0 reads entry 0. */
inline float tableSine (const std::array<float, sineTableSize + 1>& t, double phase) noexcept
{
    // Oscillator phases are already wrapped; only other callers pay for floor.
    const double wrapped = (phase >= 0.0 && phase < 1.0) ? phase : phase - std::floor (phase);
    const double x = wrapped * (double) sineTableSize;
    // Clamped before the conversion, so even a NaN phase converts safely (and
    // stays NaN in the result for the voice's guard to catch).
    const double limited = x >= 0.0 ? (x <= sineTableSize - 1.0 ? x : sineTableSize - 1.0) : 0.0;
    const int i = (int) limited;
    const float f = (float) (x - (double) i);
    return t[(size_t) i] + (t[(size_t) i + 1] - t[(size_t) i]) * f;
}

} // namespace murmel
