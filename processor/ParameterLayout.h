#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace murmel
{

constexpr int numParameters = 87;

/** The processor's 87 parameters, in their fixed order. */
juce::AudioProcessorValueTreeState::ParameterLayout layout();

} // namespace murmel
