/*
 * Checks the edits that the board's item menu makes to a ValueTree board, then the text a control
 * shows for its MIDI controller. The menu cases build a small board, pass a numeric menu result to
 * applyBoardMenuResult and read the outcome back through the item, whose handle shares its node
 * with the board. The label cases write controller and learn state straight into a real
 * processor's atomics, without playing a block.
 */
#include "processor/state/BoardEdits.h"
#include "processor/state/LearnLabel.h"

#include "common/ProcessorFixture.h"

#include <gtest/gtest.h>

using namespace murmel;

namespace
{
// The order matters: menu results from 1000 up index this array, so 1001 gives ffffe58a and 1003
// gives ff9ef0c9.
const std::array<juce::Colour, boardMenu::numColours> colours { juce::Colour (0xFFFFA6C9), juce::Colour (0xFFFFE58A),
                                                    juce::Colour (0xFFA9B4FF), juce::Colour (0xFF9EF0C9) };

/** A board of three knobs, the middle one the item the menu was opened for. */
struct SmallBoard
{
    SmallBoard()
    {
        for (auto* param : { "glide", "snap", "smpCut" })
            board.appendChild (makeBoardItem ("knob", param, colours[0]), nullptr);
    }

    juce::ValueTree item() const { return board.getChild (1); }

    juce::ValueTree board { "BOARD" };
    // The third entry differs from the board's third item, so picking control 3 yields rvbMix, a
    // parameter that none of the items had before.
    juce::StringArray ids { "glide", "snap", "rvbMix" };
};
} // namespace

TEST (BoardEdits, ANewItemHasItsPropertiesInTheStoredOrder)
{
    auto knob = makeBoardItem ("knob", "glide", colours[0]);
    auto fader = makeBoardItem ("fader", "synthVol", colours[3]);

    // Comparing the whole XML text makes a changed attribute order fail, not just a changed
    // default.
    EXPECT_EQ (knob.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<ITEM type=\"knob\" param=\"glide\" x=\"40\" y=\"380\" w=\"110\" h=\"130\" colour=\"ffffa6c9\"/>");
    EXPECT_EQ (fader.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<ITEM type=\"fader\" param=\"synthVol\" x=\"40\" y=\"380\" w=\"60\" h=\"200\" colour=\"ff9ef0c9\"/>");
}

TEST (BoardEdits, ColoursAreLowerCaseHexWithoutLeadingZeros)
{
    EXPECT_EQ (boardColourText (colours[1]), "ffffe58a");
    // A zero alpha goes with the other leading zeros, so the text can be shorter than eight
    // digits.
    EXPECT_EQ (boardColourText (juce::Colour (0x00000abcu)), "abc");
    // Reading back skips characters that are not hex digits, here the dash, the spaces and the
    // exclamation mark.
    EXPECT_EQ (boardColourOf ("ff-ff e5 8a!").getARGB(), 0xFFFFE58Au);
}

namespace
{
struct MenuCase
{
    const char* name;
    int result;
    bool changed;
    int children;
    juce::String param, colour;
};

void PrintTo (const MenuCase& c, std::ostream* os) { *os << c.name; }

class BoardMenuResult : public ::testing::TestWithParam<MenuCase> {};
} // namespace

TEST_P (BoardMenuResult, ActsOnTheItemItWasOpenedFor)
{
    const auto& c = GetParam();
    SmallBoard fixture;
    auto item = fixture.item();

    EXPECT_EQ (applyBoardMenuResult (fixture.board, item, c.result, fixture.ids, colours), c.changed);
    EXPECT_EQ (fixture.board.getNumChildren(), c.children);
    // After Remove the local handle still keeps the detached node alive, so its properties read as
    // before although the board has lost a child.
    EXPECT_EQ (item["param"].toString(), c.param);
    EXPECT_EQ (item["colour"].toString(), c.colour);
    EXPECT_EQ (fixture.board.getChild (0)["param"].toString(), "glide") << "another item changed";
}

