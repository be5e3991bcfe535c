#pragma once

#include "sound/sampler/SampleZone.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace murmel
{

/** The MIDI note a sample's file name names ("Piano C3.wav" is 60, "Bass_E1" 40,
    "Kick 36" 36), or nothing. The name is read without its extension, ignoring case. */
std::optional<int> noteFromFileName (const juce::File& file);

/** Zones for dropped audio files: each file plays at the note its name names, or,
    without one, at the next key counted up from startKey. Files on one note share
    the velocities lowVel..highVel as layers, softest first in drop order, and the
    notes share the keyboard between them. Ordered by root, then velocity. */
std::vector<SampleZone> autoMap (const juce::Array<juce::File>& files, int32_t startKey, int32_t lowVel,
                                 int32_t highVel);

} // namespace murmel
