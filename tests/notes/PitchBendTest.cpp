/*
 * Covers the way from a pitch offset to pitch bend messages: first the two functions that scale
 * semitones to a 14-bit word and decide whether it is worth sending, then the engine's bend over
 * whole hops. The hop tests start a note with startOn, shift the sung pitch, mostly without
 * leaving that note, and compare the words sent with the engine's smoothed and published bend.
 */
#include "NoteEngineFixture.h"
#include "processor/voice/PitchBend.h"

using namespace murmel;
using murmel::test::NoteEngineFixture;

TEST (BendWord, mapsSemitonesOverTheRangeTo14Bits)
{
    struct Case { double semitones; float range; int expected; };
    // The offset scales to 8191 steps either side of 8192: 1 of 2 semitones is 4095.5, rounded to
    // 4096, giving 12288. The lowest word is therefore 1, not 0.
    const Case cases[] {
        { 0.0, 2.0f, 8192 },
        { 1.0, 2.0f, 12288 },     // 4095.5 rounds away from zero
        { 2.0, 2.0f, 16383 },
        { 3.0, 2.0f, 16383 },     // saturates at the range
        { -2.0, 2.0f, 1 },
        { -30.0, 24.0f, 1 },
        { 0.5, 0.5f, 12288 },     // ranges below 1 count as 1
        { 0.0001, 2.0f, 8192 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.semitones);
        EXPECT_EQ (bendWord (c.semitones, c.range), c.expected);
    }
}

TEST (BendWord, sendsOnlyRealChangesButAlwaysTheExactCentre)
{
    struct Case { int word, lastSent; bool sent; };
    // -1 stands for nothing sent. Otherwise a word must differ by at least 2 from the last, unless
    // it is a return to 8192; without that exception a bend could rest one step off centre.
    const Case cases[] {
        { 8200, -1, true },     // nothing sent yet
        { 8192, -1, true },
        { 8194, 8192, true },
        { 8193, 8192, false },
        { 8191, 8192, false },
        { 8192, 8193, true },   // exact return to centre
        { 8192, 8192, false },
        { 9000, 9001, false },
        { 9000, 9002, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.word << " after " << c.lastSent);
        EXPECT_EQ (shouldSendBend (c.word, c.lastSent), c.sent);
    }
}

namespace
{

struct Bend : NoteEngineFixture
{
    Bend()
    {
        engine.ccEnv = -1;
        // Scale 13 is chromatic and a stickiness of 50 lets the pitch stray from the note, so
        // small offsets sung here become bend, not a new note.
        engine.scale = 13;
        engine.stick = 50.0f;
        engine.glide = 1.0f; // follows within a hop
        engine.bendRange = 2.0f;
    }

    void startOn (double note)
    {
        hops (7, true, note);
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on.
        ASSERT_EQ (engine.activeNote, (int) std::lround (note));
    }

    int lastMainBend() const
    {
        // -1 means no bend on the main channel since the list was cleared.
        int value = -1;
        for (const auto& e : bends())
            if ((e.status & 15) == engine.channelIndex)
                value = bendValueOf (e);
        return value;
    }
};

} // namespace

TEST_F (Bend, glideFollowsTheVoiceWithItsTimeConstant)
{
    engine.bendMode = 0;
    engine.glide = 30.0f;
    startOn (60.0);
    out.clear();

    hop (true, 60.5);
    // One hop is 128 samples at 24 kHz, or 5.33 ms. Against 30 ms the bend covers 1 - exp(-0.178),
    // about 16 % of 0.5 semitones: 0.081.
    const double expected = 0.5 * (1.0 - std::exp (-(128.0 / 24000.0) / 0.030));
    EXPECT_NEAR (engine.bendSemitones.load(), expected, 1e-6);
    EXPECT_TRUE (engine.bending.load());
    EXPECT_EQ (lastMainBend(), bendWord (expected, 2.0f));

    hops (200, true, 60.5);
    EXPECT_NEAR (engine.bendSemitones.load(), 0.5, 1e-4);
    EXPECT_NEAR (lastMainBend(), 8192 + 2048, 1) << "steps of one are not worth sending";
}

