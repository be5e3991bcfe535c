#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace murmel
{

/** One factory program: the values it writes, named after their parameters. */
struct FactoryProgram
{
    int32_t bend;
    float snap;
    float glide;
    int32_t synth;
    int32_t scale;
    int32_t octave;
    bool chordOn;
    int32_t chord;
    int32_t voicing;
    bool resOn;
    bool vowelOn;
    float a4;
    int32_t response;
};

constexpr int numFactoryPrograms = 7;

extern const std::array<FactoryProgram, numFactoryPrograms> murmelPresets;

} // namespace murmel

namespace quento
{
/** The factory programs' names, entry i naming program i. */
const juce::StringArray& presetNames();
} // namespace quento
