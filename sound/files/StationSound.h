#pragma once

#include "sound/sampler/SampleZone.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace murmel
{

/** The first free "<name>.wav" in folder, numbered "<name>2.wav", "<name>3.wav"...
    ("_2" after a name that ends in a digit). The name is cleaned like any file
    name typed by the user, so it cannot point outside folder. */
juce::File stationSoundFile (const juce::File& folder, const juce::String& name);

/** A zone for a kept Station sound: around its note (six keys either side) to
    sustain, or only its note, once through, when single. */
SampleZone stationSoundZone (const juce::File& file, int32_t note, bool single);

/** Writes the sound into folder and appends its zone to zones; on failure zones
    is left alone and the writer's error comes back. */
juce::Result keepStationSound (const juce::File& folder, const juce::AudioBuffer<float>& buffer, double sampleRate,
                               const juce::String& name, int32_t note, bool single,
                               std::vector<SampleZone>& zones);

} // namespace murmel
