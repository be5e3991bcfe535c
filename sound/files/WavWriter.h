#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace murmel
{

/** Writes the buffer as a 24-bit WAV file (any channel count; samples beyond
    full scale are clipped). The audio goes to a temporary file beside the target,
    which replaces the old file only once everything is written, so a failure
    leaves any earlier file as it was. Message thread. The error text is
    "Couldn't write " and the file's name. */
juce::Result writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);

} // namespace murmel
