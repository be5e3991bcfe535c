#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace murmel
{

/** The board starts this far below the top of its page: an item stored at (x, y)
    sits at (x, y + boardTop) on the page. */
constexpr int boardTop = 50;
/** The lowest page position an item's bottom edge may reach. */
constexpr int boardBottom = 636;
/** The edge kept free on the left and the right, and the top limit on the page. */
constexpr int boardSideMargin = 16;
constexpr int boardTopLimit = 56;
/** The smallest item that still shows its control and can be grabbed. */
constexpr int minItemWidth = 40;
constexpr int minItemHeight = 72;

/** A stored coordinate or size read as an integer without overflow: whole numbers,
    numbers and numeric texts saturate at the int range; anything else (missing,
    not a number, not numeric) is nothing. */
std::optional<int> readBoardInteger (const juce::var& value);

/** The page bounds of an ITEM tree: its stored "x", "y", "w" and "h" (a missing
    size is that of a new control of its type), limited so that the whole item lies
    on the board within the limits a drag keeps, at no less than the smallest
    usable size. The tree itself is not changed. */
juce::Rectangle<int> itemPageBounds (const juce::ValueTree& item, int pageWidth);

/** Where a dragged item of this size lands: snapped down to the 10-pixel grid and
    kept within the board's edges. */
juce::Point<int> snappedDragPosition (juce::Point<int> dragged, int width, int height, int pageWidth);

} // namespace murmel
