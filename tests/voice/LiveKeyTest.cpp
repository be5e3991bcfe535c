/*
 * Checks how the engine's live key listening turns singing into a heard key. Some tests feed whole
 * signals through VoiceHarness; others write liveChroma and hopCount straight into an Engine and
 * call liveKeyHop, so that the estimate and the fade can be tested without audio. Results are read
 * from heardKey, heardMinor and heardConfidence, where a key of -1 means none.
 */
#include "VoiceHarness.h"

#include <gtest/gtest.h>

namespace
{
using namespace murmel;
using namespace murmel::test;

constexpr double rate = 48000.0;

/** Sung notes, each half a second, as harmonic tones tuned to the engine's a4. */
std::vector<float> sing (float a4, std::initializer_list<int> notes, int rounds = 3)
{
    std::vector<float> signal;
    for (int r = 0; r < rounds; ++r)
        for (int note : notes)
        {
            // Note 69 is a4 itself, so note 60 at 432 Hz tuning is 432 * 2^(-9/12) = 256.87 Hz.
            const double hz = a4 * std::pow (2.0, (note - 69) / 12.0);
            append (signal, makeSignal (rate, 0.5, [hz] (double t)
            {
                return 0.2 * std::sin (2.0 * M_PI * hz * t) + 0.1 * std::sin (4.0 * M_PI * hz * t);
            }));
        }
    return signal;
}

// Puts the engine on a hop that estimates, 64 being a multiple of 32, with no voice to add to the
// chroma given.
Engine& atEstimateHop (Engine& e, std::array<double, 12> chroma)
{
    e.liveChroma = chroma;
    e.voiced = false;
    e.hopCount = 64;
    e.liveKeyHop();
    return e;
}
} // namespace

TEST (LiveKey, hearsTheKeyOfASungPhrase)
{
    struct Case { float a4; std::initializer_list<int> notes; int key; bool minor; };
    // The 415 Hz case proves that a4 is used: it lies about 101 cents below 440, so a reading
    // fixed at 440 would hear C# instead of D.
    for (const auto& c : { Case { 432.0f, { 60, 64, 67 }, 0, false }, Case { 440.0f, { 60, 64, 67 }, 0, false },
                           Case { 432.0f, { 57, 60, 64 }, 9, true }, Case { 415.0f, { 62, 66, 69 }, 2, false } })
    {
        VoiceHarness h (rate);
        h.engine->a4 = c.a4;
        h.feed (sing (c.a4, c.notes));
        SCOPED_TRACE (testing::Message() << "root " << c.key << " at a4 " << c.a4);
        EXPECT_EQ (h.engine->heardKey.load(), c.key);
        EXPECT_EQ (h.engine->heardMinor.load(), c.minor);
        EXPECT_GT (h.engine->heardConfidence.load(), 0.0f);
    }
}

TEST (LiveKey, silenceAndAVoiceAtTheGateHearNoKey)
{
    VoiceHarness h (rate);
    h.feed (silence (rate, 1.0));
    EXPECT_EQ (h.engine->heardKey.load(), -1);

    // A voice exactly at the gate is voiced only when above it, and adds nothing then.
    VoiceHarness quiet (rate);
    quiet.engine->gate = -20.0f;
    quiet.feed (makeSignal (rate, 1.0, [] (double t) { return 0.1 * std::sin (2.0 * M_PI * 261.63 * t); }));
    for (auto bin : quiet.engine->liveChroma)
        EXPECT_LT (bin, 0.5);
    EXPECT_EQ (quiet.engine->heardKey.load(), -1);
}

TEST (LiveKey, estimatesFromTheChromaEveryThirtySecondHop)
{
    // Bin 0 is C and bin 9 is A. A flat chroma favours no root, so it must give confidence zero
    // even though a key is still published.
    struct Case { const char* what; std::array<double, 12> chroma; int key; bool minor; bool confident; };
    const Case cases[] {
        { "C E G", { 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0 }, 0, false, true },
        { "A C E", { 1, 0, 0, 0, 1, 0, 0, 0, 0, 1.2, 0, 0 }, 9, true, true },
        { "flat", { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, 0, false, false },
    };
    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (rate);
        atEstimateHop (e, c.chroma);
        EXPECT_EQ (e.heardKey.load(), c.key) << c.what;
        EXPECT_EQ (e.heardMinor.load(), c.minor) << c.what;
        EXPECT_EQ (e.heardConfidence.load() > 0.0f, c.confident) << c.what;
    }

    // Below a total of 0.5 the key is forgotten but the rest keeps its last values.
    Engine e;
    e.prepare (rate);
    // The minor case is used because its mode and confidence both differ from zero, so a reset
    // would show.
    atEstimateHop (e, cases[1].chroma);
    const float confidence = e.heardConfidence.load();
    atEstimateHop (e, { 0.1, 0, 0, 0, 0.1, 0, 0, 0.1, 0, 0, 0, 0 });
    EXPECT_EQ (e.heardKey.load(), -1);
    EXPECT_TRUE (e.heardMinor.load());
    EXPECT_EQ (e.heardConfidence.load(), confidence);

    // Between estimates nothing is published.
    Engine between;
    between.prepare (rate);
    between.liveChroma = cases[0].chroma;
    // 33 is not a multiple of 32, so even a clear C E G must leave the key at -1.
    between.hopCount = 33;
    between.liveKeyHop();
    EXPECT_EQ (between.heardKey.load(), -1);
}

TEST (LiveKey, theChromaFadesToHalfInAboutTwentyThreeHundredHops)
{
    Engine e;
    e.prepare (rate);
    e.liveChroma[4] = 1.0;
    e.voiced = false;
    for (int hop = 1; hop <= 2310; ++hop)
    {
        e.hopCount = hop;
        e.liveKeyHop();
    }
    // The tolerance accepts a half-life of roughly 2245 to 2378 hops, a factor of about 0.9997 per
    // hop.
    EXPECT_NEAR (e.liveChroma[4], 0.5, 0.01);
}
