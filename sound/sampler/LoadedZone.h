#pragma once

#include "sound/sampler/SampleZone.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace murmel
{

/** One zone with its audio. The buffer (one or two channels, at least one frame)
    is shared by every zone of every map that names the same file; it is null when
    the file could not be read, and such a zone never sounds. */
struct LoadedZone
{
    SampleZone zone;
    std::shared_ptr<const juce::AudioBuffer<float>> buffer;
    double sourceSampleRate = 44100.0;
};

} // namespace murmel
