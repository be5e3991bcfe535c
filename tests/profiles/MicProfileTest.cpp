/*
 * Reads microphone profiles from files written by each test and follows the values into a
 * processor. The first half checks loadMicProfile alone: built-in values without a file, damaged
 * or very deep JSON, and entries that are short, of the wrong type or too large. The second half
 * applies slots to a processor, directly or through its timer, and checks its parameters,
 * calibration and saved state. All fixture tests share the one file at micProfileFile(), which is
 * deleted before and after each.
 */
#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"
#include "processor/state/MicProfile.h"
#include "processor/state/MurmelFolder.h"

#include <gtest/gtest.h>

using namespace murmel;

namespace
{
// The four arrays in this order, f1, f2, low, high, make up the sixteen calibration values of a
// processor.
const std::array<float, 5> builtInF1 { 750.0f, 480.0f, 300.0f, 480.0f, 330.0f };
const std::array<float, 5> builtInF2 { 1250.0f, 2000.0f, 2300.0f, 900.0f, 800.0f };
const std::array<float, 3> builtInLow { 0.55f, 0.12f, 0.03f };
const std::array<float, 3> builtInHigh { 0.03f, 0.18f, 0.55f };

class MicProfiles : public ::testing::Test
{
protected:
    void SetUp() override { micProfileFile().deleteFile(); }
    void TearDown() override { micProfileFile().deleteFile(); }

    // A failed ASSERT leaves only this helper; the calling test runs on.
    static void writeFile (const juce::String& text) { ASSERT_TRUE (micProfileFile().replaceWithText (text)); }

    static void expectNumbers (const MicProfile& p, float gate, float hp, int input, const std::array<float, 5>& f1,
                               const std::array<float, 5>& f2, const std::array<float, 3>& low,
                               const std::array<float, 3>& high)
    {
        EXPECT_EQ (p.gate, gate);
        EXPECT_EQ (p.hp, hp);
        EXPECT_EQ (p.input, input);
        EXPECT_EQ (p.f1, f1);
        EXPECT_EQ (p.f2, f2);
        EXPECT_EQ (p.low, low);
        EXPECT_EQ (p.high, high);
    }

    static void expectBuiltIn (const MicProfile& p, float gate, float hp, int input)
    {
        expectNumbers (p, gate, hp, input, builtInF1, builtInF2, builtInLow, builtInHigh);
        EXPECT_FALSE (p.calibrated);
        EXPECT_TRUE (p.when.isEmpty());
    }
};
} // namespace

TEST_F (MicProfiles, theApplicationFolderLivesInTheUsersConfigFolderAndIsAlwaysThere)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    auto folder = murmelFolder();
    EXPECT_EQ (folder, home.getChildFile (".config/QUENTO/Murmel MIDI"));
    EXPECT_TRUE (folder.isDirectory());

    // This removes a real folder below the home directory, so HOME has to point to the test's own
    // folder. Two levels are gone afterwards, and the next call must create both again.
    folder.getParentDirectory().deleteRecursively();
    EXPECT_TRUE (murmelFolder().isDirectory());
    EXPECT_EQ (micProfileFile(), folder.getChildFile ("mic-profiles.json"));
}

TEST_F (MicProfiles, withoutAFileEverySlotGivesItsBuiltInValues)
{
    struct Case { int slot; float gate, hp; int input; };
    // Numbers outside the list of slots, -1 and 17, get the same values as slot 0 instead of
    // failing.
    for (auto c : { Case { 0, -48.0f, 80.0f, 0 }, Case { 1, -50.0f, 90.0f, 1 }, Case { 2, -50.0f, 90.0f, 1 },
                    Case { 3, -48.0f, 80.0f, 0 }, Case { -1, -48.0f, 80.0f, 0 }, Case { 17, -48.0f, 80.0f, 0 } })
    {
        SCOPED_TRACE (c.slot);
        expectBuiltIn (loadMicProfile (c.slot), c.gate, c.hp, c.input);
    }
    EXPECT_EQ (micProfileNames()[1], "M-Audio AIR series");
}

