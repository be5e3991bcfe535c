#pragma once

#include <juce_graphics/juce_graphics.h>

namespace murmel
{

// An image of the application's set (MurmelAssets) by its exact file name, e.g.
// "station_chord.png"; a null image for any other name.
juce::Image murmelAsset (const juce::String& fileName);

} // namespace murmel
