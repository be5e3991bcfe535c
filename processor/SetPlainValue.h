#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace murmel
{

/** Sets the parameter with this ID to a value in its own units (a choice's index,
    0 or 1 for a switch) through the parameter, so that the host and the controls
    follow; the framework clamps a value outside the range to its nearer end.
    False when no parameter has the ID. */
bool setPlainValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plainValue);

} // namespace murmel
