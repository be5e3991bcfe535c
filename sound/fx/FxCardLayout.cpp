/*
 * Divides a card from the top down: a row for the switch and arrows, then the knob grid, with the
 * optional load button taken off the bottom before the knobs share what is left. Sizes shrink to
 * zero on a card too small for them, never below. It is integer arithmetic on the arguments alone,
 * with no state.
 */
#include "FxCardLayout.h"

#include <algorithm>

namespace murmel
{
namespace
{
constexpr int margin = 12;
constexpr int rowLimit = 36;
constexpr int loadLimit = 34;
constexpr int knobWidthLimit = 96;
constexpr int knobHeightLimit = 122;

std::vector<juce::Rectangle<int>> knobCells (int top, int remaining, int innerWidth, int numKnobs)
{
    const int columns = numKnobs < 2 ? 1 : 2;
    const int columnWidth = columns == 1 ? innerWidth : innerWidth / 2;
    const int knobWidth = std::min (columnWidth, knobWidthLimit);
    // Odd counts round up: three knobs take two rows, the third alone on the left.
    const int rows = columns == 1 ? 1 : (numKnobs + 1) / 2;
    const int rowHeight = remaining / std::max (rows, 1);
    const int knobHeight = std::min (rowHeight, knobHeightLimit);

    std::vector<juce::Rectangle<int>> cells;
    for (int j = 0; j < numKnobs; ++j)
    {
        const int column = columns == 1 ? 0 : j % 2;
        const int row = columns == 1 ? j : j / 2;
        cells.emplace_back (margin + column * columnWidth + (columnWidth - knobWidth) / 2,
                            top + row * rowHeight + (rowHeight - knobHeight) / 2, knobWidth, knobHeight);
    }
    return cells;
}
} // namespace

FxCardLayout fxCardLayout (int width, int height, int numKnobs, bool withLoadButton)
{
    const int inner = width < 25 ? 0 : width - 2 * margin;
    const int innerHeight = std::max (0, height - 2 * margin);
    const int arrow = std::min (inner, rowLimit);
    const int row = std::min (innerHeight, rowLimit);
    // The later arrow is served first, then this one, then the switch: an inner width of 50 gives
    // 36, 14 and 0.
    const int earlierWidth = std::min (inner - arrow, rowLimit);

    FxCardLayout layout;
    layout.later = { margin + inner - arrow, margin, arrow, row };
    layout.earlier = { layout.later.getX() - earlierWidth, margin, earlierWidth, row };
    layout.toggle = { margin, margin, inner - arrow - earlierWidth, row };

    const int top = margin + row;
    int remaining = innerHeight - row;
    if (withLoadButton)
    {
        const int loadHeight = std::min (remaining, loadLimit);
        // Inset 32 on both sides: a width of 186 gives 122, and 64 or less gives an empty button.
        const int loadWidth = width - 2 * margin < 41 ? 0 : width - 64;
        layout.load = { 32, top + remaining - loadHeight, loadWidth, loadHeight };
        remaining -= loadHeight;
    }

    layout.knobs = knobCells (top, remaining, inner, numKnobs);
    return layout;
}

juce::Rectangle<int> fxCardSlot (int slot)
{
    // Steps are the card size plus gaps of 10 and 6: slot 7 lands at (406, 312).
    return { 14 + (slot % 5) * 196, 6 + (slot / 5) * 306, 186, 300 };
}

} // namespace murmel
