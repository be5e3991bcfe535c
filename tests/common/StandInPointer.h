#pragma once

#include <juce_graphics/juce_graphics.h>

namespace murmel::test
{

/** Sets where the window system says the pointer is, in screen pixels, and whether its
    left button is down. The framework asks the window system itself, besides reading
    the mouse events (a button that gains the focus on a click looks at the live
    pointer, not at the event): without an X server it would answer "nowhere", which
    no real window ever does, so page tests answer for it. */
void setStandInPointer (juce::Point<int> screenPosition, bool leftButtonDown);

} // namespace murmel::test
