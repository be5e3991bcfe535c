#pragma once

#include "editor/controls/BoundControl.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** An on/off candy pill bound to a boolean parameter of the tree. */
class Toggle : public juce::TextButton,
               public BoundControl
{
public:
    Toggle (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& caption,
            juce::Colour colour);
    ~Toggle() override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};

} // namespace murmel
