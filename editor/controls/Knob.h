#pragma once

#include "editor/controls/BoundControl.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** A rotary knob bound to one parameter of the tree, with its label and the
    parameter's value text painted underneath. */
class Knob : public juce::Component,
             public BoundControl
{
public:
    Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& label,
          juce::Colour colour);
    ~Knob() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Slider slider;

private:
    juce::String labelText;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace murmel
