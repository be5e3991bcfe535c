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

    // A repaint around it (a spark going by) copies the control from its image, the
    // same under any clip; it is drawn again only when it repaints itself (value,
    // hover, focus).
    setBufferedToImage (true);
}

Toggle::~Toggle()
{
    attachment = nullptr;
}

} // namespace murmel