TEST_F (MicProfiles, anUnreadableFileGivesTheBuiltInValues)
{
    // A parser that calls itself once per bracket would run out of stack on this, so loading has
    // to give up on the depth in good time.
    const juce::String deep = juce::String::repeatedString ("[", 200000);
    // Some of these are valid JSON in which slot 1 is a number, an array or absent. Slot 1 is the
    // one loaded because its built-in values differ from slot 0's, so falling back to the wrong
    // slot would show.
    const char* cases[] {
        "",
        "{\"1\": {\"gate\": -30, \"hp\"",
        "not json at all",
        "[ {\"gate\": -30} ]",
        "42",
        "\"1\"",
        "{\"1\": 5}",
        "{\"1\": [ -30, 100, 2 ]}",
        "{\"0\": {\"gate\": -30, \"hp\": 100, \"input\": 2}}",
        "\xff\xfe\x00\x01 garbage",
    };
    for (auto* text : cases)
    {
        SCOPED_TRACE (text);
        writeFile (text);
        expectBuiltIn (loadMicProfile (1), -50.0f, 90.0f, 1);
    }

    // Deep nesting may not hide behind a quote that opens no string: the parser
    // takes single-quoted strings, inside which a double quote is plain text.
    for (const juce::String prefix : { "{\"1\": ", "{\"0\": '\"', \"1\": ", "{\"0\": \"'\", \"1\": 'x', \"2\": " })
    {
        SCOPED_TRACE (prefix);
        // With the second prefix, a scan that knew only double quotes would pair the one inside
        // '"' with the one before 1, and take the one after 1 as the start of a string that hides
        // every bracket. The third prefix sets the same trap for single quotes.
        writeFile (prefix + deep);
        expectBuiltIn (loadMicProfile (1), -50.0f, 90.0f, 1);
    }
}

TEST_F (MicProfiles, damagedCopiesOfASavedFileNeverBreakLoading)
{
    const juce::String saved = R"({ "1": { "gate": -55.5, "hp": 120, "input": 2, "f1": [700, 450, 280, 500, 350],)"
                               R"( "f2": [1200, 1900, 2400, 950, 750], "low": [0.5, 0.1, 0.02],)"
                               R"( "high": [0.04, 0.2, 0.6], "calibrated": true, "when": "20260101T120000.000Z" } })";

    // Every truncation, then random damage; whatever survives must still be a profile.
    std::vector<juce::String> copies;
    // Starts with the empty text and grows by three characters at a time.
    for (int length = 0; length < saved.length(); length += 3)
        copies.push_back (saved.substring (0, length));
    // The fixed seed gives the same damaged copies on every run, so a failure can be repeated.
    juce::Random random (11);
    for (int i = 0; i < 150; ++i)
    {
        auto damaged = saved;
        // The bound is drawn anew on each pass: the first edit always happens, a second follows 3
        // times in 4, a third 2 in 4, a fourth 1 in 4, and a fifth cannot.
        for (int n = 0; n < 1 + random.nextInt (4); ++n)
        {
            const int at = random.nextInt (damaged.length());
            const auto c = (juce::juce_wchar) (" {}[]\",:0-9e.\\tx"[random.nextInt (17)]);
            // The offset of 0, 1 or 2 decides the kind of damage: the new character is inserted,
            // replaces one, or replaces two.
            damaged = damaged.substring (0, at) + juce::String::charToString (c) + damaged.substring (at + random.nextInt (3));
        }
        copies.push_back (damaged);
    }

    for (const auto& text : copies)
    {
        writeFile (text);
        const auto p = loadMicProfile (1);
        const bool untouched = p.gate == -50.0f && p.hp == 90.0f && p.input == 1;
        const bool read = p.f1.size() == 5 && std::isfinite (p.gate) && std::isfinite (p.hp);
        EXPECT_TRUE (untouched || read) << text;
    }
}

