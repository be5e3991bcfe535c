/*
 * These tests check buildChord, which writes the notes of a chord on a root into a caller's array
 * and returns how many there are. A full table covers each type under each voicing on middle C,
 * and a second one covers notes near 0 and 127, roots outside the scale and unknown numbers. The
 * chordOf helper turns the array and count into a vector, so that a wrong count, order or note
 * fails the same comparison.
 */
#include "theory/Chords.h"
#include "theory/Scales.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace murmel;

namespace
{

// Bit n stands for the note n semitones above the key root: 0xAB5 has bits 0, 2, 4, 5, 7, 9 and 11
// set.
const uint16_t cMajor = 0xAB5;

std::vector<int32_t> chordOf (int32_t root, int32_t type, int32_t voicing,
                              int32_t keyRoot = 0, uint16_t mask = cMajor,
                              std::array<int32_t, 3> custom = { 4, 7, 11 })
{
    // buildChord gets no length, so the array must have room for maxChordNotes. Only the first
    // count entries are returned; the zeros behind them are not notes.
    int32_t out[maxChordNotes] {};
    const auto count = buildChord (root, type, voicing, keyRoot, mask, custom.data(), out);
    return { out, out + count };
}

using Notes = std::vector<int32_t>;

} // namespace

// Every chord type under every voicing on C in C major: voicings apply only
// from three notes on, and a voicing that makes two notes coincide leaves one.
TEST (BuildChord, everyTypeUnderEveryVoicing)
{
    const char* typeNames[] { "Single", "Power", "Major", "Minor", "Diatonic Triad", "Diatonic 7th", "Sus2",
                              "Sus4", "Maj7", "Min7", "Dom7", "Add9", "Lo-fi 9th", "Custom" };
    // From the close triad 60, 64, 67, Open lifts the second note an octave (60, 67, 76), Drop 2
    // lowers the second from the top (52, 60, 67), and the inversions lift the lowest one or two.
    // Wide lowers the root and, from four notes on, also lifts the top: 60, 64, 67, 71 becomes 48,
    // 64, 67, 83. Results are in ascending order. Power under 1st Inversion shows a merge: 60
    // moves onto 72, leaving 67, 72.
    const char* voicingNames[] { "Close", "Open", "Drop 2", "1st Inversion", "2nd Inversion", "Wide" };

    // [type][voicing]
    const Notes expected[14][6] {
        { { 60 }, { 60 }, { 60 }, { 60 }, { 60 }, { 60 } },
        { { 60, 67, 72 }, { 60, 72, 79 }, { 55, 60, 72 }, { 67, 72 }, { 72, 79 }, { 48, 67, 72 } },
        { { 60, 64, 67 }, { 60, 67, 76 }, { 52, 60, 67 }, { 64, 67, 72 }, { 67, 72, 76 }, { 48, 64, 67 } },
        { { 60, 63, 67 }, { 60, 67, 75 }, { 51, 60, 67 }, { 63, 67, 72 }, { 67, 72, 75 }, { 48, 63, 67 } },
        { { 60, 64, 67 }, { 60, 67, 76 }, { 52, 60, 67 }, { 64, 67, 72 }, { 67, 72, 76 }, { 48, 64, 67 } },
        { { 60, 64, 67, 71 }, { 60, 67, 71, 76 }, { 55, 60, 64, 71 }, { 64, 67, 71, 72 }, { 67, 71, 72, 76 }, { 48, 64, 67, 83 } },
        { { 60, 62, 67 }, { 60, 67, 74 }, { 50, 60, 67 }, { 62, 67, 72 }, { 67, 72, 74 }, { 48, 62, 67 } },
        { { 60, 65, 67 }, { 60, 67, 77 }, { 53, 60, 67 }, { 65, 67, 72 }, { 67, 72, 77 }, { 48, 65, 67 } },
        { { 60, 64, 67, 71 }, { 60, 67, 71, 76 }, { 55, 60, 64, 71 }, { 64, 67, 71, 72 }, { 67, 71, 72, 76 }, { 48, 64, 67, 83 } },
        { { 60, 63, 67, 70 }, { 60, 67, 70, 75 }, { 55, 60, 63, 70 }, { 63, 67, 70, 72 }, { 67, 70, 72, 75 }, { 48, 63, 67, 82 } },
        { { 60, 64, 67, 70 }, { 60, 67, 70, 76 }, { 55, 60, 64, 70 }, { 64, 67, 70, 72 }, { 67, 70, 72, 76 }, { 48, 64, 67, 82 } },
        { { 60, 64, 67, 74 }, { 60, 67, 74, 76 }, { 55, 60, 64, 74 }, { 64, 67, 72, 74 }, { 67, 72, 74, 76 }, { 48, 64, 67, 86 } },
        { { 60, 64, 67, 71, 74 }, { 60, 67, 71, 74, 76 }, { 59, 60, 64, 67, 74 }, { 64, 67, 71, 72, 74 }, { 67, 71, 72, 74, 76 }, { 48, 64, 67, 71, 86 } },
        { { 60, 64, 67, 71 }, { 60, 67, 71, 76 }, { 55, 60, 64, 71 }, { 64, 67, 71, 72 }, { 67, 71, 72, 76 }, { 48, 64, 67, 83 } },
    };

    for (int type = 0; type < 14; ++type)
        for (int voicing = 0; voicing < 6; ++voicing)
        {
            SCOPED_TRACE (std::string (typeNames[type]) + " / " + voicingNames[voicing]);
            EXPECT_EQ (chordOf (60, type, voicing), expected[type][voicing]);
        }
}

