#pragma once

#include "editor/controls/BoundControl.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace murmel
{

/** A row of pills, one per choice of a parameter; the chosen one is lit. */
class Pills : public juce::Component,
              public BoundControl
{
public:
    Pills (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::StringArray& labels,
           juce::Colour colour);
    ~Pills() override;

    void resized() override;

    /** Called with the chosen index whenever the parameter changes (message thread). */
    std::function<void (int32_t)> onIndex;

    juce::OwnedArray<juce::TextButton> buttons;

private:
    void choose (int index);
    void showChoice (int index);
    int currentIndex() const;

    juce::RangedAudioParameter* const parameter;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pills)
};

} // namespace murmel
