#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** A knob with its own range and value, for settings only a page keeps. */
class PlainKnob : public juce::Component
{
public:
    PlainKnob (const juce::String& label, double minimum, double maximum, double initialValue,
               const juce::String& unit, juce::Colour colour, double skewMidPoint);
    ~PlainKnob() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The text shown under the knob for value v with the given unit. */
    static juce::String valueText (double v, const juce::String& unit);

    juce::Slider slider;

private:
    juce::String labelText;
    juce::String unitText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlainKnob)
};

} // namespace murmel
