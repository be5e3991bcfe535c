/*
 * Checks the file name chosen for a WAV: a ".wav" ending in any case is kept, any other name gets
 * ".wav" added.
 */
#include "sound/files/WavName.h"

#include <gtest/gtest.h>

TEST (WavName, appendsWavUnlessTheNameEndsInItInAnyCase)
{
    const auto folder = juce::File ("/music");
    const std::pair<const char*, const char*> cases[] {
        { "Tone 261.626Hz", "Tone 261.626Hz.wav" }, // a dotted name keeps its dots
        { "Tape Silver", "Tape Silver.wav" },
        { "Tape Silver.wav", "Tape Silver.wav" },
        { "KICK.WAV", "KICK.WAV" },
        { "snare.Wav", "snare.Wav" },
        { "take.mp3", "take.mp3.wav" },
        { "take.wave", "take.wave.wav" },
        { ".wav", ".wav" },
    };
    // Only paths are compared, so /music need not exist.
    for (auto [chosen, written] : cases)
        EXPECT_EQ (murmel::wavFileFor (folder.getChildFile (chosen)), folder.getChildFile (written)) << chosen;
}
