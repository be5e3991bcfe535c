#pragma once

#include <cstddef>

namespace murmel
{

/** Where each measure sits among the processor's sixteen calibration values (the
    order the saved state and the vowel chart use too): the five vowels' first
    formants, their second formants, then the three drums' low-band and high-band
    levels. */
struct CalibrationLayout
{
    static constexpr size_t vowels = 5;
    static constexpr size_t drums = 3;

    static constexpr size_t f1 = 0;
    static constexpr size_t f2 = f1 + vowels;
    static constexpr size_t low = f2 + vowels;
    static constexpr size_t high = low + drums;
    static constexpr size_t count = high + drums;
};

static_assert (CalibrationLayout::f2 == 5 && CalibrationLayout::low == 10 && CalibrationLayout::high == 13
               && CalibrationLayout::count == 16);

} // namespace murmel
