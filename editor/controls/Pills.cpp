#include "editor/controls/Pills.h"

#include <cmath>

namespace murmel
{

namespace
{
// Only siblings share a radio group, so every row can use the same number.
constexpr int pillGroup = 4105;
} // namespace

Pills::Pills (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
              const juce::StringArray& labels, juce::Colour colour)
    : BoundControl (tree, parameterId), parameter (boundParameter())
{

    for (int i = 0; i < labels.size(); ++i)
    {
        auto* button = buttons.add (std::make_unique<juce::TextButton> (labels[i]));
        // The look draws a button that toggles on click lit only while it is on and
        // plain while off; a row of non-toggling buttons would all look chosen. The
        // radio group keeps a click on the chosen pill from switching it off.
        button->setClickingTogglesState (true);
        button->setRadioGroupId (pillGroup, juce::dontSendNotification);
        button->setColour (juce::TextButton::buttonColourId, colour);
        if (parameter != nullptr)
            button->setTitle (parameter->getName (64) + ": " + labels[i]);
        button->onClick = [this, i] { choose (i); };
        addAndMakeVisible (button);
    }

    if (parameter != nullptr)
    {
        attachment = std::make_unique<juce::ParameterAttachment> (
            *parameter,
            [this] (float value)
            {
                const auto index = (int) std::lround (value);
                showChoice (index);
                if (onIndex)
                    onIndex (index);
            },
            nullptr);
        attachment->sendInitialUpdate();
    }
    else
    {
        showChoice (-1);
    }

    // A repaint around it (a spark going by) copies the row from its image, the same
    // under any clip; it is drawn again only when a pill repaints itself (choice,
    // hover, focus).
    setBufferedToImage (true);
}

Pills::~Pills()
{
    attachment = nullptr;
}

void Pills::choose (int index)
{
    if (attachment != nullptr && currentIndex() != index)
        attachment->setValueAsCompleteGesture ((float) index);

    // Whatever the click did to the toggle states, the row shows the parameter.
    showChoice (currentIndex());
}

int Pills::currentIndex() const
{
    return parameter != nullptr ? (int) std::lround (parameter->convertFrom0to1 (parameter->getValue())) : -1;
}

void Pills::showChoice (int index)
{
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (i == index, juce::dontSendNotification);
}

void Pills::resized()
{
    const auto n = buttons.size();
    const auto slot = getWidth() / juce::jmax (1, n);
    auto x = 0;
    for (auto* button : buttons)
    {
        button->setBounds (x, 0, juce::jmin (slot, juce::jmax (0, getWidth() - x)), getHeight());
        x += slot;
    }
}

} // namespace murmel
