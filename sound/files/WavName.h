#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** The file a WAV is written to when the user picked chosen in a save dialog: chosen
    itself when its name already ends in ".wav" (in any case), else chosen with ".wav"
    appended, so that "Tone 261.626Hz" keeps its dotted part. */
juce::File wavFileFor (const juce::File& chosen);

} // namespace murmel
