/*
 * These tests drive the note engine hop by hop with a sung pitch, level and onset flag, and read
 * the MIDI events it emits. They pin down when a pitch becomes a note, when it changes, retriggers
 * or ends, and what is released when the mode or channel changes. Events pile up in out across
 * hops until a test clears it, so most tests clear it after reaching a held note and then look
 * only at what follows. Timing is counted in whole hops, so a time limit takes effect at the first
 * hop that reaches it.
 */
#include "NoteEngineFixture.h"

using namespace murmel;
using murmel::test::NoteEngineFixture;

namespace
{

struct NoteDecision : NoteEngineFixture
{
    NoteDecision()
    {
        engine.bendMode = 2; // Notes: no bend traffic in the way of the note checks
        engine.ccEnv = -1;
    }

    /** Hops until the first note-on (or the limit); returns how many hops it took. */
    int hopsUntilNoteOn (double note, int limit = 40)
    {
        // Counts from 1, so the result includes the hop that made the note. A note-on still in out
        // from earlier would end the search at once, hence the clear before each call.
        for (int k = 1; k <= limit; ++k)
        {
            hop (true, note);
            if (! noteOns().empty())
                return k;
        }
        return -1;
    }
};

} // namespace

TEST_F (NoteDecision, ghostFilterHoldsBackAFirstNoteForItsTime)
{
    // The expected count is the ghost time divided by the hop length, rounded up: 35 / 5.33 = 6.56
    // gives 7, and 150 / 5.33 = 28.1 gives 29, still under the limit of 40.
    struct Case { float ghostMs; int expectedHops; };
    // Hops are 128 / 24000 s = 5.33 ms long.
    const Case cases[] { { 35.0f, 7 }, { 10.0f, 2 }, { 1.0f, 1 }, { 150.0f, 29 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ghostMs);
        // Every case sings 64, and a note still held from the case before would give no new
        // note-on, so each one starts from a fresh prepare.
        engine.prepare (48000.0);
        engine.ghost = c.ghostMs;
        out.clear();
        EXPECT_EQ (hopsUntilNoteOn (64.0), c.expectedHops);
        EXPECT_EQ (engine.activeNote, 64);
        EXPECT_EQ (engine.soundingNote.load(), 64);
    }
}

TEST_F (NoteDecision, aNoteShorterThanTheGhostTimeNeverSounds)
{
    hops (5, true, 64.0);
    hops (5, true, 67.0);
    // Time on 64 is not added up across the interruption: ten hops in all would be enough for a
    // note, five in a row are not.
    hops (5, true, 64.0);
    EXPECT_TRUE (noteOns().empty());
}

TEST_F (NoteDecision, aNoteChangeNeedsHalfTheGhostTime)
{
    engine.ghost = 35.0f;
    hops (7, true, 60.0);
    ASSERT_EQ (noteOns().size(), 1u);
    out.clear();

    hops (3, true, 64.0);
    EXPECT_TRUE (noteOns().empty()) << "17.5 ms not reached after 16 ms";
    // The fourth hop makes 21.3 ms, past the 17.5 ms needed.
    hop (true, 64.0);
    ASSERT_EQ (noteOns().size(), 1u);
    EXPECT_EQ (noteOns()[0].data1, 64);
    ASSERT_EQ (noteOffs().size(), 1u);
    EXPECT_EQ (noteOffs()[0].data1, 60);
}

TEST_F (NoteDecision, aChangeNeedsAtLeast12MsWhateverTheGhostTime)
{
    engine.ghost = 10.0f;
    hops (2, true, 60.0);
    ASSERT_EQ (noteOns().size(), 1u);
    out.clear();

    // Half of 10 ms would be reached in one hop, but the 12 ms floor applies: two hops are 10.7
    // ms, the third makes 16 ms.
    hops (2, true, 64.0);
    EXPECT_TRUE (noteOns().empty());
    hop (true, 64.0);
    EXPECT_EQ (noteOns().size(), 1u);
}

TEST_F (NoteDecision, stickinessKeepsTheNoteWithinItsBand)
{
    engine.scale = 13; // chromatic, so snapping does not hide the band
    engine.stick = 20.0f;
    hops (7, true, 60.0);
    out.clear();

    // Both pitches lie 0.69 semitone from 60 and would round to another note. Ten hops are far
    // longer than a change needs, so it is the band that holds the note, not the timing.
    hops (10, true, 60.69);
    hops (10, true, 59.31);
    EXPECT_TRUE (noteOns().empty());
    EXPECT_EQ (engine.activeNote, 60);

    hops (4, true, 60.75);
    ASSERT_EQ (noteOns().size(), 1u);
    EXPECT_EQ (noteOns()[0].data1, 61);
}

TEST_F (NoteDecision, aShortSilenceKeepsTheNoteALongerOneReleasesIt)
{
    hops (7, true, 60.0);
    hops (8, false); // 42.7 ms
    EXPECT_TRUE (noteOffs().empty());
    hops (7, true, 60.0);
    EXPECT_EQ (noteOns().size(), 1u) << "a gap keeps the note without a new attack";

    hops (9, false); // 48 ms
    ASSERT_EQ (noteOffs().size(), 1u);
    EXPECT_EQ (noteOffs()[0].data1, 60);
    EXPECT_EQ (engine.activeNote, -1);
    EXPECT_EQ (engine.soundingNote.load(), -1);
}

