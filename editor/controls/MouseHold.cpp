/*
 * Remembers a focus loss that arrives during a mouse press and reports it once, unless the focus
 * has returned.
 */
#include "editor/controls/MouseHold.h"

#include <utility>

namespace murmel
{

bool MouseHold::putsOffFocusLoss (const juce::Component& control)
{
    putOff = control.isMouseButtonDown() && control.isShowing();
    return putOff;
}

bool MouseHold::focusLossDue (const juce::Component& control)
{
    return std::exchange (putOff, false) && ! control.hasKeyboardFocus (false);
}

} // namespace murmel
