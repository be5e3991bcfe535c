#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** Seconds as minutes and tenths, "0:05.3", "1:15.5", for the deck time lines. */
juce::String formatTime (double seconds);

} // namespace murmel
