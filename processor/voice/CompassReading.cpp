/*
 * Renders the sung pitch's offset and frequency as display text.
 */
#include "processor/voice/CompassReading.h"

#include <cmath>

namespace murmel
{

juce::String compassReading (bool voiced, int32_t soundingNote, float sungNote, float hz)
{
    if (! voiced || soundingNote < 0)
        return "sing or hum";

    // Sung 59.75 over note 60 gives -25; only values from 0 up need a sign added.
    const auto cents = std::lround ((sungNote - (float) soundingNote) * 100.0f);
    return (cents >= 0 ? "+" : "") + juce::String (cents) + " cents  " + juce::String ((double) hz, 0) + " Hz";
}

} // namespace murmel
