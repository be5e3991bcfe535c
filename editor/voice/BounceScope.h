#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace murmel
{

/** The microphone's envelope over the last 0.68 s: a pink-to-yellow band with a
    soft halo. The Voice page pushes the input samples into it. */
class BounceScope : public juce::AudioVisualiserComponent
{
public:
    BounceScope();
    ~BounceScope() override;

    void paintChannel (juce::Graphics&, juce::Rectangle<float> area, const juce::Range<float>* levels,
                       int numLevels, int nextLevel) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BounceScope)
};

} // namespace murmel
