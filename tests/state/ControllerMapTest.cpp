/*
 * Checks how MIDI controllers are assigned to parameters, stored as text, learned and applied.
 * Each test gets a fresh processor with its default board, from which the default controller map
 * follows. Controllers go in through processBlock on the test's own thread, so their effects on
 * the map, the parameters and the touch plates can be read as soon as sendController returns.
 */
#include "common/AllocationGuard.h"
#include "params/ParameterIds.h"
#include "common/ProcessorFixture.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
class Controllers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeStandaloneProcessor();
        processor->prepareToPlay (48000.0, 512);
    }

    // Plays one block of 64 samples, within the 512 prepared for, with a single controller event
    // at sample 3.
    void sendController (int number, int value, int channel = 1)
    {
        buffer.clear();
        midi.clear();
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, number, value), 3);
        processor->processBlock (buffer, midi);
    }

    int mappedIndex (int controller) { return processor->ccMap[(size_t) controller].load(); }
    // Turns the stored index back into a parameter ID; a negative index means that the controller
    // is free and gives "-".
    juce::String mappedId (int controller)
    {
        auto index = mappedIndex (controller);
        return index < 0 ? juce::String ("-") : processor->learnParams[(size_t) index]->getParameterID();
    }
    float raw (const char* id) { return processor->apvts.getRawParameterValue (id)->load(); }

    std::unique_ptr<Processor> processor;
    juce::AudioBuffer<float> buffer { 2, 64 };
    // Reserved up front because sendController adds its event while the allocation test is
    // counting, and a growing buffer would be counted too.
    juce::MidiBuffer midi = reservedMidiBuffer();
};

const char* const defaultMapText = "21:glide,22:snap,23:smpCut,24:smpRes,25:rvbMix,26:dlyMix,27:synthVol,28:smpVol";
} // namespace

TEST_F (Controllers, defaultBoardHasTwelveItemsAndIsTheLastChild)
{
    auto board = processor->board();
    ASSERT_TRUE (board.isValid());
    ASSERT_EQ (board.getNumChildren(), 12);
    auto first = board.getChild (0);
    EXPECT_EQ (first.getType().toString(), "ITEM");
    const char* names[] { "type", "param", "x", "y", "w", "h", "colour" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (first.getPropertyName (i).toString(), names[i]);
    EXPECT_EQ (first["type"].toString(), "knob");
    EXPECT_EQ (first["param"].toString(), ids::glide);
    EXPECT_EQ ((int) first["x"], 40);
    EXPECT_EQ ((int) first["h"], 130);
    EXPECT_EQ (first["colour"].toString(), "ffffa6c9");
    EXPECT_EQ (board.getChild (7)["type"].toString(), "fader");
    EXPECT_EQ (board.getChild (7)["param"].toString(), ids::smpVol);
    EXPECT_EQ (processor->apvts.state.getChild (processor->apvts.state.getNumChildren() - 1), board);

    board.removeAllChildren (nullptr);
    board.appendChild (juce::ValueTree ("ITEM"), nullptr);
    // The board is first cut down to one bare item, so the twelve found afterwards must come from
    // the reset. It is fetched again because the local handle may no longer be the processor's
    // board.
    processor->resetBoard();
    EXPECT_EQ (processor->board().getNumChildren(), 12);
    EXPECT_EQ (processor->apvts.state.getChildWithName ("BOARD"), processor->board());
}

TEST_F (Controllers, freshMapGivesControllers21To28ToTheFirstEightBoardParameters)
{
    EXPECT_EQ (processor->learnParams.size(), 49u);
    EXPECT_EQ (controllerMapText (processor->ccMap, processor->learnParams), defaultMapText);
    EXPECT_EQ (mappedIndex (20), -1);
    EXPECT_EQ (mappedIndex (29), -1);
}

TEST_F (Controllers, boardParametersThatCannotBeLearnedOrRepeatTakeNoController)
{
    auto board = processor->board();
    board.removeAllChildren (nullptr);
    // mode cannot be learned and the second glide is a repeat. Neither uses up a number, so snap
    // gets 22 and not 24.
    for (auto* id : { ids::mode, ids::glide, ids::glide, ids::snap })
    {
        juce::ValueTree item ("ITEM");
        item.setProperty ("param", id, nullptr);
        board.appendChild (item, nullptr);
    }
    processor->defaultCCMap();
    EXPECT_EQ (controllerMapText (processor->ccMap, processor->learnParams), "21:glide,22:snap");
    // The exchange also clears the flag that defaultCCMap raised.
    EXPECT_TRUE (processor->ccMapChanged.exchange (false));
}

TEST_F (Controllers, mapTextParserTable)
{
    struct Case { const char* text; const char* expected; };
    // The first row shows that the later entry for a controller wins, and that numbers above 127,
    // parameters that cannot be learned and empty pieces are dropped. One parameter may sit on two
    // controllers, and a number too long for an int is refused rather than wrapped.
    const Case cases[] {
        { "21:glide,21:snap,130:glide,5:mode,,", "21:snap" },
        { "none", "none" },
        { "", "none" },
        { "-3:glide", "none" },
        { "  7:glide,127:tapeLofi", "7:glide,127:tapeLofi" },
        { "0:glide,1:glide", "0:glide,1:glide" },
        { "12:nosuch,13", "none" },
        { "99999999999999999999:glide", "none" },
    };
    for (auto& c : cases)
    {
        // The map is not cleared between rows, so a "none" after a filled row also proves that
        // parsing replaces the whole map.
        parseControllerMapText (c.text, processor->ccMap, processor->learnParams);
        EXPECT_EQ (controllerMapText (processor->ccMap, processor->learnParams), c.expected) << c.text;
    }
}

TEST_F (Controllers, learningSkipsTheSustainPedalThenTakesTheNextController)
{
    auto rvbMix = learnableIndexOf (ids::rvbMix, processor->learnParams);
    processor->learnTarget = rvbMix;
    // Cleared first so that the later checks see just what the two controllers cause.
    processor->ccMapChanged = false;

    // The pedal is still recorded as the last controller, but it neither takes the parameter nor
    // ends the learning.
    sendController (64, 100);
    EXPECT_EQ (processor->learnTarget.load(), rvbMix);
    EXPECT_FALSE (processor->ccMapChanged.load());
    EXPECT_EQ (processor->lastCc.load(), 64);

    sendController (30, 127);
    EXPECT_EQ (processor->learnTarget.load(), -1);
    EXPECT_EQ (mappedId (30), ids::rvbMix);
    // The parameter's default controller is released, so learning moves an assignment instead of
    // adding a second one.
    EXPECT_EQ (mappedIndex (25), -1);
    EXPECT_TRUE (processor->ccMapChanged.load());
    // The message that teaches the controller also sets the parameter: 127 takes it to 100.
    EXPECT_FLOAT_EQ (raw (ids::rvbMix), 100.0f);
}

TEST_F (Controllers, channelModeMessagesAreNeverLearned)
{
    processor->learnTarget = 0;
    // MIDI reserves controller numbers 120 to 127 for channel mode messages. They show up as the
    // last controller, yet the parameter at index 0 stays armed throughout.
    for (int n = 120; n < 128; ++n)
    {
        sendController (n, 5);
        EXPECT_EQ (processor->lastCc.load(), n);
        EXPECT_EQ (processor->lastCcValue.load(), 5);
        EXPECT_EQ (mappedIndex (n), -1);
    }
    EXPECT_EQ (processor->learnTarget.load(), 0);
}

TEST_F (Controllers, mappedControllersMoveTheirParameterThroughItsRange)
{
    sendController (21, 0, 5); // any channel
    EXPECT_NEAR (raw (ids::glide), 1.0f, 1e-4f);
    sendController (21, 127);
    EXPECT_NEAR (raw (ids::glide), 300.0f, 1e-3f);
    sendController (27, 127);
    EXPECT_NEAR (raw (ids::synthVol), 6.0f, 1e-4f);
}

TEST_F (Controllers, repeatedValuesDoNotTouchTheParameter)
{
    struct Counter final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        int changes = 0;
    } counter;

    auto* glide = processor->apvts.getParameter (ids::glide);
    glide->addListener (&counter);
    sendController (21, 64);
    sendController (21, 64);
    sendController (21, 64);
    // The listener is a local object, so it must be detached before it goes out of scope; the
    // processor lives longer.
    glide->removeListener (&counter);
    EXPECT_EQ (counter.changes, 1);
}

