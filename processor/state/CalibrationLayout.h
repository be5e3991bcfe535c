#pragma once

#include <array>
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

    /** The calibration before any measurement: the built-in values of every
        mic-profile slot. */
    static constexpr std::array<float, count> builtIn {
        750.0f, 480.0f, 300.0f, 480.0f, 330.0f,
        1250.0f, 2000.0f, 2300.0f, 900.0f, 800.0f,
        0.55f, 0.12f, 0.03f,
        0.03f, 0.18f, 0.55f
    };
};

static_assert (CalibrationLayout::f2 == 5 && CalibrationLayout::low == 10 && CalibrationLayout::high == 13
               && CalibrationLayout::count == 16);

} // namespace murmel
