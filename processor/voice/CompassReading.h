#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace murmel
{

/** The pitch compass's line under the note: how far the sung pitch lies from the
    sounding note and its frequency ("+30 cents  262 Hz") while a voice holds a
    note, "sing or hum" otherwise. sungNote is the fractional note number of the
    voice, moved by the octave setting like the notes it makes. */
juce::String compassReading (bool voiced, int32_t soundingNote, float sungNote, float hz);

} // namespace murmel
