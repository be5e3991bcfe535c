/*
 * Checks which note-ons, note-offs and centring bends the engine puts out for chords and resonance
 * notes. Most tests call startNote and releaseAll directly and read the event list; the first and
 * last go through whole hops, so that the pitch decision runs too. Several also read the engine's
 * own record of held notes, which must stay in step with the events. The list grows across calls,
 * so a test clears it before a step it wants to see alone.
 */
#include "NoteEngineFixture.h"
#include "processor/voice/Resonance.h"

#include <algorithm>

using namespace murmel;
using murmel::test::NoteEngineFixture;

namespace
{

struct NoteEngine : NoteEngineFixture
{
    // With the envelope controller and bend following off, the list holds only note events and
    // centring bends, so tests can count it exactly.
    NoteEngine()
    {
        engine.ccEnv = -1;
        engine.bendMode = 2;
    }

    std::vector<int> notesOf (const std::vector<MidiEvent>& events, int channel) const
    {
        std::vector<int> notes;
        for (const auto& e : events)
            if ((e.status & 15) == channel)
                notes.push_back (e.data1);
        return notes;
    }

    bool maskHas (int note) const { return engine.isNoteBitSet (note); }
};

} // namespace

// A steady 220 Hz sung with a 432 Hz reference is note 57.3: A in C major, whose
// diatonic triad is A C E.
TEST_F (NoteEngine, steadyToneWithDiatonicTriadAndResonance)
{
    engine.chordOn = true;
    engine.chord = 4;
    engine.resOn = true;
    // Zero in the first two levels mutes both subs, which leaves the slots 19, 31 and 38 semitones
    // above the note.
    engine.resLevels = { 0.0f, 0.0f, 0.6f, 0.3f, 0.4f };
    engine.gate = -48.0f;
    engine.sens = 0.5f;

    // -27 dB is halfway from the gate at -48 to -6, which gives velocity 64. A steady pitch starts
    // its note on the 7th hop; the rest of the ten must add no note-on.
    hops (10, true, noteOfHz (220.0, engine.a4), -27.0);

    const auto ons = noteOns();
    EXPECT_EQ (notesOf (ons, 0), (std::vector<int> { 57, 60, 64 }));
    EXPECT_EQ (notesOf (ons, 1), (std::vector<int> { 57 + 19, 57 + 31, 57 + 38 }));

    for (const auto& e : ons)
    {
        const int expectedVelocity = (e.status & 15) == 0 ? 64
                                   : e.data1 == 76 ? 38   // 0.6 x 64
                                   : e.data1 == 88 ? 19   // 0.3 x 64
                                   : 26;                  // 0.4 x 64
        EXPECT_EQ (e.data2, expectedVelocity) << "note " << (int) e.data1;
    }

    for (int n : { 57, 60, 64, 76, 88, 95 })
        EXPECT_TRUE (maskHas (n)) << n;
    EXPECT_EQ (engine.soundingNote.load(), 57);
}

TEST_F (NoteEngine, resonanceSlotsSkipSilentLevelsAndNotesOutOfRange)
{
    engine.resOn = true;
    // The slots lie at -12, -19, +19, +31 and +38. For note 20 that gives 20 - 12 = 8, 20 - 19 = 1
    // and 20 + 38 = 58, the last because 0.021 is just over the limit.
    engine.resLevels = { 1.0f, 1.0f, 0.02f, 0.0f, 0.021f };

    struct Case { int note; std::vector<int> expected; };
    const Case cases[] {
        { 20, { 8, 1, 58 } },    // the 3rd at exactly 0.02 stays silent
        { 10, { 48 } },          // both subs would fall below 0
        { 100, { 88, 81 } },     // the 9th at 138 leaves the range
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        // prepare drops the held notes of the case before but keeps resOn and resLevels, which are
        // set just once.
        engine.prepare (48000.0);
        out.clear();
        engine.startNote (0, out, c.note, 100);
        EXPECT_EQ (notesOf (noteOns(), 1), c.expected);
        EXPECT_EQ (engine.resonanceCount, (int) c.expected.size());
    }
}

TEST_F (NoteEngine, resonanceVelocityIsTheScaledNoteVelocity)
{
    engine.resOn = true;
    engine.resLevels = { 0.6f, 0.03f, 0.0f, 0.0f, 0.0f };

    struct Case { int velocity; int sub2, sub3; };
    // 0.03 x 10 = 0.3 would round to 0, which MIDI reads as a note-off, so the velocity is held at
    // 1 or more.
    const Case cases[] { { 100, 60, 3 }, { 10, 6, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.velocity);
        out.clear();
        engine.startNote (0, out, 60, c.velocity);
        const auto ons = noteOns();
        ASSERT_EQ (ons.size(), 3u);
        EXPECT_EQ (ons[1].data2, c.sub2);
        EXPECT_EQ (ons[2].data2, c.sub3);
    }
}

