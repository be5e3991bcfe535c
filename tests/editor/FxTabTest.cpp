/*
 * Drives the effects page through its cards' buttons and through the rack behind it, checking that
 * card positions, the rack's order and the saved state agree. An order is a comma-separated list
 * of module numbers. A card is reached by its module number wherever it stands, while titlesBySlot
 * reads the visible arrangement from coordinates. An arrow click updates rack and layout at once.
 * An order set on the rack, restored from a state or opened from a pack is checked after a tick or
 * after the page is shown again, and the tests trigger these by hand.
 */
#include "editor/fx/FxTab.h"
#include "editor/look/CandyLook.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"

#include "art/ArtTestSupport.h"
#include "common/ProcessorFixture.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

using namespace murmel;

namespace
{
/** The FX page as the editor shows it: on a prepared processor, at its place and
    size, in the editor's look. */
class FxPage : public ::testing::Test
{
protected:
    FxPage()
    {
        processor->prepareToPlay (48000.0, 512);
        page.setLookAndFeel (&look());
        page.setBounds (0, 74, 1000, 646);
        page.setVisible (true);
    }

    // Detaches the look, which the page does not own, before the page itself is destroyed.
    ~FxPage() override { page.setLookAndFeel (nullptr); }

    /** The cards' titles slot by slot, read from where the cards are. */
    juce::StringArray titlesBySlot()
    {
        // Keyed by y first and then x, so the map's sorting gives the top row left to right and
        // then the second row. For example {6, 798} comes before {312, 14}. Two cards at the same
        // position would collapse into one entry and shorten the list.
        std::map<std::pair<int, int>, juce::String> bySlot;
        for (auto* card : page.modules)
            bySlot[{ card->getY(), card->getX() }] = card->toggle->getButtonText();
        juce::StringArray titles;
        for (auto& [where, title] : bySlot)
            titles.add (title);
        return titles;
    }

    // The index is the module's number, not its slot, so the same card is returned after it has
    // moved.
    FxTab::Module& card (FxModule id) { return *page.modules[(int) id]; }

    juce::String savedOrder()
    {
        auto block = test::saveState (*processor);
        // JUCE's binary XML block puts eight bytes, a magic number and a length, before the text
        // and a zero byte after it, hence 8 and 9: a block of 109 bytes holds 100 bytes of text.
        auto xml = juce::parseXML (juce::String::fromUTF8 ((const char*) block.getData() + 8, (int) block.getSize() - 9));
        // A block that does not parse gives an empty string, so the caller's comparison fails
        // instead of dereferencing null.
        return xml == nullptr ? juce::String() : xml->getStringAttribute ("fxOrder");
    }

    std::unique_ptr<Processor> processor = test::makeStandaloneProcessor();
    // Declared after the processor because it is built on it; members are destroyed in reverse, so
    // the page goes first.
    FxTab page { *processor };
};

// The position in this list is the module's number in order strings: 4 is Chorus, 7 is Reverb, 9
// is Tape.
const juce::StringArray defaultTitles { "Gain", "EQ", "Compressor", "Distortion", "Chorus",
                                        "Phaser", "Delay", "Reverb", "Convolution", "Tape" };
} // namespace

TEST_F (FxPage, ShowsTheChainInTwoRowsOfFive)
{
    EXPECT_EQ (titlesBySlot(), defaultTitles);
    // Columns are 196 apart and rows 306: the fifth column starts at 14 + 4 * 196 = 798, the
    // second row at 6 + 306 = 312.
    EXPECT_EQ (card (FxModule::gain).getBounds(), juce::Rectangle<int> (14, 6, 186, 300));
    EXPECT_EQ (card (FxModule::tape).getBounds(), juce::Rectangle<int> (798, 312, 186, 300));
}

TEST_F (FxPage, MovingChorusLaterSwapsItWithPhaserAcrossTheRows)
{
    // Chorus stands in the fifth slot, so its later neighbour is the first card of the next row.
    // The handler runs synchronously, and rack, saved state and layout are all checked without a
    // tick.
    card (FxModule::chorus).laterButton.onClick();

    EXPECT_EQ (processor->rack.getOrder(), "0,1,2,3,5,4,6,7,8,9");
    EXPECT_EQ (savedOrder(), "0,1,2,3,5,4,6,7,8,9");
    EXPECT_EQ (card (FxModule::chorus).getPosition(), juce::Point<int> (14, 312)) << "first card of the second row";
    EXPECT_EQ (card (FxModule::phaser).getPosition(), juce::Point<int> (798, 6)) << "end of the top row";
}

