#pragma once

#include "processor/state/MicProfile.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace murmel
{

/** One capture of the Taste Test: what the singer is asked to do, the kind of
    measure the audio thread makes (written to calibStep: 0 room, 1..5 the vowels
    A E I O U, 6..8 kick, snare, hat), how long it listens and the fewest
    measurements that make it valid. */
struct TasteStep
{
    const char* title;
    const char* instruction;
    int32_t kind;
    double seconds;
    int32_t minCount;
};

constexpr int numTasteSteps = 9;

/** The nine captures in the order the wizard walks through them. */
const std::array<TasteStep, numTasteSteps>& tasteSteps();

/** What a finished capture gave: whether it counts, and the line the wizard shows. */
struct CaptureOutcome
{
    bool accepted = false;
    juce::String text;
};

/** Judges a capture from the audio thread's published count and means, and stores
    an accepted one into the profile (the room's gate, a vowel's formants, a drum
    sound's band ratios). A rejected capture leaves the profile as it was. */
CaptureOutcome takeCapture (const TasteStep&, int32_t count, float meanA, float meanB, MicProfile& profile);

} // namespace murmel
