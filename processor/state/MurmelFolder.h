#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** The application's own folder, "QUENTO/Murmel MIDI" inside the user's application
    data folder (~/.config on Linux). Created, with its parents, on every call; a
    failure to create it shows up later as files that cannot be written. */
juce::File murmelFolder();

} // namespace murmel