TEST_F (FxPage, TheEndCardsDoNotMoveOffTheChain)
{
    card (FxModule::gain).earlierButton.onClick();
    card (FxModule::tape).laterButton.onClick();
    EXPECT_EQ (processor->rack.getOrder(), "0,1,2,3,4,5,6,7,8,9");
    EXPECT_EQ (titlesBySlot(), defaultTitles);

    // Wherever a module stands, the first and the last slot are the ends.
    processor->rack.setOrder ("9,0,1,2,3,4,5,6,7,8");
    // The page has not ticked since setOrder, so the arrows must work from the rack's present
    // order. Tape (9) leads it and stays. Reverb (7) is second to last and swaps with Convolution
    // (8), which turns the ending 7,8 into 8,7.
    card (FxModule::tape).earlierButton.onClick();
    card (FxModule::reverb).laterButton.onClick();
    EXPECT_EQ (processor->rack.getOrder(), "9,0,1,2,3,4,5,6,8,7");
}

TEST_F (FxPage, ArrowsSayWhatTheyMove)
{
    EXPECT_EQ (card (FxModule::distortion).earlierButton.getTooltip(), "Move Distortion earlier");
    EXPECT_EQ (card (FxModule::reverb).laterButton.getTooltip(), "Move Reverb later");
    EXPECT_EQ (card (FxModule::reverb).earlierButton.getButtonText(), "<");
    EXPECT_EQ (card (FxModule::reverb).laterButton.getName(), ">");
}

TEST_F (FxPage, EachCardHoldsItsSwitchAndKnobs)
{
    // The labels are in knob order, and the knob's bounds are relative to its card, so they hold
    // in every slot. A lone knob is centred in the 186 wide card: (186 - 96) / 2 = 45.
    struct Expected
    {
        FxModule id;
        juce::StringArray labels;
        juce::Rectangle<int> firstKnob;
    };
    const Expected cards[] {
        { FxModule::gain, { "Gain" }, { 45, 107, 96, 122 } },
        { FxModule::compressor, { "Threshold", "Ratio" }, { 12, 107, 81, 122 } },
        { FxModule::eq, { "Low", "Mid", "High" }, { 12, 48, 81, 120 } },
        { FxModule::tape, { "Static", "Saturation", "Wow & Flutter", "Lo-fi" }, { 12, 48, 81, 120 } },
        { FxModule::convolution, { "Mix" }, { 45, 90, 96, 122 } },
    };

    for (auto& expected : cards)
    {
        auto& c = card (expected.id);
        juce::StringArray labels;
        for (auto* knob : c.knobs)
            labels.add (knob->slider.getTitle());
        EXPECT_EQ (labels, expected.labels) << c.toggle->getButtonText();
        EXPECT_EQ (c.knobs[0]->getBounds(), expected.firstKnob) << c.toggle->getButtonText();
        EXPECT_EQ (c.toggle->getBounds(), juce::Rectangle<int> (12, 12, 90, 36));
    }

    // The switch is the module's own parameter.
    auto* reverbOn = processor->apvts.getParameter ("fxOn7");
    // Switched off first, so that the toggle's change has to reach the parameter for the check to
    // pass. The 7 in the parameter's name is Reverb's module number.
    reverbOn->setValueNotifyingHost (0.0f);
    // The synchronous notification reaches the listeners before the call returns, so the parameter
    // can be read straight away.
    card (FxModule::reverb).toggle->setToggleState (true, juce::sendNotificationSync);
    EXPECT_GT (reverbOn->getValue(), 0.5f);
}

TEST_F (FxPage, OnlyTheConvolutionCardLoadsImpulseResponses)
{
    for (auto* c : page.modules)
    {
        const bool convolution = c->id == (int) FxModule::convolution;
        EXPECT_EQ (c->loadButton.isVisible(), convolution) << c->id;
        // Every card has a loadButton member, but only Convolution's is added to its card;
        // elsewhere it is neither visible nor a child.
        EXPECT_EQ (c->loadButton.getParentComponent() == c, convolution) << c->id;
    }
    auto& load = card (FxModule::convolution).loadButton;
    EXPECT_EQ (load.getButtonText(), "LOAD IR");
    EXPECT_EQ (load.getBounds(), juce::Rectangle<int> (32, 254, 122, 34));
    EXPECT_EQ (juce::String (FxTab::impulseResponsePatterns()), "*.wav;*.aif;*.aiff;*.WAV;*.AIF;*.AIFF");
}

TEST_F (FxPage, AnOrderChangedElsewhereShowsAtTheNextTick)
{
    // An opened pack or a restored state sets the rack's order behind the page's back.
    processor->rack.setOrder ("9,8,7,6,5,4,3,2,1,0");
    page.tick();
    // Copies the titles because defaultTitles is const and std::reverse works in place.
    EXPECT_EQ (titlesBySlot(), [] { auto t = defaultTitles; std::reverse (t.begin(), t.end()); return t; }());

    // Arrows then work on what the page shows.
    card (FxModule::tape).laterButton.onClick();
    // Tape led the reversed order, so moving it later swaps it with Convolution (8). It lands in
    // the second slot, at x = 14 + 196 = 210.
    EXPECT_EQ (processor->rack.getOrder(), "8,9,7,6,5,4,3,2,1,0");
    EXPECT_EQ (card (FxModule::tape).getPosition(), juce::Point<int> (210, 6));
}

