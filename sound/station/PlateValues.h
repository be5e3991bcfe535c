#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace murmel
{

/** What a held gold touch plate sends to the Station's plate effect. */
struct PlateValues
{
    float level = 1.0f;      // 0.2 .. 1: the dry share left by the static
    float staticAmount = 0.0f;
    float filterHz = 9300.0f;
    float pulseRate = 3.0f;
    float feedback = 0.3f;
};

/** The effect of plate 3 or 9 held for the fraction hold (0..1 of 1.5 s) at height y
    (0 top .. 1 bottom), with jitter added to the level. Pressing longer or lower gives
    more static, a darker filter, more echo and pulses nearer 6 a second. */
PlateValues plateValues (int32_t index, double hold, float y, float jitter);

/** The two-line read-out under the plates, "Static 40%   Filter 4800 Hz" and
    "4.5 pulses a second   Feedback 0.54". */
juce::String plateText (const PlateValues& values);

} // namespace murmel
