#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace murmel
{

constexpr int numMicSlots = 4;

/** The four mic-profile slot names, also the choices of the "mic" parameter. */
const juce::StringArray& micProfileNames();

/** Settings that fit one microphone and room. */
struct MicProfile
{
    float gate = -48.0f;   // dB
    float hp = 80.0f;      // Hz
    int32_t input = 0;     // 0 Auto, 1 Input 1, 2 Input 2
    std::array<float, 5> f1 { 750.0f, 480.0f, 300.0f, 480.0f, 330.0f };     // A E I O U
    std::array<float, 5> f2 { 1250.0f, 2000.0f, 2300.0f, 900.0f, 800.0f };
    std::array<float, 3> low { 0.55f, 0.12f, 0.03f };                         // kick snare hat
    std::array<float, 3> high { 0.03f, 0.18f, 0.55f };
    bool calibrated = false;
    juce::String when;
};

/** The built-in starting point of a slot. */
MicProfile defaultMicProfile (int32_t slot);

/** "mic-profiles.json" in the application folder. */
juce::File micProfileFile();

/** Reads the slot from the profile file on every call; anything missing or
    unreadable gives the slot's built-in defaults. Message thread. */
MicProfile loadMicProfile (int32_t slot);

/** The slot as read from its stored object (the value under its key in the file):
    the built-in defaults when it is no object. */
MicProfile micProfileFrom (int32_t slot, const juce::var& stored);

/** Copies up to n numbers from a JSON array; other values copy nothing, and an
    element no float can hold leaves its destination as it was. */
void varToFloats (const juce::var& value, float* destination, int n);

/** A JSON array of the first n values, each widened to double. */
juce::var floatsToVar (const float* values, int n);

} // namespace murmel
