#pragma once

#include "editor/controls/BoundControl.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** A combo box listing a choice parameter's choices, or an integer parameter's
    values from its start to its end, bound to that parameter. */
class Combo : public juce::ComboBox,
              public BoundControl
{
public:
    Combo (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& label);
    ~Combo() override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Combo)
};

} // namespace murmel
