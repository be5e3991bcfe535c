#include "VoiceHarness.h"

#include "common/AllocationGuard.h"
#include "common/TestVoice.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace murmel::test;

constexpr double rate = 48000.0;

std::vector<float> kickBurst()
{
    auto signal = silence (rate, 0.1);
    append (signal, makeSignal (rate, 0.08, [] (double t) { return 0.5 * std::sin (2.0 * M_PI * 100.0 * t) * std::exp (-t / 0.03); }));
    append (signal, silence (rate, 0.1));
    return signal;
}

TEST (InputStage, theRoomMeasureAveragesTheHopLevel)
{
    auto roomLevel = [] (double amplitude)
    {
        VoiceHarness h (rate);
        h.engine->calibStep = 0;
        h.feed (sine (rate, 2.0, 220.0, amplitude));
        EXPECT_EQ (h.engine->calibCount.load(), (int) h.hops.size());
        EXPECT_EQ (h.engine->calibMeanB.load(), 0.0f);
        return (double) h.engine->calibMeanA.load();
    };

    const double loud = roomLevel (0.1), quiet = roomLevel (0.01);
    // The envelope rises faster than it falls, so it sits between the mean of
    // the rectified sine and its peak.
    EXPECT_GT (loud, -20.0 + 20.0 * std::log10 (2.0 / M_PI));
    EXPECT_LT (loud, -20.0);
    EXPECT_NEAR (loud - quiet, 20.0, 0.2);
}

TEST (InputStage, aNewCalibrationStepRestartsTheMeans)
{
    VoiceHarness h (rate);
    h.engine->calibStep = 0;
    h.feed (sine (rate, 0.5, 220.0, 0.1));
    ASSERT_GT (h.engine->calibCount.load(), 50);

    h.engine->calibStep = 6;
    h.feed (silence (rate, 0.01));
    EXPECT_EQ (h.engine->calibCount.load(), 0);
}

TEST (InputStage, aDrumStepMeasuresHitsWithoutPlayingThem)
{
    VoiceHarness h (rate); // Melody mode
    h.engine->calibStep = 7;
    h.feed (kickBurst());
    h.feed (kickBurst());

    // The pitched hit may still be sung as a note; it is never a drum.
    for (const auto& e : h.events)
        EXPECT_NE (e.status & 0x0f, 9);
    EXPECT_EQ (h.engine->calibCount.load(), 2);
    EXPECT_EQ (h.engine->drumHits.load(), 0);
    // A 100 Hz hit has nearly all its energy below 180 Hz and none above 5 kHz.
    EXPECT_GT (h.engine->calibMeanA.load(), 0.7f);
    EXPECT_LT (h.engine->calibMeanB.load(), 0.01f);
}

TEST (InputStage, aVowelStepSwitchesBeatboxDetectionOff)
{
    VoiceHarness h (rate, false, 1);
    h.engine->calibStep = 2;
    h.feed (kickBurst());
    for (const auto& e : h.events)
        EXPECT_NE (e.status & 0x0f, 9);
    EXPECT_EQ (h.engine->calibCount.load(), 0);

    // The sung vowel is analysed as a voice so that it can be measured.
    h.feed (sine (rate, 0.3, 220.0, 0.1));
    EXPECT_TRUE (h.hops.back().voiced);
}

TEST (InputStage, theLowCutFollowsTheWholeHertz)
{
    struct Case { float hz; int designed; };
    VoiceHarness h (rate);
    double previousB0 = 0.0;
    for (auto c : { Case { 80.4f, 80 }, Case { 80.9f, 80 }, Case { 81.0f, 81 } })
    {
        h.engine->hp = c.hz;
        h.feed (silence (rate, 0.01));
        EXPECT_EQ (h.engine->lowCutDesignedHz, c.designed);
        if (c.hz == 80.9f)
        {
            EXPECT_EQ (h.engine->lowCut.b0, previousB0) << "80.9 Hz must not redesign";
        }
        previousB0 = h.engine->lowCut.b0;
    }
}