TEST_F (MicProfiles, readsSavedSlotsAndKeepsBuiltInValuesWhereArraysFallShort)
{
    writeFile (R"({
        "1": { "gate": -55.5, "hp": 120, "input": 2,
               "f1": [700, 450, 280, 500, 350], "f2": [1200, 1900, 2400, 950, 750],
               "low": [0.5, 0.1, 0.02], "high": [0.04, 0.2, 0.6],
               "calibrated": true, "when": "20260101T120000.000+0100" },
        "3": { "f1": [610, 620, 630] },
        "2": { "f2": [1, 2, 3, 4, 5, 6, 7], "low": "not a list", "gate": "loud", "input": 2.7 },
        "-1": { "gate": -60, "hp": 40, "input": 1 }
    })");

    const auto saved = loadMicProfile (1);
    expectNumbers (saved, -55.5f, 120.0f, 2, { 700.0f, 450.0f, 280.0f, 500.0f, 350.0f },
                   { 1200.0f, 1900.0f, 2400.0f, 950.0f, 750.0f }, { 0.5f, 0.1f, 0.02f }, { 0.04f, 0.2f, 0.6f });
    EXPECT_TRUE (saved.calibrated);
    EXPECT_EQ (saved.when, "20260101T120000.000+0100");

    // Keys missing from a saved object read as 0, not as the built-in value.
    const auto partial = loadMicProfile (3);
    EXPECT_EQ (partial.gate, 0.0f);
    EXPECT_EQ (partial.hp, 0.0f);
    EXPECT_EQ (partial.input, 0);
    // The file gives three of the five values; the last two, 480 and 330, are the built-in ones.
    EXPECT_EQ (partial.f1, (std::array<float, 5> { 610.0f, 620.0f, 630.0f, 480.0f, 330.0f }));
    EXPECT_EQ (partial.f2, builtInF2);

    // The wrong shapes each end differently: surplus array entries are dropped, text in place of
    // an array keeps the built-in array, text in place of a number reads as 0, and 2.7 is cut to
    // 2.
    const auto odd = loadMicProfile (2);
    EXPECT_EQ (odd.f2, (std::array<float, 5> { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f }));
    EXPECT_EQ (odd.low, builtInLow);
    EXPECT_EQ (odd.gate, 0.0f);
    EXPECT_EQ (odd.input, 2);

    // Without a file -1 reads like slot 0, but an entry under its own key is still found.
    const auto negative = loadMicProfile (-1);
    EXPECT_EQ (negative.gate, -60.0f);
    EXPECT_EQ (negative.input, 1);
}

TEST_F (MicProfiles, floatArraysSurviveTheJsonRoundTrip)
{
    const float values[] { 512.25f, -3.5f, 0.0f };
    const auto text = juce::JSON::toString (floatsToVar (values, 3));
    // Starts at 9 so that an element the call left alone would show.
    std::array<float, 3> back { 9.0f, 9.0f, 9.0f };
    varToFloats (juce::JSON::parse (text), back.data(), 3);
    EXPECT_EQ (back, (std::array<float, 3> { 512.25f, -3.5f, 0.0f }));
    // The count passed in sets the length, not the size of the source array.
    EXPECT_EQ (floatsToVar (values, 1).size(), 1);
}

