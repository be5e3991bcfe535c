#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

constexpr int numMicSlots = 4;

/** The four mic-profile slot names, also the choices of the "mic" parameter. */
const juce::StringArray& micProfileNames();

} // namespace murmel