TEST_F (Controllers, areAppliedWithoutAllocating)
{
    // Sent before the guard exists, so that anything set up by a first controller is not counted.
    sendController (21, 1); // warm-up
    AllocationGuard guard;
    // Covers a mapped controller, the unmapped mod wheel and a controller without any role; the
    // learning step that follows must not allocate either.
    for (int v = 0; v < 128; ++v)
    {
        sendController (21, v);
        sendController (1, v);
        sendController (100, v);
    }
    processor->learnTarget = 3;
    sendController (40, 90);
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_EQ (guard.frees(), 0u);
}

TEST_F (Controllers, unmappedModWheelPlaysTheTouchPlates)
{
    auto& s = processor->station;
    sendController (1, 0);
    EXPECT_EQ (s.plateActive.load(), 0.0f) << "a wheel that never moved switches nothing";
    s.plateActive = 1.0f; // a plate held on the Station page
    // A wheel already at rest must not release a plate that something else holds.
    sendController (1, 0);
    EXPECT_EQ (s.plateActive.load(), 1.0f);
    s.plateActive = 0.0f;

    sendController (1, 127);
    EXPECT_NEAR (s.plateStatic.load(), 0.8f, 1e-5f);
    EXPECT_NEAR (s.plateFilterHz.load(), 300.0f, 1e-2f);
    EXPECT_NEAR (s.platePulseRate.load(), 6.0f, 1e-5f);
    EXPECT_NEAR (s.plateFeedback.load(), 0.78f, 1e-5f);
    EXPECT_EQ (s.plateActive.load(), 1.0f);
    // This time the wheel itself had switched the plate on, so returning to 0 switches it off.
    sendController (1, 0);
    EXPECT_EQ (s.plateActive.load(), 0.0f);
}

TEST_F (Controllers, aMappedModWheelDrivesOnlyItsParameter)
{
    // Parsing replaces the default map, so controller 1 now belongs to tapeWow and no longer
    // reaches the plates.
    parseControllerMapText ("1:tapeWow", processor->ccMap, processor->learnParams);
    sendController (1, 127);
    EXPECT_NEAR (raw (ids::tapeWow), 100.0f, 1e-3f);
    EXPECT_EQ (processor->station.plateActive.load(), 0.0f);
}
