#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** The farthest the stored window position may lie from the origin: beyond any
    arrangement of displays, and far enough inside the int range that the framework's
    sums of a position and a window size stay within it. */
inline constexpr int farthestWindowPosition = 1000000;

/** Run before the framework reads "windowX" and "windowY". Its reader wraps a number
    too large for an int (and negates the smallest int, which overflows), and its
    display lookup adds the window's size to the position: a damaged file could take
    both past the int range. A stored coordinate beyond farthestWindowPosition is
    brought to it; any other value is left as it is, so -100 still means unset. */
void keepStoredWindowPositionInRange (juce::PropertySet& settings);

} // namespace murmel
