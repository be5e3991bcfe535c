/*
 * Checks how analyseSprinkle turns what was heard of a singer into voice settings and a line of
 * text. No audio is involved: the tests fill the histograms directly through a chained builder, so
 * each percentile, clamp and fall-back can be worked out by hand. The filled statistics go into
 * the analysis with a key result and a tuning offset in cents, and the returned setup is compared
 * with the expected numbers. One test also feeds the found gate and sensitivity to the engine's
 * velocity rule, so the two must stay in step.
 */
#include "processor/voice/SprinkleAnalysis.h"
#include "processor/voice/VelocityCurve.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace murmel;

namespace
{
// About 5.33 ms, or 187.5 hops a second, so the 938 voiced hops used below are just over five
// seconds.
constexpr double hop = 128.0 / 24000.0; // seconds per analysis hop at 48 kHz

/** Fills histogram bins: level bins by the dB value they cover, deviation bins by cents. */
struct Heard
{
    SprinkleStatistics stats;

    Heard() { stats.hopSeconds = hop; }

    // Level bins are 1 dB wide and start at -100 dB: -49.5 gives 50.5, cut to bin 50, whose middle
    // is -49.5 again. That is why the levels below mostly end in .5. A level under -100 would give
    // an invalid index.
    Heard& voiced (double db, int hops)
    {
        stats.voicedLevelHist[(size_t) (db + 100.0)] += hops;
        stats.voicedHops += hops;
        stats.allHops += hops;
        return *this;
    }
    // Noise counts towards all hops but not towards the voiced ones.
    Heard& noise (double db, int hops)
    {
        stats.noiseLevelHist[(size_t) (db + 100.0)] += hops;
        stats.allHops += hops;
        return *this;
    }
    // Deviation bins are 2 cents wide, and the analysis reads a bin by its middle: 20 cents falls
    // in bin 10, which counts as 21. No hops are added to the totals, so a case needs voiced() as
    // well.
    Heard& deviation (double cents, int hops)
    {
        stats.deviationHist[(size_t) (cents / 2.0)] += hops;
        return *this;
    }
    // Sets the count, where the other steps add to theirs.
    Heard& changes (int n)
    {
        stats.noteChanges = n;
        return *this;
    }
};

// One row of the table. An empty optional means that the row makes no claim about that value, so
// it is not compared.
struct Case
{
    const char* what;
    Heard heard;
    std::optional<double> gate, snap, stick, ghost;
};
} // namespace