TEST_F (FxPage, ARestoreWhileHiddenShowsWhenThePageIsShown)
{
    // Hidden before the restore and never ticked, so showing the page again must itself pick up
    // the new order.
    page.setVisible (false);
    auto other = test::makeStandaloneProcessor();
    other->rack.setOrder ("3,1,4,0,5,9,2,6,8,7");
    auto block = test::saveState (*other);
    processor->setStateInformation (block.getData(), (int) block.getSize());

    page.setVisible (true);
    // The order string read through defaultTitles: 3 is Distortion, 1 is EQ, 4 is Chorus, and so
    // on to 7, Reverb.
    EXPECT_EQ (titlesBySlot(), (juce::StringArray { "Distortion", "EQ", "Chorus", "Gain", "Phaser", "Tape", "Compressor",
                                                    "Delay", "Convolution", "Reverb" }));
}

TEST_F (FxPage, PaintsEachCardInItsColourWithTheHelpLine)
{
    // Moves a card before painting, so that colour by module and colour by slot give different
    // answers: Chorus keeps candy 4 % 4 = 0, although its new slot 5 would give 1.
    card (FxModule::chorus).laterButton.onClick();
    auto image = page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f);
    {
        auto file = juce::File (MURMEL_BINARY_DIR).getChildFile ("test-artefacts/fx-page.png");
        file.getParentDirectory().createDirectory();
        // A FileOutputStream appends to an existing file, so an earlier picture has to go first.
        // The enclosing block closes the stream before the test goes on.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    // Each card's knobs show its candy colour, in the card's new slot: of the four
    // candies, its own is the one most often found on the card.
    for (auto* c : page.modules)
    {
        std::array<int, 4> counts {};
        for (auto* knob : c->knobs)
        {
            // Knob bounds are relative to the card, while the image is in page coordinates, so the
            // card's position is added.
            const auto area = knob->getBounds() + c->getPosition();
            for (int y = area.getY(); y < area.getBottom(); y += 2)
                for (int x = area.getX(); x < area.getRight(); x += 2)
                    for (size_t k = 0; k < candies.size(); ++k)
                        counts[k] += test::near (image.getPixelAt (x, y), candies[k], 24) ? 1 : 0;
        }
        const auto winner = std::max_element (counts.begin(), counts.end()) - counts.begin();
        EXPECT_EQ (winner, c->id % 4) << c->toggle->getButtonText();
    }

    // The help line is drawn in the muted colour somewhere in its strip.
    int muted = 0;
    // The strip begins at y = 618, below the second row of cards, which ends at 312 + 300 = 612.
    // Pixels count by brightness above 0.7, not by one exact colour.
    for (int x = 20; x < 500; ++x)
        for (int y = 618; y < 642; ++y)
            muted += image.getPixelAt (x, y).getBrightness() > 0.7f ? 1 : 0;
    EXPECT_GT (muted, 100);
    EXPECT_EQ (juce::String (FxTab::helpText()), "The chain runs left to right, top to bottom. Arrows move a module.");
}

TEST_F (FxPage, AnOpenedPackWithAnotherOrderShowsItsOrder)
{
    test::TempFolder folder;
    auto maker = test::makeStandaloneProcessor();
    maker->rack.setOrder ("9,0,1,2,3,4,5,6,7,8");
    // Stops the test if the export fails, since the opening below needs the file it writes. The
    // pack's name becomes the file name, with .murmel added.
    ASSERT_TRUE (maker->exportPack (folder.dir, "Tape First").wasOk());

    // First path: the pack is opened while the page is hidden, and showing the page must bring the
    // cards into its order without a tick.
    page.setVisible (false);
    ASSERT_TRUE (processor->openPack (folder.dir.getChildFile ("Tape First.murmel")).wasOk());
    page.setVisible (true);
    EXPECT_EQ (titlesBySlot()[0], "Tape");
    EXPECT_EQ (titlesBySlot()[1], "Gain");

    // And while the page is shown, at its next tick.
    maker->rack.setOrder ("0,1,2,3,4,5,6,7,9,8");
    ASSERT_TRUE (maker->exportPack (folder.dir, "Tape Before Convolution").wasOk());
    ASSERT_TRUE (processor->openPack (folder.dir.getChildFile ("Tape Before Convolution.murmel")).wasOk());
    // Second path: the page stays visible, so no visibility change can refresh it and the tick has
    // to. The order now ends in 9,8, which puts Tape before Convolution.
    page.tick();
    EXPECT_EQ (titlesBySlot()[8], "Tape");
    EXPECT_EQ (titlesBySlot()[9], "Convolution");
}
