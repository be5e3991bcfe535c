#pragma once

#include "processor/voice/VowelTrail.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

class Processor;

/** The vowel chart: the five calibrated vowels as candy discs that swell with the
    voice's weight on each, and the recent positions of the voice as a fading
    trail. Front vowels sit left, closed ones at the top. */
class VowelPad : public juce::Component
{
public:
    explicit VowelPad (Processor&);
    ~VowelPad() override;

    void paint (juce::Graphics&) override;

    /** Written by the Voice page's timer. */
    VowelTrail trail;

private:
    juce::Point<float> onPad (float x, float y) const;

    Processor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VowelPad)
};

} // namespace murmel
