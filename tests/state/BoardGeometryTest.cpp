/*
 * Checks how stored board items, whose properties may hold anything, become usable rectangles on
 * the page, and where a dragged item lands. A table of ordinary and extreme property values goes
 * through itemPageBounds, and each result is compared with an exact rectangle and with the general
 * limits of the board. Smaller tests pin down the integer reader beneath this and the grid
 * snapping of drags, all for a page 1000 wide.
 */
#include "processor/state/BoardGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using murmel::itemPageBounds;
using murmel::readBoardInteger;
using juce::Rectangle;

namespace
{
constexpr int pageWidth = 1000;
constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

juce::ValueTree knobAt (const juce::var& x, const juce::var& y, const juce::var& w, const juce::var& h)
{
    juce::ValueTree item ("ITEM");
    item.setProperty ("type", "knob", nullptr);
    item.setProperty ("param", "glide", nullptr);
    // A void value leaves its property out altogether, which is how the "missing" case gets an
    // item without position or size.
    for (auto [name, value] : { std::pair { "x", x }, { "y", y }, { "w", w }, { "h", h } })
        if (! value.isVoid())
            item.setProperty (name, value, nullptr);
    return item;
}

struct HostileCase
{
    const char* name;
    juce::var x, y, w, h;
    Rectangle<int> bounds;
};

// GoogleTest picks this up to print the case's name in failure messages, since the generated test
// names are bare indices.
void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileGeometry : public ::testing::TestWithParam<HostileCase> {};
} // namespace

TEST_P (HostileGeometry, LandsOnTheBoardAtAUsableSizeAndLeavesTheTree)
{
    const auto& c = GetParam();
    auto item = knobAt (c.x, c.y, c.w, c.h);
    // A deep copy is needed here: a plain ValueTree copy would share the node and change along
    // with it, so the comparison at the end could not fail.
    const auto stored = item.createCopy();

    auto bounds = itemPageBounds (item, pageWidth);
    EXPECT_EQ (bounds, c.bounds);

    // Every item lies on the board within what a drag allows.
    EXPECT_GE (bounds.getX(), 16);
    EXPECT_LE (bounds.getRight(), pageWidth - 16);
    EXPECT_GE (bounds.getY(), 56);
    EXPECT_LE (bounds.getBottom(), 636);
    EXPECT_GE (bounds.getWidth(), murmel::minItemWidth);
    EXPECT_GE (bounds.getHeight(), murmel::minItemHeight);
    EXPECT_EQ (item.toXmlString(), stored.toXmlString());
}

// Sizes are limited first, then positions. A stored y gains 50 on the page, so 40 becomes 90, and
// at the int limit that sum must not overflow. For x = 5000 and w = 110 the item ends at 1000 - 16
// - 110 = 874. Unreadable sizes fall back to 110 x 130, and unreadable positions land in the top
// left corner at 16, 56.
INSTANTIATE_TEST_SUITE_P (
    Trees, HostileGeometry,
    ::testing::Values (
        HostileCase { "an ordinary knob", 40, 40, 110, 130, { 40, 90, 110, 130 } },
        HostileCase { "huge", 100000, 100000, 100000, 100000, { 16, 56, 968, 580 } },
        HostileCase { "huge position", 5000, 5000, 110, 130, { 874, 506, 110, 130 } },
        HostileCase { "negative", -500, -500, -20, -1, { 16, 56, 40, 72 } },
        HostileCase { "int limits high", intMax, intMax, intMax, intMax, { 16, 56, 968, 580 } },
        HostileCase { "int limits low", intMin, intMin, intMin, intMin, { 16, 56, 40, 72 } },
        HostileCase { "y at the int limit", 40, intMax, 110, 130, { 40, 506, 110, 130 } },
        HostileCase { "beyond 64 bits as text", "99999999999999999999999", "-99999999999999999999999",
                      "123456789012345678901234567890", "7", { 16, 56, 968, 72 } },
        HostileCase { "64-bit numbers", juce::int64 (1) << 40, -(juce::int64 (1) << 40), juce::int64 (90),
                      juce::int64 (100), { 894, 56, 90, 100 } },
        HostileCase { "doubles", 1.0e300, -1.0e300, 120.7, std::numeric_limits<double>::infinity(),
                      { 864, 56, 120, 580 } },
        HostileCase { "not a number", std::nan (""), std::nan (""), std::nan (""), std::nan (""),
                      { 16, 56, 110, 130 } },
        HostileCase { "missing", juce::var(), juce::var(), juce::var(), juce::var(), { 16, 56, 110, 130 } },
        HostileCase { "not numeric", "left", "top", "wide", "", { 16, 56, 110, 130 } },
        HostileCase { "numeric texts", " 120px", "+200", "80", "-", { 120, 250, 80, 130 } }),
    [] (const auto& info) { return std::to_string (info.index); });

TEST (BoardGeometry, AMissingFaderSizeIsThatOfANewFader)
{
    juce::ValueTree item ("ITEM");
    item.setProperty ("type", "fader", nullptr);
    EXPECT_EQ (itemPageBounds (item, pageWidth), Rectangle<int> (16, 56, 60, 200));
}

TEST (BoardGeometry, ReadsIntegersWithoutOverflow)
{
    EXPECT_EQ (readBoardInteger (42), 42);
    EXPECT_EQ (readBoardInteger (true), 1);
    // One past either int limit saturates instead of wrapping round; the exact lower limit further
    // down still fits.
    EXPECT_EQ (readBoardInteger ("2147483648"), intMax);
    EXPECT_EQ (readBoardInteger ("-2147483649"), intMin);
    EXPECT_EQ (readBoardInteger ("-2147483648"), intMin);
    // Fractions are cut towards zero, not rounded down to -8.
    EXPECT_EQ (readBoardInteger (-7.9), -7);
    // An empty result keeps unreadable values apart from a stored 0, so callers can choose their
    // own default.
    EXPECT_EQ (readBoardInteger ("x12"), std::nullopt);
    EXPECT_EQ (readBoardInteger (juce::var (juce::Array<juce::var> { 1, 2 })), std::nullopt);
}

namespace
{
struct DragCase
{
    juce::Point<int> dragged;
    int w, h;
    juce::Point<int> landed;
};

void PrintTo (const DragCase& c, std::ostream* os) { *os << c.dragged.toString() << " " << c.w << "x" << c.h; }

class DragSnap : public ::testing::TestWithParam<DragCase> {};
} // namespace

TEST_P (DragSnap, SnapsDownToTheGridWithinTheBoard)
{
    const auto& c = GetParam();
    EXPECT_EQ (murmel::snappedDragPosition (c.dragged, c.w, c.h, pageWidth), c.landed);
}

// Snapping to steps of 10 comes before the limits: 19 snaps to 10 and is then raised to 16, while
// 127 becomes 120. The limits win over the grid, so the far corner gives 874 and 506, which are
// not multiples of 10. A narrower, taller item may go further right but less far down.
INSTANTIATE_TEST_SUITE_P (
    Positions, DragSnap,
    ::testing::Values (DragCase { { -300, -300 }, 110, 130, { 16, 56 } },
                       DragCase { { 19, 59 }, 110, 130, { 16, 56 } },
                       DragCase { { 20, 60 }, 110, 130, { 20, 60 } },
                       DragCase { { 127, 459 }, 110, 130, { 120, 450 } },
                       DragCase { { 5000, 5000 }, 110, 130, { 874, 506 } },
                       DragCase { { 5000, 5000 }, 60, 200, { 924, 436 } }),
    [] (const auto& info) { return std::to_string (info.index); });
