#pragma once

#include "processor/state/ControllerMap.h"

namespace murmel
{

/** What a board control shows about its controller: "move a knob..." while learning
    waits for its parameter, else "CC " and the lowest controller mapped to it, else
    nothing (not learnable, or no controller yet). */
juce::String learnLabelText (const juce::String& parameterId, int learnTarget, const ControllerMap& map,
                             const LearnableParameters& learnable);

} // namespace murmel
