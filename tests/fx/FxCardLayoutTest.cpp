/*
 * Pins down the geometry of an effect card and the text handling behind moving a card, using exact
 * expected values. Two tables of cases feed parameterised tests, one comparing whole card layouts
 * and the other comparing order texts before and after a move. Plain tests cover cards too small
 * for their contents, the grid of slots and the parsing of an order text. The functions under test
 * are called with plain values, so no test depends on another.
 */
#include "sound/fx/FxCardLayout.h"
#include "sound/fx/FxOrderMove.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using murmel::fxCardLayout;
using juce::Rectangle;

namespace
{
struct CardCase
{
    const char* name;
    int numKnobs;
    bool withLoad;
    std::vector<Rectangle<int>> knobs;
    Rectangle<int> load;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CardCase.
void PrintTo (const CardCase& c, std::ostream* os) { *os << c.name; }

class FxCard : public ::testing::TestWithParam<CardCase> {};
} // namespace

TEST_P (FxCard, PlacesEverythingOnAFullSizeCard)
{
    const auto& c = GetParam();
    auto layout = fxCardLayout (186, 300, c.numKnobs, c.withLoad);

    EXPECT_EQ (layout.toggle, Rectangle<int> (12, 12, 90, 36));
    EXPECT_EQ (layout.earlier, Rectangle<int> (102, 12, 36, 36));
    EXPECT_EQ (layout.later, Rectangle<int> (138, 12, 36, 36));
    EXPECT_EQ (layout.load, c.load);
    EXPECT_EQ (layout.knobs, c.knobs);
}

// Knobs are centred in what the header leaves, y 48 to 288: one 122 high starts at 48 + (240 -
// 122) / 2 = 107. The load button takes the bottom 34, which lifts that knob to 90.
INSTANTIATE_TEST_SUITE_P (
    Cards, FxCard,
    ::testing::Values (
        CardCase { "one knob", 1, false, { { 45, 107, 96, 122 } }, {} },
        CardCase { "convolution", 1, true, { { 45, 90, 96, 122 } }, { 32, 254, 122, 34 } },
        CardCase { "two knobs", 2, false, { { 12, 107, 81, 122 }, { 93, 107, 81, 122 } }, {} },
        CardCase { "three knobs", 3, false, { { 12, 48, 81, 120 }, { 93, 48, 81, 120 }, { 12, 168, 81, 120 } }, {} },
        CardCase { "four knobs", 4, false,
                   { { 12, 48, 81, 120 }, { 93, 48, 81, 120 }, { 12, 168, 81, 120 }, { 93, 168, 81, 120 } }, {} }),
    [] (const auto& info) { return std::to_string (info.index); });

TEST (FxCardLayout, ATinyCardGivesNoNegativeSizes)
{
    // 24 is exactly the two side margins of 12, so no width remains; 20 is less than both.
    for (auto [w, h] : { std::pair { 0, 0 }, { 20, 10 }, { 24, 300 }, { 60, 30 }, { 186, 40 } })
    {
        auto layout = fxCardLayout (w, h, 4, true);
        std::vector<Rectangle<int>> parts { layout.toggle, layout.earlier, layout.later, layout.load };
        parts.insert (parts.end(), layout.knobs.begin(), layout.knobs.end());
        for (auto& r : parts)
        {
            EXPECT_GE (r.getWidth(), 0) << w << "x" << h;
            EXPECT_GE (r.getHeight(), 0) << w << "x" << h;
        }
    }
}

// Columns step by 196 (186 plus a gap of 10), rows by 306 (300 plus 6).
TEST (FxCardLayout, SlotsFillTwoRowsOfFive)
{
    EXPECT_EQ (murmel::fxCardSlot (0), Rectangle<int> (14, 6, 186, 300));
    EXPECT_EQ (murmel::fxCardSlot (4), Rectangle<int> (798, 6, 186, 300));
    EXPECT_EQ (murmel::fxCardSlot (5), Rectangle<int> (14, 312, 186, 300));
    EXPECT_EQ (murmel::fxCardSlot (9), Rectangle<int> (798, 312, 186, 300));
}

namespace
{
struct MoveCase
{
    const char* order;
    int id, delta;
    // Empty when the move must be refused: past either end, or an id the order lacks.
    std::optional<juce::String> moved;
};

void PrintTo (const MoveCase& c, std::ostream* os) { *os << c.order << " id " << c.id << " by " << c.delta; }

class FxOrderMove : public ::testing::TestWithParam<MoveCase> {};
} // namespace

TEST_P (FxOrderMove, MovesOnePlaceOrNothing)
{
    const auto& c = GetParam();
    EXPECT_EQ (murmel::orderWithModuleMoved (c.order, c.id, c.delta), c.moved);
}

INSTANTIATE_TEST_SUITE_P (
    Moves, FxOrderMove,
    ::testing::Values (
        MoveCase { "0,1,2,3,4,5,6,7,8,9", 4, 1, juce::String ("0,1,2,3,5,4,6,7,8,9") },
        MoveCase { "0,1,2,3,4,5,6,7,8,9", 4, -1, juce::String ("0,1,2,4,3,5,6,7,8,9") },
        MoveCase { "0,1,2,3,4,5,6,7,8,9", 0, -1, std::nullopt },
        MoveCase { "0,1,2,3,4,5,6,7,8,9", 9, 1, std::nullopt },
        MoveCase { "9,0,1,2,3,4,5,6,7,8", 9, 1, juce::String ("0,9,1,2,3,4,5,6,7,8") },
        MoveCase { "9,0,1,2,3,4,5,6,7,8", 8, 1, std::nullopt },
        MoveCase { "0,1,2", 7, 1, std::nullopt }),
    [] (const auto& info) { return std::to_string (info.index); });

TEST (FxOrderMove, SlotsAreReadAsTheCLibraryReadsNumbers)
{
    EXPECT_EQ (murmel::moduleIdsBySlot ("9,0,1,2,3,4,5,6,7,8"), (std::vector<int> { 9, 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    // Unreadable or empty entries count as 0 and keep their slot, whereas an empty text has no
    // slots.
    EXPECT_EQ (murmel::moduleIdsBySlot (" 3,x,,7b"), (std::vector<int> { 3, 0, 0, 7 }));
    EXPECT_TRUE (murmel::moduleIdsBySlot ("").empty());
}
