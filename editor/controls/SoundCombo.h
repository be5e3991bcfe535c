#pragma once

#include "editor/controls/BoundControl.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** The built-in sound chooser, bound to the `synth` parameter: the preset bank in order, with a
    section heading wherever the category changes. */
class SoundCombo : public juce::ComboBox,
                   public BoundControl
{
public:
    explicit SoundCombo (juce::AudioProcessorValueTreeState& tree);
    ~SoundCombo() override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundCombo)
};

} // namespace murmel