//==============================================================================
namespace
{
// The parameter's value in its own units: getValue() is normalised to 0..1 and is converted back
// through the range. The id must exist, as the pointer is used unchecked.
float plain (Processor& p, const char* id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

std::array<float, 16> calibrationOf (Processor& p)
{
    std::array<float, 16> values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = p.calibration[i].load();
    return values;
}

std::array<float, 16> builtInCalibration()
{
    return { 750, 480, 300, 480, 330, 1250, 2000, 2300, 900, 800, 0.55f, 0.12f, 0.03f, 0.03f, 0.18f, 0.55f };
}

/** Lets the processor's 100 ms timer run until the condition holds (or 3 s have passed). */
bool runTimerUntil (const std::function<bool()>& condition)
{
    // At most 300 turns of 10 ms. The timer's callback runs on the message thread, so the loop has
    // to dispatch messages; sleeping would never let it fire.
    for (int i = 0; i < 300 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return condition();
}
} // namespace

TEST_F (MicProfiles, applyingASlotSetsTheParametersAndTheCalibration)
{
    struct Case { int slot; float gate, hp, input; };
    for (auto c : { Case { 1, -50.0f, 90.0f, 1.0f }, Case { 0, -48.0f, 80.0f, 0.0f }, Case { 2, -50.0f, 90.0f, 1.0f } })
    {
        auto p = test::makeStandaloneProcessor();
        // Built in, this entry is 480; the 1 proves that applying a slot writes the calibration
        // even when its values are the built-in ones.
        p->calibration[3].store (1.0f);
        p->applyMicProfile (c.slot);
        EXPECT_EQ (plain (*p, ids::gate), c.gate) << c.slot;
        EXPECT_EQ (plain (*p, ids::hp), c.hp) << c.slot;
        EXPECT_EQ (plain (*p, ids::input), c.input) << c.slot;
        EXPECT_EQ (calibrationOf (*p), builtInCalibration()) << c.slot;
    }
}

TEST_F (MicProfiles, valuesOutsideAParameterRangeEndAtItsNearerLimit)
{
    writeFile (R"({ "3": { "f1": [610, 620, 630] } })");
    auto p = test::makeStandaloneProcessor();
    p->applyMicProfile (3);

    // The slot has no gate or hp, so both read as 0. For gate that lies above the upper limit of
    // -20, for hp below the lower limit of 20, and each stops at that limit.
    EXPECT_EQ (plain (*p, ids::gate), -20.0f);
    EXPECT_EQ (plain (*p, ids::hp), 20.0f);
    EXPECT_EQ (plain (*p, ids::input), 0.0f);
    auto expected = builtInCalibration();
    expected[0] = 610.0f;
    expected[1] = 620.0f;
    expected[2] = 630.0f;
    EXPECT_EQ (calibrationOf (*p), expected);
}

// JSON has no NaN, but 1e999 reads as an infinity and 1e308 becomes one as a float:
// such a number keeps the built-in value, so no infinite calibration is applied and
// saved with the state.
TEST_F (MicProfiles, numbersNoFloatCanHoldKeepTheBuiltInValues)
{
    writeFile (R"({ "3": { "gate": 1e999, "hp": -1e308, "input": 2,)"
               R"( "f1": [1e308, 1e999, -1e999, 500, 350], "f2": [1200, 1e39, 2400, 950, 750],)"
               R"( "low": [0.5, 1e400, 0.02], "high": [-1e308, 0.2, 0.6] } })");

    // The fallback works per number, not per array: in f1 the first three entries are too large
    // and stay 750, 480 and 300, while 500 and 350 come from the file. 1e39 is an ordinary double
    // but exceeds the largest float, about 3.4e38.
    expectNumbers (loadMicProfile (3), -48.0f, 80.0f, 2, { 750.0f, 480.0f, 300.0f, 500.0f, 350.0f },
                   { 1200.0f, 2000.0f, 2400.0f, 950.0f, 750.0f }, { 0.5f, 0.12f, 0.02f }, { 0.03f, 0.2f, 0.6f });

    auto p = test::makeStandaloneProcessor();
    p->applyMicProfile (3);
    EXPECT_EQ (plain (*p, ids::gate), -48.0f);
    EXPECT_EQ (plain (*p, ids::hp), 80.0f);
    // The state goes through its binary form and back to XML, so the check sees what would be
    // stored, not the values in memory.
    auto block = test::saveState (*p);
    auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (state, nullptr);
    auto* calib = state->getChildByName ("CALIB");
    ASSERT_NE (calib, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE (std::isfinite ((float) calib->getDoubleAttribute ("c" + juce::String (i))))
            << calib->getAttributeValue (i);
}

TEST_F (MicProfiles, aNewMicChoiceIsAppliedOnTheNextTickUnlessARestoreJustSetIt)
{
    auto p = test::makeStandaloneProcessor();
    // The ticks get no port output from this factory. It is in place before the first dispatch,
    // and so before the first tick can run.
    p->portOutputFactory = [] { return std::unique_ptr<PortOutput>(); };
    EXPECT_EQ (p->micSlot.load(), 0);

    test::setParameter (*p, ids::mic, 1.0f);
    // A changed micSlot shows that the tick has handled the choice, so the values below can be
    // checked.
    ASSERT_TRUE (runTimerUntil ([&] { return p->micSlot.load() == 1; }));
    EXPECT_EQ (plain (*p, ids::gate), -50.0f);
    EXPECT_EQ (plain (*p, ids::input), 1.0f);

    // As after a state restore: the restored choice and calibration stand.
    p->skipMicApply.store (true);
    // These changes are all made before messages are dispatched again, so the next tick sees the
    // flag, the values and the new choice together.
    p->calibration[0].store (640.0f);
    test::setParameter (*p, ids::gate, -30.0f);
    test::setParameter (*p, ids::mic, 0.0f);
    ASSERT_TRUE (runTimerUntil ([&] { return p->micSlot.load() == 0; }));
    // The tick uses the flag up, so it holds back one choice only. Had slot 0 been applied, gate
    // would now be -48 and the first calibration value 750.
    EXPECT_FALSE (p->skipMicApply.load());
    EXPECT_EQ (plain (*p, ids::gate), -30.0f);
    EXPECT_EQ (p->calibration[0].load(), 640.0f);
}
