#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quento::art
{

// The SPRINKLE pill in area: a hot-pink candy body with a fixed pattern of thirty
// sprinkles, glowing while active, lighter under the mouse, filling from the left
// with progress (0..1; more than 1 fills it whole). Draws no caption.
void sprinkleButton (juce::Graphics& g, juce::Rectangle<float> area, float progress, bool active, bool hover);

} // namespace quento::art
