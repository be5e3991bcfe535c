// What the bank sounds like: every preset plays, no two sound alike, each
// category has its character, and the tuning is right.

#include "SoundAnalysis.h"
#include "SynthTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace murmel::test
{
namespace
{
constexpr double sr = 48000.0;

// Converts seconds to a sample count at 48 kHz, dropping any fraction: 0.02 s is 960 samples.
int64_t samples (double seconds) { return (int64_t) (seconds * sr); }

/** What one preset's held note looks like: loudness over time and brightness. */
struct Fingerprint
{
    std::vector<double> envelopeDb; // 20 ms windows at fixed times, relative to nothing
    double centroidEarly = 0.0, centroidLate = 0.0;
    double peakDb = -200.0, peakTime = 0.0, heldRmsDb = -200.0;
    float maxAbs = 0.0f;
    bool finite = true;
};

// In seconds: the key is held for 1.5 and one more second records the release.
constexpr double hold = 1.5, total = 2.5;
// The category test reads these by position: index 4 is 0.3 s, 7 is 1.4 s just before the
// note-off, and 10 is 2.0 s, half a second after it. Inserting or moving a time shifts those
// meanings.
const double envelopeTimes[] = { 0.005, 0.03, 0.08, 0.15, 0.3, 0.6, 1.0, 1.4, 1.55, 1.7, 2.0, 2.4 };

// Renders one note at velocity 100 on its own synth and boils it down to the numbers that the
// tests compare. Level and spectrum are both taken from the same samples.
Fingerprint fingerprint (int preset, int note)
{
    const auto x = heldNote (preset, note, 100, samples (hold), samples (total));
    Fingerprint f;
    for (float s : x)
    {
        f.finite = f.finite && std::isfinite (s);
        f.maxAbs = std::max (f.maxAbs, std::abs (s));
    }
    const auto window = (size_t) samples (0.02);
    // Levels stop at -100 dB, so two presets that have both faded to nothing do not count as
    // different because of tiny or infinite values.
    for (double t : envelopeTimes)
        f.envelopeDb.push_back (std::max (toDb (rms (x, (size_t) samples (t), window)), -100.0));
    // Windows of 960 samples overlap by half and stay within the held part. The strict comparison
    // below keeps the earliest of equally loud windows, which makes peakTime the first moment of
    // the peak.
    for (size_t s = 0; s + window < (size_t) samples (hold); s += window / 2)
    {
        const double db = toDb (rms (x, s, window));
        if (db > f.peakDb)
        {
            f.peakDb = db;
            f.peakTime = (double) s / sr;
        }
    }
    f.heldRmsDb = toDb (rms (x, 0, (size_t) samples (hold)));
    f.centroidEarly = spectralCentroid (x, (size_t) samples (0.02), sr);
    f.centroidLate = spectralCentroid (x, (size_t) samples (0.6), sr);
    return f;
}

// Fingerprints the whole bank at middle C on the first call and keeps the result, so later tests
// in the same run do not render it again. The position in the vector is the preset index, with Off
// at 0.
const std::vector<Fingerprint>& bankFingerprints()
{
    static const std::vector<Fingerprint> prints = []
    {
        std::vector<Fingerprint> all;
        for (int p = 0; p < numPatches; ++p)
            all.push_back (fingerprint (p, 60));
        return all;
    }();
    return prints;
}

/** The largest difference between two fingerprints, in dB or (for the
    centroids) semitones, so both read on a perceptual scale. */
double distance (const Fingerprint& a, const Fingerprint& b)
{
    // Takes the largest single difference and not a sum, so one clearly different trait is enough
    // to tell two presets apart, and many tiny ones do not add up.
    double d = 0.0;
    for (size_t i = 0; i < a.envelopeDb.size(); ++i)
        d = std::max (d, std::abs (a.envelopeDb[i] - b.envelopeDb[i]));
    // Centroids below 1 Hz are raised to 1, which keeps the logarithm finite for silence. 1000 Hz
    // against 500 Hz gives 12 semitones.
    const auto semitones = [] (double x, double y) { return 12.0 * std::abs (std::log2 (std::max (x, 1.0) / std::max (y, 1.0))); };
    d = std::max (d, semitones (a.centroidEarly, b.centroidEarly));
    d = std::max (d, semitones (a.centroidLate, b.centroidLate));
    return d;
}
} // namespace

TEST (SynthSound, EveryPresetButOffSoundsFiniteAndBounded)
{
    const auto& prints = bankFingerprints();
    EXPECT_EQ (prints[0].maxAbs, 0.0f) << "Off";
    // Starts at 1 because Off has to be silent and would fail the loudness check. The peak limit
    // of 1.0 is for a single note at velocity 100.
    for (int p = 1; p < numPatches; ++p)
    {
        SCOPED_TRACE (presets()[(size_t) p].name);
        EXPECT_TRUE (prints[(size_t) p].finite);
        EXPECT_GT (prints[(size_t) p].heldRmsDb, -40.0);
        EXPECT_LT (prints[(size_t) p].maxAbs, 1.0f);
    }
}

TEST (SynthSound, NoTwoPresetsSoundAlike)
{
    const auto& prints = bankFingerprints();
    for (int a = 1; a < numPatches; ++a)
        for (int b = a + 1; b < numPatches; ++b)
            EXPECT_GT (distance (prints[(size_t) a], prints[(size_t) b]), 1.0)
                << presets()[(size_t) a].name << " vs " << presets()[(size_t) b].name;
}

TEST (SynthSound, PresetLevelsAreBalanced)
{
    // Switching presets should not jump by more than a few dB in peak loudness.
    const auto& prints = bankFingerprints();
    for (int p = 1; p < numPatches; ++p)
    {
        SCOPED_TRACE (presets()[(size_t) p].name);
        // Together the two bounds put the loudest 20 ms window of each preset within an 11 dB
        // span.
        EXPECT_GT (prints[(size_t) p].peakDb, -21.0);
        EXPECT_LT (prints[(size_t) p].peakDb, -10.0);
    }
}

// Each category's defining trait, measured on a held middle C (basses on C2).
TEST (SynthSound, CategoriesHaveTheirCharacter)
{
    // A category without a branch below is passed over with no check, so a new category needs its
    // own branch to be covered.
    for (int p = 1; p < numPatches; ++p)
    {
        const auto& preset = presets()[(size_t) p];
        const std::string category = preset.category;
        SCOPED_TRACE (preset.name);
        if (category == "Pads")
        {
            const auto& f = bankFingerprints()[(size_t) p];
            EXPECT_GE (f.peakTime, 0.15) << "pads swell in";
            // Index 10 is 2.0 s, half a second after the key went up; by then a pad may have
            // dropped by less than 30 dB.
            EXPECT_GT (f.envelopeDb[10], f.peakDb - 30.0) << "pads ring on after release";
        }
        else if (category == "Plucks" || category == "Bells & Mallets" || category == "Pianos")
        {
            const auto& f = bankFingerprints()[(size_t) p];
            EXPECT_LT (f.peakTime, 0.05) << "struck sounds peak at once";
            // Index 7 is 1.4 s, with the key still down, so this measures the sound's own decay
            // and not its release.
            EXPECT_LT (f.envelopeDb[7], f.peakDb - 6.0) << "struck sounds die away while held";
        }
        else if (category == "Organs")
        {
            const auto& f = bankFingerprints()[(size_t) p];
            // Compares 1.4 s with 0.3 s, both inside the held part and past the attack.
            EXPECT_NEAR (f.envelopeDb[7], f.envelopeDb[4], 3.0) << "organs hold their level";
        }
        else if (category == "Bass" || category == "808s")
        {
            // Rendered anew because the shared fingerprints are at note 60. Note 36 is about 64 Hz
            // at the default tuning, and the late centroid, from 0.6 s on, leaves out the attack's
            // brightness.
            const auto f = fingerprint (p, 36);
            EXPECT_LT (f.centroidLate, category == "808s" ? 300.0 : 500.0) << "basses stay low";
        }
    }
}

TEST (SynthSound, HeldPadsShimmerWithoutFadingAway)
{
    // Detuned unison copies beat against each other; on a pad that should read
    // as movement, not as the note dropping out every second or two.
    for (int p = 1; p < numPatches; ++p)
    {
        if (std::string (presets()[(size_t) p].category) != "Pads")
            continue;
        for (int note : { 48, 60, 72 })
        {
            SCOPED_TRACE (std::string (presets()[(size_t) p].name) + " note " + std::to_string (note));
            auto synth = preparedSynth (p);
            // No note-off is sent, so any dip in the level comes from the sound itself.
            const auto x = play (*synth, { { 0, 0x90, (uint8_t) note, 100 } }, samples (3.5));
            double quietest = 0.0, loudest = -200.0;
            // Starts after the pad has had 0.8 s to swell, so the attack is not taken for a dip.
            // The 50 ms windows overlap, and the last ends before the 3.5 s of audio do.
            for (double t = 0.8; t < 3.4; t += 0.01)
            {
                const double db = toDb (rms (x, (size_t) samples (t), (size_t) samples (0.05)));
                // The first pass replaces the starting value of 0 dB, so the minimum comes from
                // measured windows alone.
                quietest = t == 0.8 ? db : std::min (quietest, db);
                loudest = std::max (loudest, db);
            }
            EXPECT_LT (loudest - quietest, 20.0);
        }
    }
}

TEST (SynthSound, TuningFollowsA4AndTheSampleRate)
{
    EXPECT_EQ (CandySynth().a4, 432.0f);

    struct Case { const char* preset; double rate; float a4; int note; double period; };
    // Each period is the sample rate over the note's frequency: note 57 at A4 = 440 is 220 Hz,
    // which at 44100 gives about 200.5 samples.
    const Case cases[] = {
        { "808 Bass", 48000, 432, 69, 48000.0 / 432.0 },
        { "808 Bass", 44100, 440, 57, 44100.0 / 220.0 },
        { "Sub Bass", 48000, 432, 45, 48000.0 / 108.0 },
        { "Sub Bass", 44100, 432, 57, 44100.0 / 216.0 },
        { "Sub Bass", 96000, 440, 69, 96000.0 / 440.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.preset) + " at " + std::to_string ((int) c.rate));
        int index = 0;
        while (std::string (presets()[(size_t) index].name) != c.preset)
            ++index;
        auto synth = preparedSynth (index, c.rate);
        synth->a4 = c.a4;
        const auto x = play (*synth, { { 0, 0x90, (uint8_t) c.note, 100 } }, (int64_t) c.rate);
        // Measuring from 0.5 s leaves out the pitch drop at the start of the 808. The tolerance of
        // 0.05 percent is a little under one cent.
        EXPECT_NEAR (meanPeriod (x, (size_t) (0.5 * c.rate), (size_t) (0.3 * c.rate)), c.period, c.period * 0.0005);
    }
}

