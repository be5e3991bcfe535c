#include "VoiceHarness.h"

#include "common/TestVoice.h"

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

std::vector<int> noteOns (const VoiceHarness& h)
{
    std::vector<int> notes;
    for (const auto& e : h.events)
        if ((e.status & 0xf0) == 0x90 && e.data2 > 0)
            notes.push_back (e.data1);
    return notes;
}

struct LeapCase
{
    int from; // MIDI note at the processor's 432 Hz tuning
    bool legato;
    double sampleRate;
    bool snappy;
};

std::ostream& operator<< (std::ostream& os, const LeapCase& c)
{
    return os << "from " << c.from << (c.legato ? " legato " : " after a breath ") << c.sampleRate << " Hz "
              << (c.snappy ? "Snappy" : "Steady");
}

class OctaveLeap : public ::testing::TestWithParam<LeapCase> {};

// A sung leap of an octave up must sound as the upper note, not as the note before
// it. Legato, the upper note is read once the 30 ms glide is over and the window
// holds mostly the new note: within 12 hops with the Steady window of 8 hops,
// within 9 with the Snappy window of 4. After a breath the window starts empty and
// the upper note is read within 4 hops.
TEST_P (OctaveLeap, theUpperNoteSoundsWithinAFewHops)
{
    const auto c = GetParam();
    TestVoiceStyle style;
    style.sampleRate = c.sampleRate;
    const auto take = renderTestVoice ({ { hzOfNote (c.from, 432.0), 0.6, c.legato ? 0.0 : 0.1 },
                                         { hzOfNote (c.from + 12, 432.0), 1.2, 0.2 } },
                                       style);
    VoiceHarness h (c.sampleRate, c.snappy);
    h.feed (take.samples);

    EXPECT_EQ (noteOns (h), (std::vector<int> { c.from, c.from + 12 }));

    const double upperStart = (double) take.noteStarts[1] / c.sampleRate;
    const auto hops = h.hopsFrom (upperStart);
    size_t hopsToUpper = 0;
    while (hopsToUpper < hops.size()
           && ! (hops[hopsToUpper].voiced && std::abs (hops[hopsToUpper].pitchNote - (c.from + 12)) < 0.5))
        ++hopsToUpper;
    EXPECT_LE (hopsToUpper, c.legato ? (c.snappy ? 9u : 12u) : 4u);

    // Once read, the upper note stays while it is held.
    for (const auto& hop : h.hopsFrom (upperStart + 0.15))
    {
        if (hop.time < upperStart + 1.2 && hop.voiced)
        {
            ASSERT_NEAR (hop.pitchNote, c.from + 12, 0.5) << "at " << hop.time << " s";
        }
    }
}

