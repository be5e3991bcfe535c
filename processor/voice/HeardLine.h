#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace murmel
{

/** The Voice page's line about the key the engine hears: "Heard: keep singing" while
    there is no estimate (key < 0), else for example "Heard: A minor  (82%)". */
juce::String heardLine (int32_t key, bool minor, float confidence);

} // namespace murmel
