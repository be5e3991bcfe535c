#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quento::art
{

// An image of the maker's set (QuentoAssets) by its exact file name, e.g.
// "quento_badge_128.png"; a null image for any other name.
juce::Image embeddedImage (const juce::String& fileName);

} // namespace quento::art
