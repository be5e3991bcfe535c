#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

namespace murmel
{

constexpr int numControllers = 128;

using ControllerMap = std::array<std::atomic<int32_t>, numControllers>;
using LearnableParameters = std::vector<juce::AudioParameterFloat*>;

/** The map as saved: "c:paramId" for every mapped controller in ascending order,
    joined by commas, or "none" when nothing is mapped. */
juce::String controllerMapText (const ControllerMap& map, const LearnableParameters& learnable);

/** Rebuilds the map from its saved text; pieces that name no learnable parameter or
    no controller below 128 map nothing, and a later piece for a controller wins. */
void parseControllerMapText (const juce::String& text, ControllerMap& map, const LearnableParameters& learnable);

/** Index of the learnable parameter with exactly this ID, or -1. */
int learnableIndexOf (const juce::String& parameterId, const LearnableParameters& learnable);

} // namespace murmel