TEST (BuildChord, edgesOfTheRangeAndTheScale)
{
    struct Case { const char* what; int32_t root, type, voicing, keyRoot; uint16_t mask; std::array<int32_t, 3> custom; Notes expected; };

    // The mask counts from the key root, not from C, so it means A minor only together with
    // keyRoot 9.
    const uint16_t aMinor = scaleAt (1).mask;

    // Two rules meet at the range's ends. While the chord is built, a note beyond 127 is dropped:
    // power on 120 loses 132, and the two notes left are too few for a voicing. A voicing clamps
    // instead: Open moves 124 to 136, which becomes 127 and merges with the 127 already there, and
    // Wide moves 5 to -7, which becomes 0.
    const Case cases[] {
        { "out-of-scale root gives root and fifth", 61, 4, 0, 0, cMajor, { 4, 7, 11 }, { 61, 68 } },
        { "out-of-scale root skips the voicing", 61, 12, 5, 0, cMajor, { 4, 7, 11 }, { 61, 68 } },
        { "diatonic triad on A in A minor", 57, 4, 0, 9, aMinor, { 4, 7, 11 }, { 57, 60, 64 } },
        { "diatonic 7th on D in C major", 62, 5, 0, 0, cMajor, { 4, 7, 11 }, { 62, 65, 69, 72 } },
        { "power on 120 drops 132, no voicing", 120, 1, 3, 0, cMajor, { 4, 7, 11 }, { 120, 127 } },
        { "scale walk stops at 127", 125, 4, 0, 0, cMajor, { 4, 7, 11 }, { 125, 127 } },
        { "no walk above 126", 127, 5, 0, 0, cMajor, { 4, 7, 11 }, { 127 } },
        { "custom interval 0 adds nothing", 60, 13, 0, 0, cMajor, { 0, 7, 0 }, { 60, 67 } },
        { "custom intervals leaving the range are skipped", 120, 13, 0, 0, cMajor, { 4, 7, 11 }, { 120, 124, 127 } },
        { "negative custom intervals", 60, 13, 0, 0, cMajor, { -12, -5, 4 }, { 48, 55, 60, 64 } },
        { "wide at the bottom clamps to 0", 5, 2, 5, 0, cMajor, { 4, 7, 11 }, { 0, 9, 12 } },
        { "open at the top clamps and merges", 120, 2, 1, 0, cMajor, { 4, 7, 11 }, { 120, 127 } },
        { "unknown type is a single note", 60, 14, 0, 0, cMajor, { 4, 7, 11 }, { 60 } },
        { "unknown voicing is close", 60, 2, 9, 0, cMajor, { 4, 7, 11 }, { 60, 64, 67 } },
        { "root outside the range gives nothing", 128, 0, 0, 0, cMajor, { 4, 7, 11 }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (chordOf (c.root, c.type, c.voicing, c.keyRoot, c.mask, c.custom), c.expected);
    }
}

TEST (BuildChord, acceptsAMissingCustomTable)
{
    int32_t out[maxChordNotes] {};
    // Type 13 is the one that takes its intervals from the table; with a null pointer the root
    // alone remains.
    EXPECT_EQ (buildChord (60, 13, 0, 0, cMajor, nullptr, out), 1);
    EXPECT_EQ (out[0], 60);
}