TEST_F (NoteDecision, retriggerNeedsAnOnsetAndALevelAboveTheGate)
{
    // The level must be more than 12 dB above the gate, so -36 dB, exactly on the limit, does not
    // count.
    engine.gate = -48.0f;
    hops (7, true, 60.0, -20.0);
    out.clear();

    struct Case { const char* what; bool onset; double level; bool retriggers; };
    const Case cases[] {
        { "onset at a loud level", true, -20.0, true },
        { "onset just 12 dB above the gate", true, -36.0, false },
        { "loud level without onset", false, -20.0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        out.clear();
        hop (true, 60.0, c.level, c.onset);
        EXPECT_EQ (noteOns().size(), c.retriggers ? 1u : 0u);
        // A retrigger strikes the held note again without a note-off first.
        EXPECT_TRUE (noteOffs().empty());
    }
}

TEST_F (NoteDecision, velocityComesFromTheCandidatePeak)
{
    engine.gate = -48.0f;
    engine.sens = 0.5f;
    hop (true, 60.0, -27.0);
    hop (true, 60.0, -6.0);
    // The note sounds during these quiet hops, seven hops after the start, yet its velocity comes
    // from the single -6 dB hop before them.
    hops (5, true, 60.0, -40.0);
    ASSERT_EQ (noteOns().size(), 1u);
    EXPECT_EQ (noteOns()[0].data2, 127);
}

TEST_F (NoteDecision, octaveShiftMovesTheSungNote)
{
    engine.octave = -1;
    hops (7, true, 72.0);
    ASSERT_EQ (noteOns().size(), 1u);
    EXPECT_EQ (noteOns()[0].data1, 60);
}

// Switching to Beatbox while a chord and its resonance sound must not leave them
// hanging on any outlet, nor bent.
TEST_F (NoteDecision, leavingMelodyReleasesEverythingAtOnce)
{
    engine.bendMode = 0;
    engine.chordOn = true;
    engine.resOn = true;
    // 60.4 is off the semitone, so with this bend mode the notes are bent and there is a bend to
    // undo.
    hops (7, true, 60.4);
    const auto onCount = noteOns().size();
    ASSERT_GT (onCount, 3u);
    out.clear();

    engine.mode = 1;
    hop (false);
    // One hop after the mode change is enough: each note-on has its note-off, without the wait
    // that a silence gets in melody mode.
    EXPECT_EQ (noteOffs().size(), onCount);
    EXPECT_EQ (engine.activeNote, -1);
    EXPECT_EQ (engine.heldCount + engine.resonanceCount, 0);
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ (engine.noteMask[(size_t) w].load(), 0u);

    const auto b = bends();
    ASSERT_EQ (b.size(), 2u);
    // 8192 is the centre of the 14-bit MIDI pitch bend range, meaning no bend.
    EXPECT_EQ (bendValueOf (b[0]), 8192);
    EXPECT_EQ (bendValueOf (b[1]), 8192);

    out.clear();
    hops (20, true, 64.0);
    EXPECT_TRUE (out.count == 0) << "beatbox hops make no notes";
}

// Notes end on the channel they started on, unbent, when the channel changes.
TEST_F (NoteDecision, changingTheChannelEndsHeldNotesOnTheirOwnChannel)
{
    engine.bendMode = 0;
    engine.resOn = true;
    hops (7, true, 60.4);
    ASSERT_FALSE (noteOns().empty());
    out.clear();

    // The index counts from 0, as the low four bits of a status byte do: 4 gives note-ons with
    // status 0x94. The notes started above are on 0 and on its neighbour 1.
    engine.channelIndex = 4;
    hop (true, 60.4);

    for (const auto& e : noteOffs())
        EXPECT_TRUE ((e.status & 15) == 0 || (e.status & 15) == 1) << "note-off on channel " << (e.status & 15);
    // One sung note and three of the resonance.
    EXPECT_EQ (noteOffs().size(), 1u + (size_t) 3);

    bool centredMain = false, centredNext = false;
    for (const auto& e : bends())
    {
        centredMain |= (e.status & 15) == 0 && bendValueOf (e) == 8192;
        centredNext |= (e.status & 15) == 1 && bendValueOf (e) == 8192;
    }
    EXPECT_TRUE (centredMain);
    EXPECT_TRUE (centredNext);

    out.clear();
    // The pitch has to last the ghost time again before it sounds on the new channels.
    hops (7, true, 60.4);
    ASSERT_EQ (noteOns().size(), 4u);
    EXPECT_EQ (noteOns()[0].status, 0x94);
    EXPECT_EQ (noteOns()[1].status, 0x95);

    out.clear();
    // The release follows the channels now in use, 4 and 5.
    engine.releaseAll (0, out);
    for (const auto& e : noteOffs())
        EXPECT_TRUE ((e.status & 15) == 4 || (e.status & 15) == 5);
}
