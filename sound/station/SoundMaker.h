#pragma once

#include "sound/station/SoundRecipe.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace murmel
{

/** The sound maker's pure parts: the synthesis and what the page derives from a
    made sound. Everything here runs on the message thread and allocates. */
class SoundMaker
{
public:
    /** "Tone 369Hz", "Kick", "Tape Hiss": the kind's name, with the pitch for the tonal kinds. */
    static juce::String fileName (const SoundSpec& spec);

    /** The recipe's stereo sound at the rate, faded, driven, taped and normalised
        to 0.891 peak. The same recipe and rate always give the same samples. */
    static juce::AudioBuffer<float> make (const SoundSpec& spec, double rate);

    /** The 120 peaks of channel 0 that the overview panel draws. */
    static std::vector<float> overview (const juce::AudioBuffer<float>& sound);

    /** The sampler key a made sound goes to: fixed for the drums and the hiss,
        the nearest note to the pitch for the tonal kinds, with a4 in Hz. */
    static int rootNote (const SoundSpec& spec, double a4);

    /** How many samples the plucked string's delay line holds at the pitch. */
    static int pluckLength (double freq, double rate);

    static constexpr int numBars = 120;
};

} // namespace murmel
