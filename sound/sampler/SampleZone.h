#pragma once

#include "sound/sampler/PlayMode.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace murmel
{

/** Which audio file the sampler plays for which keys and velocities, and how.
    Positions are frames of the file at its own rate; the loader fits them to the
    audio, so a zone read from JSON may still name frames the file does not have. */
struct SampleZone
{
    juce::String file;
    int32_t root = 60;
    int32_t lowKey = 0;
    int32_t highKey = 127;
    int32_t lowVel = 1;
    int32_t highVel = 127;
    int32_t start = 0;
    int32_t end = 0;        // exclusive; 0 means the end of the audio
    int32_t loopStart = 0;  // below 1 means from start
    int32_t loopEnd = 0;    // exclusive; 0 means at end
    int32_t crossfade = 0;
    PlayMode mode = PlayMode::sustain;
    bool release = false;
    float gain = 0.0f;      // dB
    float tune = 0.0f;      // cents
    float pan = 0.0f;       // -1 left .. +1 right

    /** The zone as a JSON object. A file inside folder (at any depth) is written
        relative to it with forward slashes; any other file, or any file when folder
        is the empty File, is written as it stands. */
    juce::var toVar (const juce::File& folder) const;

    /** The zone an object describes: defaults for missing keys, every field brought
        into range. Relative file values are resolved against folder unless it is empty. */
    static SampleZone fromVar (const juce::var& value, const juce::File& folder);

    bool operator== (const SampleZone& other) const noexcept;
    bool operator!= (const SampleZone& other) const noexcept { return ! (*this == other); }
};

} // namespace murmel