TEST (SynthSound, Bass808StartsAnOctaveHighAndDropsToThePitch)
{
    int index = 3;
    // Stops the test if row 3 is no longer this preset, since the expected numbers below belong to
    // it.
    ASSERT_STREQ (presets()[(size_t) index].name, "808 Bass");
    auto synth = preparedSynth (index);
    const auto x = play (*synth, { { 0, 0x90, 69, 127 } }, samples (1.0));

    const double firstCycles = meanPeriod (x, 0, 180);    // the drop starts an octave up
    const double settled = meanPeriod (x, (size_t) samples (0.5), (size_t) samples (0.3));
    // An octave above 432 Hz is 864 Hz, a period of about 55.6 samples. The pitch is already
    // falling, so the average over the first 180 samples must be longer than that, yet still far
    // from the settled 111.11.
    EXPECT_GT (firstCycles, 48000.0 / 864.0);
    EXPECT_LT (firstCycles, 62.0);
    EXPECT_NEAR (settled, 111.11, 0.05);
}

} // namespace murmel::test

// A high plucked string must ring around zero, not decay into a DC offset.
TEST (SynthSound, HighPluckedStringsCarryNoOffset)
{
    for (auto* name : { "Harp", "Guitar Pluck", "Nylon Pluck", "Pizzicato" })
    {
        auto preset = murmel::test::presetNamed (name);
        for (int note : { 72, 84, 96 })
        {
            auto synth = murmel::test::preparedSynth (preset);
            auto out = murmel::test::play (*synth, { { 0, 0x90, (uint8_t) note, 100 } }, 9600);
            double sum = 0.0, squares = 0.0;
            // Skips the first 2400 samples, 50 ms, so the pluck itself does not weigh on the
            // average.
            for (size_t i = 2400; i < out.size(); ++i)
            {
                sum += out[i];
                squares += (double) out[i] * out[i];
            }
            auto n = (double) (out.size() - 2400);
            auto rms = std::sqrt (squares / n);
            // Ends the test on silence, before the next line divides by the level.
            ASSERT_GT (rms, 0.0) << name << " " << note;
            // The mean is judged relative to the level, so a note that has decayed is held to the
            // same standard as a loud one. A pure offset would give 1, and a wave centred on zero
            // gives nearly 0.
            EXPECT_LT (std::abs (sum / n) / rms, 0.2) << name << " note " << note;
        }
    }
}