TEST_F (NoteEngine, newNotesGoOnBeforeDroppedOnesGoOff)
{
    engine.chordOn = true;
    engine.chord = 2; // Major
    engine.startNote (0, out, 60, 90);
    out.clear();
    // C E G (60 64 67) gives way to G B D (67 71 74): three note-ons, then offs for 60 and 64,
    // five events in all.
    engine.startNote (5, out, 67, 90);

    // 67 is shared by both chords: sent again, never switched off.
    ASSERT_EQ (out.count, 5);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (out.events[(size_t) k].status, 0x90);
    EXPECT_EQ (notesOf (noteOffs(), 0), (std::vector<int> { 60, 64 }));
    EXPECT_EQ (out.events[3].sampleOffset, 5);
    EXPECT_FALSE (maskHas (60));
    EXPECT_TRUE (maskHas (67));
    EXPECT_TRUE (maskHas (71));
}

TEST_F (NoteEngine, repeatingTheSameChordRetriggersWithoutNoteOffs)
{
    engine.chordOn = true;
    engine.chord = 8;
    engine.startNote (0, out, 60, 90);
    engine.startNote (0, out, 60, 100);
    EXPECT_EQ (noteOns().size(), 8u);
    EXPECT_TRUE (noteOffs().empty());
}

TEST_F (NoteEngine, aFreshPhraseStartsCentredOnce)
{
    // The centre goes out ahead of the note-on, so the note cannot begin with a bend left over
    // from before.
    engine.startNote (0, out, 60, 90);
    ASSERT_EQ (bends().size(), 1u);
    EXPECT_EQ (out.events[0].status, 0xE0);
    EXPECT_EQ (bendValueOf (out.events[0]), 8192);

    out.clear();
    engine.startNote (0, out, 62, 90);
    EXPECT_TRUE (bends().empty()) << "inside a phrase";
}

TEST_F (NoteEngine, releaseAllEndsEveryNoteOnItsChannel)
{
    engine.chordOn = true;
    engine.chord = 12;
    engine.resOn = true;
    engine.channelIndex = 14;
    engine.startNote (0, out, 62, 90);
    out.clear();
    engine.releaseAll (3, out);

    EXPECT_EQ (notesOf (noteOffs(), 14).size(), 5u);
    EXPECT_EQ (notesOf (noteOffs(), 15).size(), 3u);
    for (const auto& e : out)
        EXPECT_EQ (e.sampleOffset, 3);
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ (engine.noteMask[(size_t) w].load(), 0u);
    EXPECT_EQ (engine.activeNote, -1);
    EXPECT_EQ (engine.soundingNote.load(), -1);
}

TEST_F (NoteEngine, aFullEventListStillUpdatesTheHeldNotes)
{
    engine.chordOn = true;
    engine.chord = 2;
    // A full list drops further events. The held-note record must change all the same, or
    // releaseAll would later not know what is sounding.
    out.count = EventList::capacity;
    engine.startNote (0, out, 60, 90);
    EXPECT_EQ (engine.heldCount, 3);
    EXPECT_TRUE (maskHas (64));
    EXPECT_EQ (engine.lastBend, 8192);

    engine.releaseAll (0, out);
    EXPECT_EQ (engine.heldCount, 0);
    EXPECT_FALSE (maskHas (64));
    EXPECT_EQ (out.count, EventList::capacity);
}

TEST_F (NoteEngine, aChordChangeTakesEffectAtTheNextNote)
{
    engine.chordOn = true;
    engine.chord = 2;
    engine.startNote (0, out, 60, 90);
    engine.chord = 3;
    EXPECT_EQ (engine.heldCount, 3);
    out.clear();
    engine.startNote (0, out, 60, 90);
    EXPECT_EQ (notesOf (noteOns(), 0), (std::vector<int> { 60, 63, 67 }));
    EXPECT_EQ (notesOf (noteOffs(), 0), (std::vector<int> { 64 }));
}

// A device restart re-prepares the engine while the receivers still hold its notes.
TEST_F (NoteEngine, notesHeldAcrossAPreparationEndOnTheNextHop)
{
    engine.chordOn = true;
    engine.resOn = true;
    engine.bendMode = 0;
    engine.stick = 50.0f;
    hops (7, true, 60.0);
    // 60.4 stays within the stickiness, so note 60 holds while the bend moves off centre.
    hops (5, true, 60.4);
    ASSERT_EQ (engine.heldCount, 3);
    ASSERT_NE (engine.lastBend, 8192);

    // prepare has no event list to write to, so the note-offs and centres wait for the next hop,
    // even an unvoiced one.
    engine.prepare (44100.0);
    EXPECT_EQ (engine.soundingNote.load(), -1);
    out.clear();
    hop (false);

    EXPECT_EQ (notesOf (noteOffs(), 0), (std::vector<int> { 60, 64, 67 }));
    EXPECT_EQ (notesOf (noteOffs(), 1).size(), 3u);
    const auto b = bends();
    ASSERT_EQ (b.size(), 2u);
    EXPECT_EQ (bendValueOf (b[0]), 8192);
    EXPECT_EQ (bendValueOf (b[1]), 8192);

    out.clear();
    engine.prepare (48000.0);
    hops (3, false);
    EXPECT_EQ (out.count, 0) << "nothing left over the second time";
}
