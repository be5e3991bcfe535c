#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <cstdint>

namespace murmel
{

/** The microphone's envelope over the last 0.68 s: a pink-to-yellow band with a
    soft halo. The Voice page pushes the input samples into it; its 30 Hz timer
    repaints only while the picture moves, so a silent input, once it has scrolled
    out, costs no painting. */
class BounceScope : public juce::AudioVisualiserComponent
{
public:
    BounceScope();
    ~BounceScope() override;

    /** Adds mono input samples to the picture. */
    void push (const float* samples, int count);

    /** Empties the picture, as if it had heard only silence. */
    void clear();

    void paintChannel (juce::Graphics&, juce::Rectangle<float> area, const juce::Range<float>* levels,
                       int numLevels, int nextLevel) override;

private:
    static constexpr int levels = 512, samplesPerLevel = 64;
    // Silent samples after which every level in the ring is silent: the ring's levels
    // and the one still being gathered.
    static constexpr int64_t flatAfter = (int64_t) (levels + 2) * samplesPerLevel;

    void timerCallback() override;

    int64_t silentRun = flatAfter;
    bool moved = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BounceScope)
};

} // namespace murmel