TEST (InputStage, theLowCutRemovesRumble)
{
    auto levelAt = [] (float cut)
    {
        VoiceHarness h (rate);
        h.engine->hp = cut;
        h.engine->calibStep = 0; // the room measure averages the level over the hops
        h.feed (sine (rate, 1.0, 30.0, 0.1));
        return (double) h.engine->calibMeanA.load();
    };
    // A second-order high-pass at 80 Hz is 17 dB down at 30 Hz; at 20 Hz it is nearly flat.
    const double expectedDrop = -20.0 * std::log10 (std::pow (30.0 / 80.0, 2.0) / std::sqrt (1.0 + std::pow (30.0 / 80.0, 4.0)))
                              + 20.0 * std::log10 (std::pow (30.0 / 20.0, 2.0) / std::sqrt (1.0 + std::pow (30.0 / 20.0, 4.0)));
    EXPECT_NEAR (levelAt (20.0f) - levelAt (80.0f), expectedDrop, 0.5);
}

TEST (InputStage, silenceReadsAsTheFloorLevel)
{
    VoiceHarness h (rate);
    h.feed (silence (rate, 0.1));
    EXPECT_EQ (h.engine->levelDb.load(), -180.0f);
    EXPECT_EQ (h.engine->drumHits.load(), 0);
}

struct HeldNoteCase
{
    const char* what;
    double vibratoCents;
    double breathLevel;
};

std::ostream& operator<< (std::ostream& os, const HeldNoteCase& c) { return os << c.what; }

class HeldNoteOnsets : public ::testing::TestWithParam<HeldNoteCase> {};

// In Melody mode an onset on the sounding note retriggers it, so the level swings
// that vibrato and breath bring must never count as attacks.
TEST_P (HeldNoteOnsets, aHeldNoteIsPlayedOnce)
{
    const auto c = GetParam();
    murmel::test::TestVoiceStyle style;
    style.sampleRate = rate;
    style.vibratoCents = c.vibratoCents;
    style.breathLevel = c.breathLevel;
    const auto take = murmel::test::renderTestVoice ({ { murmel::test::hzOfNote (57, 432.0), 1.5, 0.2 } }, style);
    VoiceHarness h (rate);
    h.feed (take.samples);

    std::vector<int> noteOns;
    for (const auto& e : h.events)
        if ((e.status & 0xf0) == 0x90 && e.data2 > 0)
            noteOns.push_back (e.data1);
    EXPECT_EQ (noteOns, std::vector<int> { 57 });
}

INSTANTIATE_TEST_SUITE_P (Voices, HeldNoteOnsets,
                          ::testing::Values (HeldNoteCase { "30 cents of vibrato", 30.0, 0.02 },
                                             HeldNoteCase { "100 cents of vibrato, breathy", 100.0, 0.1 }));

struct AllocationCase
{
    int mode;
    bool snappy;
    int calibStep;
};

std::ostream& operator<< (std::ostream& os, const AllocationCase& c)
{
    return os << "mode " << c.mode << (c.snappy ? " Snappy" : " Steady") << " step " << c.calibStep;
}

class VoiceAnalysisAllocation : public ::testing::TestWithParam<AllocationCase> {};

TEST_P (VoiceAnalysisAllocation, analysingAllocatesNothing)
{
    const auto c = GetParam();
    auto engine = std::make_unique<murmel::Engine>();
    engine->mode = c.mode;
    engine->snappy = c.snappy;
    engine->calibStep = c.calibStep;
    engine->sprinkleState = 1; // the SPRINKLE statistics collect on every hop
    engine->prepare (rate);

    // A sung note, hits and silence, so that every path of a hop runs.
    auto signal = sine (rate, 0.3, 220.0, 0.1);
    append (signal, kickBurst());
    append (signal, kickBurst());
    auto out = std::make_unique<murmel::EventList>();

    AllocationGuard guard;
    for (size_t start = 0; start + 480 <= signal.size(); start += 480)
    {
        out->clear();
        engine->analyseChunk (signal.data() + start, 480, *out);
    }
    out->clear();
    engine->releaseEverything (0, *out);
    EXPECT_EQ (guard.allocations(), 0u);
}

INSTANTIATE_TEST_SUITE_P (Paths, VoiceAnalysisAllocation,
                          ::testing::Values (AllocationCase { 0, false, -1 }, AllocationCase { 0, true, -1 },
                                             AllocationCase { 1, false, -1 }, AllocationCase { 0, false, 0 },
                                             AllocationCase { 0, false, 6 }, AllocationCase { 1, false, 3 }));

} // namespace
