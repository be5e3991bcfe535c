// The sound maker's synthesis as a plain function of recipe and rate.
#include "sound/station/SoundMaker.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace murmel;

namespace
{
// Recipes are rendered directly, with no processor or audio thread, and the samples are checked
// against a second render, a formula or a table of expected values. Most tests start from recipe()
// and change only the fields under test, so a difference between two renders comes from those
// fields. Nearly all renders use this rate, which fixes the sample counts written in the tests.
constexpr double rate = 48000.0;

SoundSpec recipe (SoundKind kind, double seconds = 0.5)
{
    SoundSpec s;
    s.kind = (int32_t) kind;
    s.seconds = seconds;
    return s;
}

// Compares bit patterns rather than values, so even 0.0 against -0.0 counts as a difference. The
// shapes are compared first because memcmp reads a's sample count from both buffers.
bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

// The largest absolute value of channels 0 and 1, so the buffer needs at least two channels.
float peakOf (const juce::AudioBuffer<float>& b)
{
    return std::max (b.getMagnitude (0, 0, b.getNumSamples()), b.getMagnitude (1, 0, b.getNumSamples()));
}

const SoundKind allKinds[] { SoundKind::tone, SoundKind::kick, SoundKind::snare, SoundKind::hat,
                             SoundKind::pluck, SoundKind::bell, SoundKind::pad, SoundKind::tapeHiss };

// Indexes the name table without a check, so it takes only kinds inside the table.
const char* nameOf (SoundKind k) { return soundKindNames()[(size_t) k]; }
} // namespace

TEST (SoundMaker, fileNameNamesTheKindAndThePitchOfTonalKinds)
{
    // The kind is a plain integer here so that values outside the enum, such as 12 and -3, can be
    // tried. -3 ends at kind 0, a tonal one, and so its name carries the pitch.
    struct Case { int32_t kind; double freq; const char* expected; };
    const Case cases[] {
        { 0, 369.0, "Tone 369Hz" },
        { 0, 261.6256, "Tone 261.626Hz" },
        { 5, 963.0, "Bell 963Hz" },
        { 4, 20.0, "Pluck 20Hz" },
        { 6, 440.5, "Pad 440.5Hz" },
        { 1, 369.0, "Kick" },
        { 3, 369.0, "Hat" },
        { 7, 369.0, "Tape Hiss" },
        { 12, 369.0, "Tape Hiss" }, // out of range: clamped into the table
        { -3, 100.0, "Tone 100Hz" },
    };
    for (const auto& c : cases)
    {
        SoundSpec s;
        s.kind = c.kind;
        s.freq = c.freq;
        EXPECT_EQ (SoundMaker::fileName (s), juce::String (c.expected)) << "kind " << c.kind;
    }
}

TEST (SoundMaker, theSameSeedGivesTheSameSamplesAndANewSeedNewNoise)
{
    for (auto kind : allKinds)
    {
        auto s = recipe (kind);
        s.seed = 370;
        const auto first = SoundMaker::make (s, rate);
        EXPECT_TRUE (sameSamples (first, SoundMaker::make (s, rate))) << nameOf (kind);

        // Bell, Pad and the hiss (whose noise is the tape's own) draw no recipe noise.
        const bool noisy = kind != SoundKind::bell && kind != SoundKind::pad && kind != SoundKind::tapeHiss;
        s.seed = 371;
        // Checks both directions: noisy kinds must change with the seed, and the others must stay
        // identical to the last bit.
        EXPECT_EQ (sameSamples (first, SoundMaker::make (s, rate)), ! noisy) << nameOf (kind);
    }
}

TEST (SoundMaker, everyKindIsNormalisedToMinusOneDecibelAndStartsFromSilence)
{
    for (auto kind : allKinds)
    {
        const auto sound = SoundMaker::make (recipe (kind), rate);
        EXPECT_EQ (sound.getNumChannels(), 2);
        // One decibel below full scale is 10^(-1/20), about 0.891.
        EXPECT_NEAR (peakOf (sound), 0.891f, 1e-6f) << nameOf (kind);
        EXPECT_EQ (sound.getSample (0, 0), 0.0f) << nameOf (kind);
        EXPECT_EQ (sound.getSample (1, 0), 0.0f) << nameOf (kind);
    }

    auto unknown = recipe (SoundKind::tone);
    // One past tapeHiss, the last kind. fileName clamps such a number into the table, but make
    // renders silence, which normalising must leave at zero.
    unknown.kind = 8;
    EXPECT_EQ (peakOf (SoundMaker::make (unknown, rate)), 0.0f) << "a kind outside the table stays silent";
}

