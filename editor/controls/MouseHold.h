#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** The rule of a control that the mouse presses and holds: what a press of the mouse
    starts lasts until its release, whatever becomes of the keyboard focus meanwhile.
    The first press after a dialog (a file chooser, a save dialog) gives the control
    the focus, and the window's focus-in, which the window system delivers just after,
    hands it on to the window: a control that ended its press when it lost the focus
    would let go a moment after the press began. What the focus loss would end waits
    for the release instead. */
class MouseHold
{
public:
    /** From the control's focusLost: true while the mouse holds the control, when
        whatever the loss ends must wait for the release. */
    bool putsOffFocusLoss (const juce::Component& control);

    /** From the control's mouseUp: true when a focus loss was put off during this
        press and the focus has not come back, so what it ends ends now. */
    bool focusLossDue (const juce::Component& control);

private:
    bool putOff = false;
};

} // namespace murmel
