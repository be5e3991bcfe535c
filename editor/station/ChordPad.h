#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** A chord pad's button. The framework also passes a button through its down state
    when it only flashes it (Return, the accessibility press, and the flash after a
    mouse click too short to have been painted down), so the pad tells the page
    whether a down state comes from a real press and whether a click is the end of
    one. */
class ChordPad : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    /** The mouse is held down on the pad. Asked of the mouse source, not set in
        mouseDown: a click on a pad that has not got the keyboard focus yet gives it the
        focus first, and the button then looks at the live pointer and goes down before
        its mouseDown runs. */
    bool isPressing() const { return isMouseButtonDown(); }

    /** Inside the release of a press: a click now is that press's own. */
    bool isReleasing() const noexcept { return releasing; }

    /** Inside the release of a press that was never drawn down, which the framework
        then flashes as a click. */
    bool isReleasingUnseen() const noexcept { return releasing && ! paintedDown; }

    void mouseUp (const juce::MouseEvent& e) override
    {
        juce::Component::SafePointer<ChordPad> self (this);
        releasing = true;
        juce::TextButton::mouseUp (e);
        if (self != nullptr)
            releasing = false;
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        juce::TextButton::paintButton (g, highlighted, down);
        paintedDown = down; // as the framework decides whether to flash a click
    }

private:
    bool releasing = false;
    bool paintedDown = false;
};

} // namespace murmel
