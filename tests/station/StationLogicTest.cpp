// The Station page's other plain functions: chord-pad notes and line, the touch
// plates' effect values and read-out, the deck time format.
#include "sound/station/ChordPads.h"
#include "sound/station/FormatTime.h"
#include "sound/station/PlateValues.h"

#include "theory/Chords.h"

#include <gtest/gtest.h>

#include <vector>

using namespace murmel;

namespace
{
// Returns the chord as a vector of exactly the n notes that chordPadNotes reports, so that
// comparing with == checks the number of notes as well as their pitches. A count of 0 gives an
// empty vector, which is how a pad that does not exist is expected to answer.
std::vector<int32_t> notesOf (int32_t pad, int32_t root, int32_t scale, ChordShape shape)
{
    int32_t out[maxChordNotes] {};
    const auto n = chordPadNotes (pad, root, scale, shape, out);
    return { out, out + n };
}
} // namespace

TEST (ChordPads, padsPlayTheChordsOnTheThirdSixthAndNinthDegree)
{
    struct Case { int32_t pad, root, scale; ChordShape shape; std::vector<int32_t> notes; };
    // Pads 0, 1 and 2 start 2, 5 and 8 scale steps above the root, counted from 60. In C major
    // that gives 64, 69 and 74. A scale with fewer notes reaches further: in the pentatonic row 8
    // steps are one octave plus 3 steps, 12 + 7, hence 79. Automatic stacks notes of the scale,
    // while major and minor force the third: over E, 68 or 67.
    const Case cases[] {
        { 0, 0, 0, ChordShape::automatic, { 64, 67, 71 } },
        { 1, 0, 0, ChordShape::automatic, { 69, 72, 76 } },
        { 2, 0, 0, ChordShape::automatic, { 74, 77, 81 } },
        { 0, 0, 0, ChordShape::major, { 64, 68, 71 } },
        { 0, 0, 0, ChordShape::minor, { 64, 67, 71 } },
        { 1, 0, 0, ChordShape::major, { 69, 73, 76 } },
        { 0, 0, 0, ChordShape::seventh, { 64, 67, 71, 74 } },
        { 0, 2, 0, ChordShape::automatic, { 66, 69, 73 } },   // D major: F# A C#
        { 0, 9, 1, ChordShape::automatic, { 72, 76, 79 } },   // A minor: C E G
        { 2, 0, 9, ChordShape::major, { 79, 83, 86 } },       // pentatonic: 8 steps reach G
        { 0, 11, 13, ChordShape::major, { 73, 77, 80 } },     // chromatic: two semitones up
        { 3, 0, 0, ChordShape::major, {} },                   // no such pad
    };
    for (const auto& c : cases)
        EXPECT_EQ (notesOf (c.pad, c.root, c.scale, c.shape), c.notes)
            << "pad " << c.pad << " root " << c.root << " scale " << c.scale;
}

TEST (ChordPads, channelFollowsTheMainMidiChannel)
{
    // The parameter counts channels from 1 and the result from 0. The fraction is dropped, not
    // rounded, so 15.9 still gives 14, and values outside 1 to 16 end at 0 or 15.
    const std::pair<float, int32_t> cases[] { { 1.0f, 0 }, { 15.0f, 14 }, { 15.9f, 14 }, { 16.0f, 15 },
                                              { 40.0f, 15 }, { 0.0f, 0 }, { -2.0f, 0 } };
    for (auto [value, channel] : cases)
        EXPECT_EQ (chordPadChannel (value), channel) << value;
}

TEST (ChordPads, chordLineNamesTheLowestNoteOfEachPad)
{
    EXPECT_EQ (chordLine (0, 0, ChordShape::automatic),
               "In C Major:  3 = E,  6 = A,  9 = D\nHold a pad to play its chord (it plays the sounds and sends MIDI).");
    // Only the start is compared, up to the line break. From A#, 3, 8 and 14 semitones up are C#,
    // F# and C.
    EXPECT_TRUE (chordLine (10, 1, ChordShape::seventh).startsWith ("In A# Natural Minor:  3 = C#,  6 = F#,  9 = C\n"));
    EXPECT_TRUE (chordLine (0, 99, ChordShape::major).startsWith ("In C Bebop Dominant:")) << "the scale is clamped";
}

