#pragma once

#include "sound/sampler/SampleMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace murmel
{

/** What goes into an instrument pack besides its name. */
struct PackContents
{
    const SampleMap& map;                                  // the installed zones, in map order
    juce::String fxOrder;                                  // the effect order text
    const juce::Array<juce::AudioProcessorParameter*>& parameters;
    juce::ValueTree board;                                 // invalid when there is no board
};

/** The parameters that belong to the microphone and the computer rather than the
    instrument (mic choice, input channel, gate, low cut, port switch): a pack
    neither saves nor sets them. */
bool isDeviceBound (const juce::String& parameterId);

/** Writes "<name>.murmel" inside folder: a "samples" folder with a copy of each
    zone's audio file and "pack.json". On success packName holds the cleaned name.
    Message thread; the error texts are the ones the Sampler tab shows. */
juce::Result exportPack (const juce::File& folder, const juce::String& name, const PackContents& contents,
                         juce::String& packName);

} // namespace murmel