TEST (SoundMaker, lengthIsClampedToFiftyMillisecondsAndEightSeconds)
{
    // The frame count is the clamped length times the rate: 0.01 s becomes 0.05 s, giving 2400
    // frames at 48 kHz, and -1 s at 100 Hz gives 5. At 10 Hz the shortest length is half a sample,
    // yet one frame is still made.
    struct Case { double seconds, rate; int frames; };
    const Case cases[] {
        { 0.1, 48000.0, 4800 }, { 2.0, 48000.0, 96000 }, { 0.01, 48000.0, 2400 },
        { 30.0, 48000.0, 384000 }, { 1.0, 44100.0, 44100 }, { -1.0, 100.0, 5 }, { 0.05, 10.0, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SoundMaker::make (recipe (SoundKind::kick, c.seconds), c.rate).getNumSamples(), c.frames)
            << c.seconds << " s at " << c.rate;
}

TEST (SoundMaker, aDarkUndrivenToneIsAPureSineAtItsPitch)
{
    auto s = recipe (SoundKind::tone, 1.0);
    s.freq = 500.0;
    s.bright = 0.0f;
    s.drive = 0.0f;
    // The fades take 960 and 3840 samples, so the checked range from 2000 to 40000 lies between
    // them. A period is 96 samples, and the step of 97 therefore moves one sample further through
    // the wave at each check, covering every phase.
    const auto sound = SoundMaker::make (s, rate);
    // Past the 20 ms fade-in and before the 80 ms fade-out, normalising makes it 0.891 sin.
    for (int i = 2000; i < 40000; i += 97)
        ASSERT_NEAR (sound.getSample (0, i), 0.891 * std::sin (2.0 * M_PI * 500.0 * i / rate), 1e-5) << i;
}

TEST (SoundMaker, pluckedStringRepeatsAfterItsDelayLine)
{
    // The length is the rate divided by the pitch: 48000 / 8000 = 6 and 48000 / 20 = 2400. At a
    // rate of 10000 the same division gives 1.25, which the minimum raises to 2.
    EXPECT_EQ (SoundMaker::pluckLength (8000.0, rate), 6);
    EXPECT_EQ (SoundMaker::pluckLength (20.0, rate), 2400);
    EXPECT_EQ (SoundMaker::pluckLength (30000.0, rate), 6) << "pitches are clamped to 8 kHz";
    EXPECT_EQ (SoundMaker::pluckLength (8000.0, 10000.0), 2) << "a line holds at least two samples";

    // Each sample after the first lap is the filtered pair one line length earlier.
    for (double freq : { 8000.0, 440.0, 20.0 })
    {
        auto s = recipe (SoundKind::pluck, 1.0);
        s.freq = freq;
        s.drive = 0.0f;
        s.bright = 0.3f;
        const auto sound = SoundMaker::make (s, rate);
        const int n = SoundMaker::pluckLength (freq, rate);
        // With bright at 0.3, k is 0.647, so each new sample is 0.647 of the older one plus 0.353
        // of its successor, times 0.996. Normalising scales both sides alike, so the relation also
        // holds in the finished sound.
        const float k = 0.5f + 0.49f * s.bright;
        const auto* x = sound.getReadPointer (0);
        for (int i = 100; i + n + 1 < 40000; i += 7)
            ASSERT_NEAR (x[i + n], (x[i] * k + x[i + 1] * (1.0f - k)) * 0.996f, 2e-6f) << freq << " Hz at " << i;
    }
}

TEST (SoundMaker, aShortPadFadesInOverAQuarterOfItsLength)
{
    // A pad has no noise, so a short and a long one share their raw samples: their
    // ratio shows the short one's fade-in, capped at 1200 of its 4800 samples.
    auto s = recipe (SoundKind::pad, 0.1);
    s.drive = 0.0f;
    const auto shortPad = SoundMaker::make (s, rate);
    s.seconds = 8.0;
    const auto longPad = SoundMaker::make (s, rate); // fades in over 0.4 s = 19200 samples
    ASSERT_EQ (shortPad.getNumSamples(), 4800);

    // Below 1200 both sounds are fading in linearly, so the position cancels and the ratio is
    // constant. After that only the long one still climbs, so the ratio falls as 1 / i and ratio
    // times i is constant instead. A fade of any other length would bend one of the two loops.
    const auto ratio = [&] (int i) { return (double) shortPad.getSample (0, i) / (double) longPad.getSample (0, i); };
    const double inside = ratio (600);
    // Starts past sample 0, where both sounds are zero and the ratio would be 0 / 0.
    for (int i = 10; i < 1200; i += 13)
        ASSERT_NEAR (ratio (i), inside, 1e-3 * inside) << i;
    const double after = ratio (2400) * 2400.0;
    for (int i = 1200; i < 3600; i += 13)
        ASSERT_NEAR (ratio (i) * i, after, 1e-3 * after) << i;
}

TEST (SoundMaker, theTapeStageRunsOnlyAboveAThousandthAndNeverOnTheHiss)
{
    for (auto kind : allKinds)
    {
        auto s = recipe (kind);
        s.tape = 0.0f;
        const auto dry = SoundMaker::make (s, rate);
        // Just under the threshold of 0.001, the result must equal the untaped render bit for bit,
        // not merely come close.
        s.tape = 0.0009f;
        EXPECT_TRUE (sameSamples (dry, SoundMaker::make (s, rate))) << nameOf (kind);
        s.tape = 0.5f;
        EXPECT_EQ (sameSamples (dry, SoundMaker::make (s, rate)), kind == SoundKind::tapeHiss) << nameOf (kind);
    }
}

TEST (SoundMaker, overviewHoldsTheChannelZeroPeakOfEachOfOneHundredTwentySteps)
{
    // 1200 samples make ten per bar, each with a single negative spike at its fourth sample. Bar
    // 57 covers 570 to 579 and finds -0.285 at 573, so it must show 0.285: the peak is taken
    // without its sign.
    juce::AudioBuffer<float> sound (2, 1200);
    sound.clear();
    for (int i = 0; i < 1200; ++i)
    {
        sound.setSample (0, i, (i % 10 == 3) ? -(float) (i / 10) / 200.0f : 0.0f);
        sound.setSample (1, i, 0.99f); // channel 1 is not drawn
    }
    const auto bars = SoundMaker::overview (sound);
    ASSERT_EQ (bars.size(), 120u);
    for (int b = 0; b < 120; ++b)
        EXPECT_FLOAT_EQ (bars[(size_t) b], (float) b / 200.0f) << b;

    // Fewer samples than bars: one sample a bar, the last repeated.
    juce::AudioBuffer<float> tiny (2, 50);
    for (int i = 0; i < 50; ++i)
        tiny.setSample (0, i, (float) i / 100.0f);
    const auto few = SoundMaker::overview (tiny);
    // Bar 10 reads sample 10, and bar 119 would lie past the end, so it holds sample 49, which is
    // 0.49.
    EXPECT_FLOAT_EQ (few[10], 0.1f);
    EXPECT_FLOAT_EQ (few[119], 0.49f);

    juce::AudioBuffer<float> silent (2, 4800);
    silent.clear();
    // Silence still gives all 120 bars, not an empty list.
    EXPECT_EQ (SoundMaker::overview (silent), std::vector<float> (120, 0.0f));
}

TEST (SoundMaker, rootNoteIsFixedForDrumsAndNearestToThePitchOtherwise)
{
    // Tonal kinds take the nearest whole note to 69 + 12 log2(freq / a4), held within 0 to 127.
    // 369 Hz at a4 = 440 gives 65.95, so 66, and 20 Hz gives 15.49, so 15. With a4 at 432, 440 Hz
    // is 69.3 and stays 69. The drums and the hiss ignore the pitch.
    struct Case { SoundKind kind; double freq, a4; int note; };
    const Case cases[] {
        { SoundKind::kick, 369.0, 440.0, 36 },     { SoundKind::snare, 369.0, 440.0, 38 },
        { SoundKind::hat, 369.0, 440.0, 42 },      { SoundKind::tapeHiss, 369.0, 440.0, 60 },
        { SoundKind::tone, 261.6256, 440.0, 60 },  { SoundKind::tone, 440.0, 440.0, 69 },
        { SoundKind::bell, 369.0, 440.0, 66 },     { SoundKind::pad, 440.0, 432.0, 69 },
        { SoundKind::pluck, 20.0, 440.0, 15 },     { SoundKind::tone, 100000.0, 440.0, 127 },
        { SoundKind::tone, 0.001, 440.0, 0 },
    };
    for (const auto& c : cases)
    {
        SoundSpec s;
        s.kind = (int32_t) c.kind;
        s.freq = c.freq;
        EXPECT_EQ (SoundMaker::rootNote (s, c.a4), c.note) << nameOf (c.kind) << " " << c.freq;
    }
}
