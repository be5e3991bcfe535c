#include "VoiceHarness.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace murmel::test;

// The first hops see a window that still holds the silence before the tone.
constexpr double settleSeconds = 0.1;

struct ToneCase
{
    double sampleRate;
    bool snappy;
};

std::ostream& operator<< (std::ostream& os, const ToneCase& c)
{
    return os << c.sampleRate << " Hz " << (c.snappy ? "Snappy" : "Steady");
}

class CleanTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P (CleanTone, a220HzSineIsFoundAtEveryRate)
{
    const auto [rate, snappy] = GetParam();
    VoiceHarness h (rate, snappy);
    h.feed (sine (rate, 0.5, 220.0, 0.1));

    const auto hops = h.hopsFrom (settleSeconds);
    ASSERT_GT (hops.size(), 50u);
    for (const auto& hop : hops)
    {
        ASSERT_TRUE (hop.voiced) << "at " << hop.time << " s";
        EXPECT_NEAR (hop.pitchHz, 220.0, 0.5);
        EXPECT_GE (hop.clarity, 0.8f);
        EXPECT_NEAR (hop.pitchNote, 12.0 * std::log2 (220.0 / 432.0) + 69.0, 0.01); // 57.32
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, CleanTone,
                          ::testing::Values (ToneCase { 32000.0, false }, // no decimation
                                             ToneCase { 44100.0, false }, ToneCase { 48000.0, false },
                                             ToneCase { 96000.0, false }, ToneCase { 44100.0, true },
                                             ToneCase { 48000.0, true }, ToneCase { 96000.0, true }));

TEST (PitchDetector, aClearVoiceBelowTheGateIsNeverVoiced)
{
    VoiceHarness h (48000.0);
    h.engine->gate = -48.0f;
    h.feed (sine (48000.0, 0.5, 220.0, 0.001)); // -60 dBFS

    for (const auto& hop : h.hops)
        EXPECT_FALSE (hop.voiced) << "at " << hop.time << " s";
    // The pitch itself is clear; only the level keeps it out.
    EXPECT_GE (h.hops.back().clarity, 0.8f);
}

struct RangeCase
{
    double hz;
    bool snappy;
    bool expectVoiced;
};

std::ostream& operator<< (std::ostream& os, const RangeCase& c)
{
    return os << c.hz << " Hz " << (c.snappy ? "Snappy" : "Steady");
}

class PitchRange : public ::testing::TestWithParam<RangeCase> {};

// Tones just outside the lag range must be rejected, not read at a multiple or
// at the edge of the range; tones just inside it must still be found.
TEST_P (PitchRange, tonesNearTheEdgesAreFoundOrRejected)
{
    const auto c = GetParam();
    VoiceHarness h (48000.0, c.snappy);
    h.feed (sine (48000.0, 0.5, c.hz, 0.1));

    for (const auto& hop : h.hopsFrom (settleSeconds))
    {
        ASSERT_EQ (hop.voiced, c.expectVoiced) << c.hz << " Hz at " << hop.time << " s, read "
                                               << hop.pitchHz << " Hz";
        if (c.expectVoiced)
        {
            EXPECT_NEAR (hop.pitchHz, c.hz, c.hz * 0.003);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Edges, PitchRange,
                          ::testing::Values (RangeCase { 89.0, true, false },   // below 93.75 Hz, the Snappy limit
                                             RangeCase { 90.0, true, false },
                                             RangeCase { 100.0, true, true },
                                             RangeCase { 89.0, false, true },   // Steady reaches down to 50 Hz
                                             RangeCase { 1400.0, false, true },
                                             RangeCase { 1800.0, false, false },
                                             RangeCase { 1800.0, true, false },
                                             RangeCase { 3000.0, false, false }));

class RichTone : public ::testing::TestWithParam<RangeCase> {};

// Harmonics put extra peaks into the difference function; the period must still
// be the fundamental's, not a harmonic's and not a multiple.
TEST_P (RichTone, aToneWithHarmonicsIsReadAtItsFundamental)
{
    const auto c = GetParam();
    VoiceHarness h (48000.0, c.snappy);
    h.feed (makeSignal (48000.0, 0.5, [f = c.hz] (double t)
    {
        double sum = 0.0;
        for (int k = 1; k <= 12 && k * f < 10000.0; ++k)
            sum += std::sin (2.0 * M_PI * k * f * t) / k;
        return 0.05 * sum;
    }));

    for (const auto& hop : h.hopsFrom (settleSeconds))
    {
        ASSERT_TRUE (hop.voiced) << c.hz << " Hz at " << hop.time << " s";
        EXPECT_NEAR (hop.pitchHz, c.hz, c.hz * 0.003);
    }
}

INSTANTIATE_TEST_SUITE_P (Voices, RichTone,
                          ::testing::Values (RangeCase { 60.0, false, true }, RangeCase { 110.0, true, true },
                                             RangeCase { 440.0, false, true }, RangeCase { 440.0, true, true },
                                             RangeCase { 1200.0, false, true }, RangeCase { 1450.0, true, true }));

TEST (PitchDetector, beatboxModeLeavesEveryHopUnvoiced)
{
    VoiceHarness h (48000.0, false, 1);
    h.feed (sine (48000.0, 0.3, 220.0, 0.1));
    for (const auto& hop : h.hops)
    {
        EXPECT_FALSE (hop.voiced);
        EXPECT_EQ (hop.clarity, 0.0f);
    }
}

TEST (PitchDetector, noiseIsUnvoicedWithClarityZero)
{
    VoiceHarness h (48000.0);
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> noise (-0.3, 0.3);
    h.feed (makeSignal (48000.0, 0.5, [&] (double) { return noise (rng); }));

    for (const auto& hop : h.hopsFrom (settleSeconds))
    {
        EXPECT_FALSE (hop.voiced);
        EXPECT_LT (hop.clarity, 0.8f);
    }
}

TEST (PitchDetector, unvoicedHopsKeepTheLastVoicedPitch)
{
    VoiceHarness h (48000.0);
    auto signal = sine (48000.0, 0.3, 220.0, 0.1);
    append (signal, silence (48000.0, 0.2));
    h.feed (signal);

    const auto& last = h.hops.back();
    EXPECT_FALSE (last.voiced);
    EXPECT_EQ (last.clarity, 0.0f);
    EXPECT_NEAR (last.pitchHz, 220.0, 0.5);
}

class OctaveCheck : public ::testing::TestWithParam<float> {};

// A tone whose period is two lags longer than half the previous period, so that
// the detector's first choice is the octave above the note just sung: the check
// must pull it back down at every tuning, the lowest included.
TEST_P (OctaveCheck, aJumpToTheOctaveAboveIsPulledBackDown)
{
    VoiceHarness h (48000.0);
    h.engine->a4 = GetParam();
    h.engine->unvoicedTime = 0.0; // a voice that was just heard

    const double low = 24000.0 / 200.0, high = 24000.0 / 101.0; // 120 Hz, 237.6 Hz
    auto signal = sine (48000.0, 0.3, low, 0.1);
    append (signal, makeSignal (48000.0, 0.3, [=] (double t) { return 0.1 * std::sin (2.0 * M_PI * high * (t + 0.3)); }));
    h.feed (signal);

    const auto hops = h.hopsFrom (0.45);
    ASSERT_FALSE (hops.empty());
    for (const auto& hop : hops)
    {
        ASSERT_TRUE (hop.voiced);
        EXPECT_NEAR (hop.pitchHz, high / 2.0, 0.5) << "a4 " << GetParam() << " at " << hop.time << " s";
    }
}

INSTANTIATE_TEST_SUITE_P (Tunings, OctaveCheck, ::testing::Values (415.0f, 432.0f, 466.0f));

} // namespace