TEST (SprinkleAnalysis, levelsSteadinessAndNoteChangesSetGateSnapStickinessAndGhost)
{
    const cadenzo::KeyResult key { 9, true, 0.5, 0.87 };
    // The gate is the quietest singing, the 5 % point, less 6 dB, or the room noise plus 6 dB if
    // that is higher, held between -72 and -24. So -49.5 gives -55.5, and -10.5 would give -16.5
    // but stops at -24. In the noisy room the singing gives -51.5 and the noise -34.5, so the
    // noise wins.
    const Case cases[] {
        { "quiet singer in a silent room: 6 dB under the quietest singing",
          Heard().voiced (-49.5, 200), -55.5, {}, {}, {} },
        { "loud singer: the gate stops at its upper clamp",
          Heard().voiced (-10.5, 200), -24.0, {}, {}, {} },
        { "noisy room: 6 dB above most of the room noise",
          Heard().voiced (-45.5, 200).noise (-40.5, 80).noise (-60.5, 20), -34.5, {}, {}, {} },
        { "very quiet singer: the gate stops at its lower clamp",
          Heard().voiced (-90.5, 200), -72.0, {}, {}, {} },
        // 5 of 100 hops at the quiet end reach exactly 5 %: p05 is that bin, not the next.
        { "the 5 % point is the first bin that reaches it",
          Heard().voiced (-43.5, 5).voiced (-30.5, 95), -49.5, {}, {}, {} },
        { "steady singer, every deviation under 4 cents: the lower clamps",
          Heard().voiced (-30.5, 400).deviation (1.0, 300).deviation (3.0, 100), {}, 15.0, 5.0, {} },
        { "a singer who wanders: snap from the 90 % point, stickiness from the 75 % point",
          Heard().voiced (-30.5, 400).deviation (20.0, 75).deviation (60.0, 15).deviation (118.0, 10),
          {}, 1.25 * 61.0, 0.6 * 21.0, {} },
        { "a singer who never settles: the upper clamps",
          Heard().voiced (-30.5, 400).deviation (118.0, 100), {}, 80.0, 40.0, {} },
        { "forty note changes in five voiced seconds: short notes",
          Heard().voiced (-30.5, 938).changes (40), {}, {}, {}, 25.0 },
        { "twenty note changes in five voiced seconds",
          Heard().voiced (-30.5, 938).changes (20), {}, {}, {}, 40.0 },
        { "one long note: no change after the first",
          Heard().voiced (-30.5, 938).changes (0), {}, {}, {}, 40.0 },
        { "nothing heard at all: the fall-backs",
          Heard(), -72.0, 15.0, 5.0, 40.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto setup = analyseSprinkle (c.heard.stats, key, 0.0);
        if (c.gate)
        {
            EXPECT_DOUBLE_EQ (setup.gate, *c.gate);
        }
        if (c.snap)
        {
            // Snap is 1.25 times the 90 % point, held between 15 and 80. For the wanderer, 75 and
            // 15 hops reach exactly 90 of 100 in the 60-cent bin, whose middle is 61, giving
            // 76.25.
            EXPECT_DOUBLE_EQ (setup.snap, *c.snap);
        }
        if (c.stick)
        {
            // Stickiness is 0.6 times the 75 % point, held between 5 and 40. The wanderer's first
            // 75 hops already reach it at 21 cents, giving 12.6.
            EXPECT_DOUBLE_EQ (setup.stick, *c.stick);
        }
        if (c.ghost)
        {
            // Forty changes in five seconds are eight a second and give 25. Twenty, four a second,
            // already give the same 40 as no changes at all.
            EXPECT_DOUBLE_EQ (setup.ghost, *c.ghost);
        }

        // Whatever was heard, every value is one its parameter can hold.
        EXPECT_TRUE (setup.gate >= -75.0 && setup.gate <= -20.0) << setup.gate;
        // These ranges are wider than the clamps in the table, so they also cover the values a row
        // leaves unchecked.
        EXPECT_TRUE (setup.sens >= 0.0 && setup.sens <= 100.0) << setup.sens;
        EXPECT_TRUE (setup.snap >= 5.0 && setup.snap <= 100.0) << setup.snap;
        EXPECT_TRUE (setup.stick >= 0.0 && setup.stick <= 50.0) << setup.stick;
        EXPECT_TRUE (setup.ghost >= 10.0 && setup.ghost <= 150.0) << setup.ghost;
        EXPECT_TRUE (std::isfinite (setup.sens));
    }
}

TEST (SprinkleAnalysis, theVelocitySensitivityPlaysTheLoudEndOfTheSingingNearTheTop)
{
    // The engine's own velocity rule, with the sensitivity found, gives 0.94 of the
    // range at the voiced 95 % level, wherever the singing sits above the gate.
    struct Spread { double quiet, loud; };
    for (auto s : { Spread { -43.5, -12.5 }, Spread { -50.5, -10.5 }, Spread { -30.5, -8.5 } })
    {
        SCOPED_TRACE (s.loud);
        // The counts add up to 100: five hops put the 5 % point in the quiet bin, and the first 94
        // fall short of 95, so the 95 % point lies in the loud one. auto takes a copy, which is
        // needed because the chain returns a reference to a temporary.
        const auto heard = Heard().voiced (s.quiet, 5).voiced ((s.quiet + s.loud) / 2.0, 89).voiced (s.loud, 6);
        const auto setup = analyseSprinkle (heard.stats, {}, 0.0);
        EXPECT_DOUBLE_EQ (setup.gate, s.quiet - 6.0);
        // 0.94 * 126 + 1 is 119.44, so velocity 119 in all three spreads. The sensitivity is a
        // percentage and the rule takes a fraction, hence the division.
        EXPECT_EQ (velocityFromLevel (s.loud, setup.gate, setup.sens / 100.0), (int) std::lround (0.94 * 126.0 + 1.0));
    }
}

TEST (SprinkleAnalysis, keyAndTuningComeFromTheKeyFinderAndTheTextSaysWhatWasSet)
{
    struct KeyCase
    {
        cadenzo::KeyResult key;
        double cents;
        int root, scale;
        double a4;
        const char* text;
    };
    // 24 cents falls in the bin with middle 25, and 1.25 * 25 is 31.25, the 31 cents in each text.
    const auto heard = Heard().voiced (-43.5, 5).voiced (-30.5, 89).voiced (-12.5, 6).deviation (24.0, 100);
    // The percentage is the last number of the key result, rounded: 0.416 reads 42 % and 0.995
    // reads 100 %. Scale is 1 for minor and 0 for major. An offset of -200 cents would put A4 near
    // 392 Hz, so it stops at 415, and 150 cents would give about 480, so it stops at 466.
    const KeyCase cases[] {
        { { 9, true, 0.6, 0.87 }, 5.1, 9, 1, 440.0 * std::pow (2.0, 5.1 / 1200.0),
          "Sprinkled: A minor (CADENZO 87%), A4 = 441.3 Hz, velocity -43 to -12 dB, snap 31 cents." },
        { { 3, false, 0.4, 0.416 }, -20.0, 3, 0, 440.0 * std::pow (2.0, -20.0 / 1200.0),
          "Sprinkled: Eb major (CADENZO 42%), A4 = 434.9 Hz, velocity -43 to -12 dB, snap 31 cents." },
        // Past the tuning range the value stops at the parameter's ends.
        { { 0, false, 0.1, 0.05 }, -200.0, 0, 0, 415.0,
          "Sprinkled: C major (CADENZO 5%), A4 = 415.0 Hz, velocity -43 to -12 dB, snap 31 cents." },
        { { 11, true, 0.1, 0.995 }, 150.0, 11, 1, 466.0,
          "Sprinkled: B minor (CADENZO 100%), A4 = 466.0 Hz, velocity -43 to -12 dB, snap 31 cents." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto setup = analyseSprinkle (heard.stats, c.key, c.cents);
        EXPECT_EQ (setup.root, c.root);
        EXPECT_EQ (setup.scale, c.scale);
        EXPECT_DOUBLE_EQ (setup.a4, c.a4);
        EXPECT_EQ (setup.text, c.text);
    }

    // Empty histograms report their fall-back levels.
    EXPECT_EQ (analyseSprinkle ({}, {}, 0.0).text,
               "Sprinkled: C major (CADENZO 0%), A4 = 440.0 Hz, velocity -100 to -100 dB, snap 15 cents.");
}