TEST_F (Bend, snapEngagesAboveTheThresholdAndLetsGoBelowHalf)
{
    engine.bendMode = 1;
    engine.snap = 30.0f;
    startOn (60.0);
    out.clear();

    struct Step { double note; bool engaged; bool centred; };
    const Step steps[] {
        { 60.25, false, true },   // 25 cents: still snapped
        { 60.35, true, false },   // above 30 cents: bends
        { 60.20, true, false },   // 20 cents: hysteresis keeps it
        { 60.16, true, false },
        { 60.10, false, true },   // below 15 cents: back to centre
        { 60.25, false, true },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.note);
        // Three hops at a 1 ms glide bring the bend to its target before the state is read.
        hops (3, true, s.note);
        EXPECT_EQ (engine.snapEngaged, s.engaged);
        EXPECT_EQ (engine.bending.load(), s.engaged);
        EXPECT_EQ (lastMainBend() == 8192 || lastMainBend() == -1, s.centred);
    }

    // The centre is sent exactly when the bend lets go.
    int centres = 0;
    for (const auto& e : bends())
        centres += bendValueOf (e) == 8192 ? 1 : 0;
    EXPECT_EQ (centres, 1);
}

TEST_F (Bend, notesModeNeverBends)
{
    engine.bendMode = 2;
    startOn (60.0);
    hops (20, true, 60.45);
    // The centre sent at the start of the phrase is the one bend word allowed.
    for (const auto& e : bends())
        EXPECT_EQ (bendValueOf (e), 8192);
    EXPECT_FALSE (engine.bending.load());
    EXPECT_EQ (engine.bendSemitones.load(), 0.0f);
}

TEST_F (Bend, aSteadyBendIsSentOnce)
{
    engine.bendMode = 0;
    startOn (60.0);
    out.clear();
    hops (30, true, 60.4);
    const auto sent = bends().size();
    out.clear();
    hops (30, true, 60.4);
    EXPECT_TRUE (bends().empty());
    EXPECT_GE (sent, 1u);
}

TEST_F (Bend, theBendSaturatesAtTheRange)
{
    engine.bendMode = 0;
    startOn (60.0);
    // Starts beyond the range on purpose. At 300 ms a hop only decays 3.0 to about 2.95, so the
    // limit has to act on the word sent, not on smoothedBend.
    engine.smoothedBend = 3.0;
    engine.glide = 300.0f;
    hop (true, 60.0);
    EXPECT_GT (engine.smoothedBend, 2.0);
    EXPECT_EQ (lastMainBend(), 16383);
}

TEST_F (Bend, resonanceNotesBendOnTheNextChannelToo)
{
    engine.bendMode = 0;
    engine.resOn = true;
    startOn (60.0);
    out.clear();
    hop (true, 60.4);

    const auto b = bends();
    ASSERT_EQ (b.size(), 2u);
    EXPECT_EQ (b[0].status, 0xE0);
    EXPECT_EQ (b[1].status, 0xE1);
    EXPECT_EQ (bendValueOf (b[0]), bendValueOf (b[1]));
    EXPECT_EQ (engine.lastBendSecond, bendValueOf (b[1]));
}

TEST_F (Bend, releaseAllCentresBothChannelsAndThePublishedBend)
{
    engine.bendMode = 0;
    engine.resOn = true;
    startOn (60.0);
    hops (5, true, 60.4);
    out.clear();

    engine.releaseAll (0, out);
    const auto b = bends();
    ASSERT_EQ (b.size(), 2u);
    EXPECT_EQ (b[0].status, 0xE0);
    EXPECT_EQ (b[1].status, 0xE1);
    EXPECT_EQ (bendValueOf (b[0]), 8192);
    EXPECT_EQ (bendValueOf (b[1]), 8192);
    EXPECT_EQ (engine.smoothedBend, 0.0);
    EXPECT_EQ (engine.bendSemitones.load(), 0.0f);
    EXPECT_FALSE (engine.bending.load());

    out.clear();
    engine.releaseAll (0, out);
    EXPECT_EQ (out.count, 0) << "nothing left to end or centre";
}

TEST_F (Bend, theBendGlidesOnAcrossANoteChange)
{
    engine.bendMode = 0;
    engine.glide = 100.0f;
    startOn (60.0);
    // 40 hops last 213 ms, so at a 100 ms glide the bend reaches about 0.40. The fourth hop at 62
    // confirms the new note.
    hops (40, true, 60.45);
    out.clear();
    hops (4, true, 62.0);
    ASSERT_EQ (engine.activeNote, 62);

    // A note change inside a phrase neither re-centres nor resets the bend:
    // it glides on from where it was.
    EXPECT_GT (engine.smoothedBend, 0.3);
    for (const auto& e : bends())
        EXPECT_NE (bendValueOf (e), 8192);
}
