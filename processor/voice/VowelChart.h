#pragma once

#include <utility>

namespace murmel
{

/** Where a vowel with formants f1 and f2 (Hz) sits on the vowel chart, each axis
    0..1 on a log scale: x grows with f2 from 700 to 2600 Hz (front vowels high),
    y with f1 from 250 to 900 Hz (open vowels high). */
std::pair<float, float> vowelChartPosition (float f1, float f2);

} // namespace murmel