TEST (TouchPlates, holdAndHeightDriveTheEffect)
{
    struct Case { int32_t index; double hold; float y, jitter; PlateValues expected; };
    // All rows fit one chain: level = 1 - 0.5 * hold - 0.4 * y + jitter, kept within 0.2 to 1, and
    // the rest follows from level. For plate 9 with hold 0.5 and y 0.5, level is 1 - 0.25 - 0.2 =
    // 0.55, static 0.45 and feedback 0.3 + 0.6 * 0.45 = 0.57. The pulse rate runs from the plate's
    // index at level 1 to 6 at level 0.2.
    const Case cases[] {
        // Touched at the very top and let go at once: the jitter alone.
        { 3, 0.0, 0.0f, 0.0f, { 1.0f, 0.0f, 9300.0f, 3.0f, 0.3f } },
        { 9, 0.0, 0.0f, 0.0f, { 1.0f, 0.0f, 9300.0f, 9.0f, 0.3f } },
        { 3, 0.0, 0.0f, 0.02f, { 1.0f, 0.0f, 9300.0f, 3.0f, 0.3f } },
        { 9, 0.0, 0.0f, -0.02f, { 0.98f, 0.02f, 9075.0f, 8.925f, 0.312f } },
        // Held 1.5 s at the bottom: the level clamps at 0.2.
        { 3, 1.0, 1.0f, 0.0f, { 0.2f, 0.8f, 300.0f, 6.0f, 0.78f } },
        { 9, 1.0, 1.0f, 0.02f, { 0.2f, 0.8f, 300.0f, 6.0f, 0.78f } },
        { 3, 0.8, 0.0f, 0.0f, { 0.6f, 0.4f, 4800.0f, 4.5f, 0.54f } },
        { 9, 0.5, 0.5f, 0.0f, { 0.55f, 0.45f, 4237.5f, 7.3125f, 0.57f } },
    };
    for (const auto& c : cases)
    {
        const auto v = plateValues (c.index, c.hold, c.y, c.jitter);
        SCOPED_TRACE (testing::Message() << "plate " << c.index << " hold " << c.hold << " y " << c.y);
        EXPECT_NEAR (v.level, c.expected.level, 1e-5f);
        EXPECT_NEAR (v.staticAmount, c.expected.staticAmount, 1e-5f);
        // The tolerance is wider here because the values run into the thousands, where a float's
        // steps are coarser.
        EXPECT_NEAR (v.filterHz, c.expected.filterHz, 0.05f);
        EXPECT_NEAR (v.pulseRate, c.expected.pulseRate, 1e-4f);
        EXPECT_NEAR (v.feedback, c.expected.feedback, 1e-5f);
    }
}

TEST (TouchPlates, readOutShowsStaticFilterPulsesAndFeedback)
{
    EXPECT_EQ (plateText (plateValues (3, 0.8, 0.0f, 0.0f)),
               "Static 40%   Filter 4800 Hz\n4.5 pulses a second   Feedback 0.54");
    EXPECT_EQ (plateText (plateValues (9, 0.0, 0.0f, 0.0f)),
               "Static 0%   Filter 9300 Hz\n9.0 pulses a second   Feedback 0.30");
}

TEST (DeckTime, minutesThenSecondsWithTenths)
{
    // Rounding to tenths comes before the padding to two digits: 9.96 becomes 0:10.0, not 0:010.0
    // or 0:09.9. Minutes are not padded and may pass nine.
    const std::pair<double, const char*> cases[] { { 0.0, "0:00.0" },  { 5.3, "0:05.3" },  { 20.0, "0:20.0" },
                                                   { 75.5, "1:15.5" }, { 9.96, "0:10.0" }, { 600.26, "10:00.3" } };
    for (auto [seconds, text] : cases)
        EXPECT_EQ (formatTime (seconds), juce::String (text)) << seconds;
}