std::vector<LeapCase> leapCases()
{
    std::vector<LeapCase> cases;
    for (int from : { 43, 48, 57, 64 }) // G2, C3, A3, E4
        for (bool legato : { true, false })
            for (double rate : { 44100.0, 48000.0 })
                for (bool snappy : { false, true })
                    cases.push_back ({ from, legato, rate, snappy });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (SungVoice, OctaveLeap, ::testing::ValuesIn (leapCases()));

struct PureLeapCase
{
    double lowHz;
    float a4;
};

std::ostream& operator<< (std::ostream& os, const PureLeapCase& c) { return os << c.lowHz << " Hz at a4 " << c.a4; }

class PureOctaveLeap : public ::testing::TestWithParam<PureLeapCase> {};

// A pure tone matches itself one and two periods on equally well; the leap must
// still be read as the upper tone at every tuning.
TEST_P (PureOctaveLeap, aToneAnOctaveAboveIsReadAsItself)
{
    const auto c = GetParam();
    VoiceHarness h (48000.0);
    h.engine->a4 = c.a4;

    const double high = 2.0 * c.lowHz;
    auto signal = sine (48000.0, 0.3, c.lowHz, 0.1);
    append (signal, makeSignal (48000.0, 0.3, [=] (double t) { return 0.1 * std::sin (2.0 * M_PI * high * (t + 0.3)); }));
    h.feed (signal);

    const auto hops = h.hopsFrom (0.45);
    ASSERT_FALSE (hops.empty());
    for (const auto& hop : hops)
    {
        ASSERT_TRUE (hop.voiced);
        EXPECT_NEAR (hop.pitchHz, high, 0.5) << "at " << hop.time << " s";
    }
}

INSTANTIATE_TEST_SUITE_P (Tunings, PureOctaveLeap,
                          ::testing::Values (PureLeapCase { 120.0, 415.0f }, PureLeapCase { 120.0, 432.0f },
                                             PureLeapCase { 120.0, 466.0f }, PureLeapCase { 311.0, 432.0f }));

/** A vowel whose first formant sits on the second harmonic: the fundamental is
    clear at the attack, then falls to weakDb below the second harmonic, with the
    odd harmonics weak too, so that the voice nearly repeats every half period. */
std::vector<float> secondHarmonicVoice (double rate, double hz, double weakDb, double vibratoCents, double seconds)
{
    const double upperHarmonics[] { 1.0, 0.12, 0.3, 0.06, 0.12, 0.04, 0.06 }; // 2nd to 8th
    const double clear = std::pow (10.0, -3.0 / 20.0), weak = std::pow (10.0, weakDb / 20.0);
    double phase = 0.0;

    auto voice = makeSignal (rate, seconds, [&] (double t)
    {
        phase += hz * std::pow (2.0, vibratoCents / 1200.0 * std::sin (2.0 * M_PI * 5.5 * t)) / rate;
        phase -= std::floor (phase);
        const double fall = std::clamp ((t - 0.25) / 0.1, 0.0, 1.0);
        double v = clear * std::pow (weak / clear, fall) * std::sin (2.0 * M_PI * phase);
        for (int k = 0; k < 7; ++k)
            v += upperHarmonics[k] * std::sin (2.0 * M_PI * (k + 2) * phase);
        return 0.1 * v * std::min (1.0, t / 0.025) * std::min (1.0, (seconds - t) / 0.03);
    });

    auto signal = silence (rate, 0.2);
    append (signal, voice);
    append (signal, silence (rate, 0.2));
    return signal;
}

struct WeakFundamentalCase
{
    int note;
    double weakDb;
    double vibratoCents;
    float a4;
    double sampleRate;
    bool snappy;
};

std::ostream& operator<< (std::ostream& os, const WeakFundamentalCase& c)
{
    return os << "note " << c.note << " fundamental " << c.weakDb << " dB vibrato " << c.vibratoCents << " a4 "
              << c.a4 << " " << c.sampleRate << " Hz " << (c.snappy ? "Snappy" : "Steady");
}

class WeakFundamental : public ::testing::TestWithParam<WeakFundamentalCase> {};

// The pick lands on half the period for most of the note; the note must stay
// where it was from the attack to the fade-out, and no octave note may start.
TEST_P (WeakFundamental, aHeldNoteNeverFlipsUpAnOctave)
{
    const auto c = GetParam();
    VoiceHarness h (c.sampleRate, c.snappy);
    h.engine->a4 = c.a4;
    const double seconds = 2.0;
    h.feed (secondHarmonicVoice (c.sampleRate, hzOfNote (c.note, c.a4), c.weakDb, c.vibratoCents, seconds));

    EXPECT_EQ (noteOns (h), std::vector<int> { c.note });
    int voicedHops = 0;
    // Hops after the voice has stopped see only its last periods and silence.
    for (const auto& hop : h.hops)
    {
        if (hop.voiced && hop.time <= 0.2 + seconds)
        {
            ++voicedHops;
            ASSERT_NEAR (hop.pitchNote, c.note, 0.5) << "at " << hop.time << " s";
        }
    }
    EXPECT_GT (voicedHops, 300);
}

INSTANTIATE_TEST_SUITE_P (Voices, WeakFundamental,
                          ::testing::Values (WeakFundamentalCase { 45, -16.0, 0.0, 432.0f, 48000.0, false },
                                             WeakFundamentalCase { 45, -26.0, 30.0, 432.0f, 48000.0, false },
                                             WeakFundamentalCase { 57, -20.0, 30.0, 415.0f, 48000.0, false },
                                             WeakFundamentalCase { 57, -20.0, 30.0, 466.0f, 44100.0, false },
                                             WeakFundamentalCase { 64, -26.0, 0.0, 432.0f, 44100.0, true },
                                             WeakFundamentalCase { 57, -16.0, 30.0, 432.0f, 48000.0, true },
                                             WeakFundamentalCase { 45, -20.0, 30.0, 432.0f, 44100.0, true }));

} // namespace
