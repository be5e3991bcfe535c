/*
 * Turns stored item properties and drag positions into page rectangles that stay on the board.
 * Stored values may have any type or size, so they are first read into the int range, then limited
 * in 64-bit arithmetic where adding boardTop cannot overflow.
 */
#include "BoardGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace murmel
{
namespace
{
constexpr int64_t intMin = std::numeric_limits<int>::min();
constexpr int64_t intMax = std::numeric_limits<int>::max();

int saturate (int64_t v) { return (int) std::clamp (v, intMin, intMax); }

/** Leading blanks, an optional sign, then decimal digits; the digits saturate
    rather than overflow. No digits at all gives nothing. */
std::optional<int> parseInteger (const juce::String& text)
{
    auto t = text.getCharPointer();
    while (t.isWhitespace())
        ++t;

    const bool negative = *t == '-';
    if (*t == '-' || *t == '+')
        ++t;

    if (! t.isDigit())
        return std::nullopt;

    int64_t magnitude = 0;
    // The cap is one above intMax so that -2147483648 stays reachable; a positive value is brought
    // back to 2147483647 by saturate. Reading stops at the first non-digit, so "12.7" gives 12.
    for (; t.isDigit(); ++t)
        magnitude = std::min (magnitude * 10 + (*t - '0'), intMax + 1);
    return saturate (negative ? -magnitude : magnitude);
}

std::optional<int> fromDouble (double v)
{
    if (std::isnan (v))
        return std::nullopt;
    // Clamped before the cast, because casting a double outside the int range is undefined.
    // Infinities land on the limits.
    return (int) std::clamp (std::trunc (v), (double) intMin, (double) intMax);
}

// std::clamp needs low <= high. On a page too narrow for the item the low limit wins.
int clampInto (int64_t v, int64_t low, int64_t high) { return (int) std::clamp (v, low, std::max (low, high)); }
} // namespace

std::optional<int> readBoardInteger (const juce::var& value)
{
    if (value.isInt() || value.isBool())
        return (int) value;
    if (value.isInt64())
        return saturate ((juce::int64) value);
    if (value.isDouble())
        return fromDouble ((double) value);
    if (value.isString())
        return parseInteger (value.toString());
    return std::nullopt;
}

juce::Rectangle<int> itemPageBounds (const juce::ValueTree& item, int pageWidth)
{
    const bool fader = item.getProperty ("type").toString() == "fader";
    const int storedW = readBoardInteger (item.getProperty ("w")).value_or (fader ? 60 : 110);
    const int storedH = readBoardInteger (item.getProperty ("h")).value_or (fader ? 200 : 130);
    const int64_t x = readBoardInteger (item.getProperty ("x")).value_or (0);
    const int64_t y = readBoardInteger (item.getProperty ("y")).value_or (0);

    // Size comes before position, whose upper limits depend on it: with h 200, a stored y of 600
    // becomes 650 and is then held at 636 - 200 = 436.
    const int w = clampInto (storedW, minItemWidth, pageWidth - 2 * boardSideMargin);
    const int h = clampInto (storedH, minItemHeight, boardBottom - boardTopLimit);
    return { clampInto (x, boardSideMargin, pageWidth - w - boardSideMargin),
             clampInto (y + boardTop, boardTopLimit, boardBottom - h), w, h };
}

juce::Point<int> snappedDragPosition (juce::Point<int> dragged, int width, int height, int pageWidth)
{
    // x 19 is column 1 and goes to the margin at 16, while x 20 stays at 20. The far edges
    // override the grid: width 110 on a page of 960 stops at 834.
    const int column = dragged.x / 10, row = dragged.y / 10;
    return { column < 2 ? boardSideMargin : std::min (column * 10, pageWidth - width - boardSideMargin),
             row < 6 ? boardTopLimit : std::min (row * 10, boardBottom - height) };
}

} // namespace murmel
