/*
 * Checks the functions behind note choice and loudness: the scale table, the snap from a
 * fractional note to a scale note, and the curve from level to velocity. No engine is involved;
 * the tests feed in fixed inputs and compare exact results. Scales are referred to by index, so
 * the order of the table matters as much as its masks.
 */
#include "theory/ScaleSnap.h"
#include "theory/Scales.h"
#include "processor/voice/VelocityCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace murmel;

namespace
{

uint16_t maskOf (const std::vector<int>& semitones)
{
    // Bit n stands for n semitones above the root. Major sets bits 0, 2, 4, 5, 7, 9 and 11, which
    // makes 0xAB5.
    uint16_t mask = 0;
    for (auto s : semitones)
        mask = (uint16_t) (mask | (1u << s));
    return mask;
}

struct ScaleRow
{
    const char* name;
    std::vector<int> semitones;
};

} // namespace

TEST (Scales, everyMaskHoldsExactlyItsSemitones)
{
    const std::vector<ScaleRow> expected {
        { "Major", { 0, 2, 4, 5, 7, 9, 11 } },
        { "Natural Minor", { 0, 2, 3, 5, 7, 8, 10 } },
        { "Harmonic Minor", { 0, 2, 3, 5, 7, 8, 11 } },
        { "Melodic Minor", { 0, 2, 3, 5, 7, 9, 11 } },
        { "Dorian", { 0, 2, 3, 5, 7, 9, 10 } },
        { "Phrygian", { 0, 1, 3, 5, 7, 8, 10 } },
        { "Lydian", { 0, 2, 4, 6, 7, 9, 11 } },
        { "Mixolydian", { 0, 2, 4, 5, 7, 9, 10 } },
        { "Locrian", { 0, 1, 3, 5, 6, 8, 10 } },
        { "Major Pentatonic", { 0, 2, 4, 7, 9 } },
        { "Minor Pentatonic", { 0, 3, 5, 7, 10 } },
        { "Blues", { 0, 3, 5, 6, 7, 10 } },
        { "Whole Tone", { 0, 2, 4, 6, 8, 10 } },
        { "Chromatic", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "Hirajoshi", { 0, 2, 3, 7, 8 } },
        { "In Sen", { 0, 1, 5, 7, 10 } },
        { "Hungarian Minor", { 0, 2, 3, 6, 7, 8, 11 } },
        { "Phrygian Dominant", { 0, 1, 4, 5, 7, 8, 10 } },
        { "Double Harmonic", { 0, 1, 4, 5, 7, 8, 11 } },
        { "Bebop Dominant", { 0, 2, 4, 5, 7, 9, 10, 11 } },
    };

    // Must be fatal: with fewer scales than expected, the loop would index past the table.
    ASSERT_EQ (expected.size(), scales().size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (std::string (scales()[i].name), expected[i].name);
        EXPECT_EQ (scales()[i].mask, maskOf (expected[i].semitones));
    }
}

TEST (Scales, outOfRangeIndicesAreClamped)
{
    EXPECT_EQ (&scaleAt (-5), &scales()[0]);
    EXPECT_EQ (&scaleAt (20), &scales()[19]);
    EXPECT_EQ (&scaleAt (1000), &scales()[19]);
}

TEST (ScaleSnap, snapsToTheNearestScaleNote)
{
    struct Case { const char* what; double target; int keyRoot; int scale; int expected; };

    // The cases amount to this rule: the target is rounded first and stays if that note is in the
    // scale. If not, the search widens one semitone at a time; with a hit on both sides the one
    // nearer the unrounded target wins, the lower on a tie. So 61.4 rounds to 61, and of 60 (1.4
    // away) and 62 (0.6 away) the result is 62.
    const Case cases[] {
        { "in-scale note stays", 60.0, 0, 0, 60 },
        { "slightly sharp in-scale note stays", 60.4, 0, 0, 60 },
        { "half rounds away from zero onto D", 61.5, 0, 0, 62 },
        { "C sharp goes to the nearer D", 61.4, 0, 0, 62 },
        { "C sharp just above C goes to C", 60.6, 0, 0, 60 },
        { "F sharp exactly ties to the lower F", 66.0, 0, 0, 65 },
        { "F sharp above the middle goes to G", 66.3, 0, 0, 67 },
        { "F sharp below the middle goes to F", 65.8, 0, 0, 65 },
        { "D major: D sharp nearer E", 63.4, 2, 0, 64 },
        { "A minor: B flat goes to A", 69.9, 9, 1, 69 },
        { "chromatic keeps every note", 61.4, 0, 13, 61 },
        { "pentatonic: only E is one away from F", 65.2, 0, 9, 64 },
        { "pentatonic: only G is one away from F sharp", 66.0, 0, 9, 67 },
        { "Hirajoshi: tie two away goes low", 65.0, 0, 14, 63 },
        { "Hirajoshi: nearer of the two away", 65.4, 0, 14, 67 },
        { "E flat major: B goes to the nearer B flat", 58.6, 3, 0, 58 },
        { "below the MIDI range clamps to 0", -3.0, 0, 0, 0 },
        { "above the MIDI range clamps to 127", 131.0, 0, 0, 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (snapToScale (c.target, c.keyRoot, scaleAt (c.scale).mask), c.expected);
    }
}

TEST (ScaleSnap, emptyMaskLeavesTheRoundedNote)
{
    // No note fits an empty mask, so the rounded note comes back, still kept within 0 to 127.
    EXPECT_EQ (snapToScale (61.4, 0, 0), 61);
    EXPECT_EQ (snapToScale (200.0, 0, 0), 127);
}

TEST (Velocity, followsTheLevelCurve)
{
    struct Case { const char* what; double level; float gate; float sens; int expected; };

    // Velocity runs from 1 at the gate to 127 at -6 dB. With the gate at -48, -27 dB is 21 of 42
    // dB, so a sens of 0.5 gives 1 + 0.5 x 126 = 64. The span never shrinks below 6 dB: gate -3
    // and level 0 are 3 of 6 dB, again 64.
    const Case cases[] {
        { "at the gate", -48.0, -48.0f, 0.5f, 1 },
        { "below the gate", -70.0, -48.0f, 0.5f, 1 },
        { "at -6 dB full scale", -6.0, -48.0f, 0.5f, 127 },
        { "above -6 dB", 0.0, -48.0f, 0.5f, 127 },
        { "halfway, linear", -27.0, -48.0f, 0.5f, 64 },
        { "halfway, soft curve", -27.0, -48.0f, 0.0f, 19 },
        { "halfway, hot curve", -27.0, -48.0f, 1.0f, 100 },
        { "gate above -12 dB still spans 6 dB", 0.0, -3.0f, 0.5f, 64 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (velocityFromLevel (c.level, c.gate, c.sens), c.expected);
    }
}
