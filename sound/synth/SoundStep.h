#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace murmel
{

/** The built-in sound after stepping from current by direction (+1 ">" or -1 "<"):
    the presets 1 to numPatches - 1 in a circle; "Off" (0) is never reached by
    stepping, and from it ">" gives the first preset and "<" the last. */
int32_t steppedSound (int32_t current, int32_t direction);

/** Steps the "synth" parameter as one complete gesture; nothing happens without it. */
void stepSound (juce::RangedAudioParameter* synth, int32_t direction);

} // namespace murmel
