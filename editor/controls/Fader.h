#pragma once

#include "editor/controls/BoundControl.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** A linear fader bound to one parameter of the tree, with its label and value
    text: above a horizontal fader, below a vertical one. */
class Fader : public juce::Component,
              public BoundControl
{
public:
    Fader (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& label,
           juce::Colour colour, bool vertical);
    ~Fader() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Slider slider;

private:
    juce::String labelText;
    bool isVertical;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fader)
};

} // namespace murmel
