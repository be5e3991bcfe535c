#include "editor/controls/Toggle.h"

namespace murmel
{

Toggle::Toggle (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                const juce::String& caption, juce::Colour colour)
    : juce::TextButton (caption), BoundControl (tree, parameterId)
{
    setButtonText (caption);
    setClickingTogglesState (true);
    setColour (juce::TextButton::buttonColourId, colour);
    setTitle (caption);
    if (boundParameter() != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, parameterId, *this);

    // The editor repaints everything on every animation tick; the control is drawn
    // again only when it repaints itself (value, hover, focus).
    setBufferedToImage (true);
}

Toggle::~Toggle()
{
    attachment = nullptr;
}

} // namespace murmel