// Results 1 to 3 pick ids[result - 1], 1000 + n picks colours[n], 2000 removes and 0 does nothing.
// 999 still counts as a control pick: it reports a change and leaves an empty param, while 1004
// changes nothing.
INSTANTIATE_TEST_SUITE_P (
    Results, BoardMenuResult,
    ::testing::Values (MenuCase { "dismissed", 0, false, 3, "snap", "ffffa6c9" },
                       MenuCase { "first control", 1, true, 3, "glide", "ffffa6c9" },
                       MenuCase { "last control", 3, true, 3, "rvbMix", "ffffa6c9" },
                       MenuCase { "control out of range", 999, true, 3, "", "ffffa6c9" },
                       MenuCase { "Mellow Yellow", 1001, true, 3, "snap", "ffffe58a" },
                       MenuCase { "Mint", 1003, true, 3, "snap", "ff9ef0c9" },
                       MenuCase { "past the colours", 1004, false, 3, "snap", "ffffa6c9" },
                       MenuCase { "Remove", 2000, true, 2, "snap", "ffffa6c9" }),
    [] (const auto& info) { return std::to_string (info.index); });

TEST (BoardEdits, AnItemOfAReplacedBoardIsNotEdited)
{
    SmallBoard fixture;
    auto item = fixture.item();
    juce::ValueTree state ("MURMEL");
    state.appendChild (fixture.board, nullptr);

    // A state restore swaps in another board while the menu is open.
    state.removeChild (fixture.board, nullptr);
    juce::ValueTree restored ("BOARD");
    restored.appendChild (makeBoardItem ("knob", "glide", colours[2]), nullptr);
    state.appendChild (restored, nullptr);

    // One result of each kind. The item still has a parent, the old board, so the edit must
    // compare against the board it is given.
    for (int result : { 1, 1001, 2000 })
        EXPECT_FALSE (applyBoardMenuResult (restored, item, result, fixture.ids, colours)) << result;
    EXPECT_EQ (item["param"].toString(), "snap");
    EXPECT_EQ (item["colour"].toString(), "ffffa6c9");
    EXPECT_EQ (restored.getNumChildren(), 1);
    EXPECT_FALSE (isOnBoard (item, restored));
    EXPECT_FALSE (isOnBoard (item, juce::ValueTree()));
}

namespace
{
class LearnLabel : public ::testing::Test
{
protected:
    juce::String label (const char* id)
    {
        return learnLabelText (id, processor->learnTarget.load(), processor->ccMap, processor->learnParams);
    }
    int indexOf (const char* id) { return learnableIndexOf (id, processor->learnParams); }

    std::unique_ptr<Processor> processor = test::makeStandaloneProcessor();
};
} // namespace

TEST_F (LearnLabel, NamesTheLowestControllerOrTheWaitingState)
{
    EXPECT_EQ (label ("rvbMix"), "CC 25");
    EXPECT_EQ (label ("lfoDepth"), "") << "not on a controller";
    EXPECT_EQ (label ("mode"), "") << "a choice is not learnable";
    EXPECT_EQ (label ("nothing"), "");

    // With the default 25, rvbMix now sits on three controllers, and the label takes the lowest
    // number, not the one stored last.
    processor->ccMap[90].store (indexOf ("rvbMix"));
    processor->ccMap[3].store (indexOf ("rvbMix"));
    EXPECT_EQ (label ("rvbMix"), "CC 3");

    processor->learnTarget.store (indexOf ("rvbMix"));
    EXPECT_EQ (label ("rvbMix"), "move a knob...");
    EXPECT_EQ (label ("glide"), "CC 21") << "only the armed parameter waits";

    processor->learnTarget.store (10000);
    EXPECT_EQ (label ("rvbMix"), "CC 3") << "an index outside the list arms nothing";
}
