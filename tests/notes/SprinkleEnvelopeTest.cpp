/*
 * Covers the second half of a hop: the statistics gathered while sprinkleState is 1, and the level
 * envelope sent as a controller. The Sprinkle tests turn the controller off and read the engine's
 * histograms and counters; the Envelope tests read the events. Expected counts depend on the exact
 * number of hops, since a note needs several to start or change and the controller goes out on
 * even hops.
 */
#include "NoteEngineFixture.h"

#include <numeric>

using namespace murmel;
using murmel::test::NoteEngineFixture;

namespace
{

struct Sprinkle : NoteEngineFixture
{
    Sprinkle()
    {
        engine.ccEnv = -1;
        engine.bendMode = 2;
        engine.scale = 13;
        // 1 is listening. A request to stop is 2, which the hop answers with 3.
        engine.sprinkleState = 1;
    }

    template <size_t n>
    static int total (const std::array<int32_t, n>& hist) { return std::accumulate (hist.begin(), hist.end(), 0); }
};

struct Envelope : NoteEngineFixture
{
    Envelope() { engine.ccEnv = 11; engine.gate = -48.0f; }

    std::vector<MidiEvent> controllers() const { return events (0xB0); }
};

} // namespace

TEST_F (Sprinkle, levelsGoIntoOneDecibelBinsByVoicing)
{
    // The bin is the level rounded down plus 100, held to 0..99: -20.5 becomes -21 and lands in
    // 79, -60.2 in 39.
    hops (3, true, 60.0, -20.5);
    hops (2, false, 60.0, -60.2);
    hop (false, 60.0, -180.0);
    hop (true, 60.0, 5.0);

    EXPECT_EQ (engine.allHops, 7);
    EXPECT_EQ (engine.voicedHops.load(), 4);
    EXPECT_DOUBLE_EQ (engine.hopSeconds.load(), 128.0 / 24000.0);
    EXPECT_EQ (engine.voicedLevelHist[79], 3);
    EXPECT_EQ (engine.voicedLevelHist[99], 1);   // above 0 dB: top bin
    EXPECT_EQ (engine.noiseLevelHist[39], 2);
    EXPECT_EQ (engine.noiseLevelHist[0], 1);     // silence: bottom bin
}

TEST_F (Sprinkle, deviationCountsOnlyWhileTheNoteIsSettled)
{
    hops (7, true, 60.13);                 // the note starts on the 7th hop
    EXPECT_EQ (engine.noteChanges, 1);
    EXPECT_EQ (total (engine.deviationHist), 0) << "the starting hop is a change, not a deviation";

    hops (5, true, 60.13);
    EXPECT_EQ (engine.deviationHist[6], 5); // 13 cents: the 2-cent bin 6

    // A new pitch must last four hops to replace a sounding note; the first three count neither as
    // change nor as deviation.
    hops (3, true, 62.0);                  // a change is pending: not steadiness
    EXPECT_EQ (total (engine.deviationHist), 5);
    hop (true, 62.0);
    EXPECT_EQ (engine.noteChanges, 2);

    // 62 is the note now, so 61.55 is 45 cents off and falls in bin 22, while 62.6 is 60 cents off
    // and is not counted.
    hops (2, true, 61.55);                 // within the band, but 45 cents off
    EXPECT_EQ (engine.deviationHist[22], 2);
    hops (2, true, 62.6);                  // held by stickiness, but beyond half a semitone
    EXPECT_EQ (total (engine.deviationHist), 7);
}

TEST_F (Sprinkle, collectsOnlyWhileListeningAndAcknowledgesAStop)
{
    engine.sprinkleState = 0;
    hops (5, true);
    EXPECT_EQ (engine.allHops, 0);

    engine.sprinkleState = 1;
    hops (2, true);
    EXPECT_EQ (engine.allHops, 2);

    engine.sprinkleState = 2;
    hop (true);
    EXPECT_EQ (engine.sprinkleState.load(), 3);
    EXPECT_EQ (engine.allHops, 2) << "the acknowledging hop collects nothing";
    hops (3, true);
    EXPECT_EQ (engine.allHops, 2);
}

TEST_F (Sprinkle, beatboxHopsCountAsNoise)
{
    // The hops are passed as voiced, but in mode 1 the fixture clears the voiced flag, so they go
    // to the noise side.
    engine.mode = 1;
    hops (4, true, 60.0, -30.0);
    EXPECT_EQ (engine.allHops, 4);
    EXPECT_EQ (engine.voicedHops.load(), 0);
    EXPECT_EQ (engine.noiseLevelHist[70], 4);
}

TEST_F (Envelope, followsTheLevelFromTheGateToFullScale)
{
    struct Case { double level; int expected; };
    // 0 dB is 127 and the gate is 0: -12 dB is 36 of 48 dB, and 0.75 x 127 = 95.25 gives 95.
    const Case cases[] { { -48.0, 0 }, { -70.0, 0 }, { -24.0, 64 }, { -12.0, 95 }, { 0.0, 127 }, { 6.0, 127 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        // Without prepare the last value sent would carry over, and the second case, again 0,
        // would send nothing.
        engine.prepare (48000.0);
        out.clear();
        hops (2, false, 60.0, c.level);
        const auto cc = controllers();
        ASSERT_EQ (cc.size(), 1u);
        EXPECT_EQ (cc[0].status, 0xB0);
        EXPECT_EQ (cc[0].data1, 11);
        EXPECT_EQ (cc[0].data2, c.expected);
    }
}

TEST_F (Envelope, aSteadyLevelIsSentOnceOnEvenHopsOnly)
{
    engine.channelIndex = 3;
    hop (false, 60.0, -24.0); // hop 1: odd
    EXPECT_TRUE (controllers().empty());
    hops (20, false, 60.0, -24.0);
    ASSERT_EQ (controllers().size(), 1u);
    EXPECT_EQ (controllers()[0].status, 0xB3);

    out.clear();
    hop (false, 60.0, -12.0);  // hop 22: even
    hop (false, 60.0, -30.0);  // hop 23: odd, waits
    ASSERT_EQ (controllers().size(), 1u);
    EXPECT_EQ (controllers()[0].data2, 95);
}

TEST_F (Envelope, switchedOffSendsNothingButBeatboxStillSends)
{
    engine.ccEnv = -1;
    hops (10, true, 60.0, -20.0);
    EXPECT_TRUE (controllers().empty());

    engine.ccEnv = 11;
    engine.mode = 1;
    // Hops 11 and 12: only the even one sends.
    hops (2, false, 60.0, -20.0);
    EXPECT_EQ (controllers().size(), 1u);
}
