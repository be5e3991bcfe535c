#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

// "C3" for note 60, "C-2" for 0, "-" for a negative note; no upper clamp.
juce::String noteName (int note);

} // namespace murmel
