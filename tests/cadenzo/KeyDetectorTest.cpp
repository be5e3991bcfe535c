/*
 * Drives KeyDetector with generated sines and checks the decimation, the chroma bins with their
 * bass share, the tuning, the decay and the ranked keys. The usual path is prepared, then any
 * change to the settings, then feedTones, which calls process in chunks, and last a read of the
 * bins or of results. Several expected totals follow from a sample count, since at 48000 Hz one
 * sample in four is kept and an analysed frame adds 1 to the chroma. Harmonic suppression, profile
 * correlation and key spelling are tested directly, without audio.
 */
#include "cadenzo/KeyDetector.h"
#include "common/HarmonicScanReference.h"
#include "common/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using cadenzo::KeyDetector;
using cadenzo::KeyResult;

namespace
{
constexpr double twoPi = 6.283185307179586;

/** Feeds a sum of equal sines, in audio-sized chunks, as the processor would. */
void feedTones (KeyDetector& detector, double sampleRate, std::vector<double> freqs, double seconds,
                double amplitude = 0.2)
{
    const int total = (int) (seconds * sampleRate);
    std::vector<float> chunk (256);
    // start + i counts from the beginning of the call, so the sines run on smoothly across chunks,
    // but a second call starts them at phase zero again. The last chunk may be shorter than 256.
    for (int start = 0; start < total; start += (int) chunk.size())
    {
        const int n = std::min ((int) chunk.size(), total - start);
        for (int i = 0; i < n; ++i)
        {
            double s = 0.0;
            for (auto f : freqs)
                s += std::sin (twoPi * f * (start + i) / sampleRate);
            chunk[(size_t) i] = (float) (amplitude * s / (double) freqs.size());
        }
        detector.process (chunk.data(), n);
    }
}

double chromaTotal (const KeyDetector& d)
{
    double sum = 0.0;
    for (int b = 0; b < KeyDetector::chromaBins; ++b)
        sum += d.chromaBin (b);
    return sum;
}

double bassTotal (const KeyDetector& d)
{
    double sum = 0.0;
    for (int b = 0; b < KeyDetector::chromaBins; ++b)
        sum += d.bassChromaBin (b);
    return sum;
}

// Ties go to the lowest bin and an empty chroma gives 0, which is also the bin of C, so a test has
// to rule out an empty chroma separately.
int strongestBin (const KeyDetector& d)
{
    int best = 0;
    for (int b = 1; b < KeyDetector::chromaBins; ++b)
        if (d.chromaBin (b) > d.chromaBin (best))
            best = b;
    return best;
}

std::unique_ptr<KeyDetector> prepared (double sampleRate)
{
    auto d = std::make_unique<KeyDetector>();
    d->prepare (sampleRate);
    return d;
}
} // namespace

TEST (KeyDetector, decimatesEveryDeviceRateToAboutElevenKilohertz)
{
    // The expected factors match rate / 11025 rounded down, but not under 1: 22049 gives 1, 22050
    // gives 2, and 96000 (8.7) gives 8.
    struct Case { double rate; int decimation; double analysisRate; };
    for (auto c : { Case { 8000.0, 1, 8000.0 }, Case { 22049.0, 1, 22049.0 }, Case { 22050.0, 2, 11025.0 }, Case { 44100.0, 4, 11025.0 },
                    Case { 48000.0, 4, 12000.0 }, Case { 96000.0, 8, 12000.0 } })
    {
        KeyDetector d;
        d.prepare (c.rate);
        EXPECT_EQ (d.getDecimation(), c.decimation) << c.rate;
        EXPECT_DOUBLE_EQ (d.getAnalysisRate(), c.analysisRate) << c.rate;
    }
}

TEST (KeyDetector, placesSteadyTonesInTheirChromaBinsAndReadsTheTuning)
{
    // Bins are a tenth of a semitone wide, with C at 0: 440 Hz is note 69, so 690 % 120 = 90, and
    // 447.66 Hz lies 30 cents higher, in bin 93.
    struct Case { double rate; double freq; int bin; double cents; bool bass; };
    for (auto c : { Case { 48000.0, 440.0, 90, 0.0, false },
                    Case { 44100.0, 440.0, 90, 0.0, false },
                    Case { 48000.0, 110.0, 90, 0.0, true },
                    Case { 48000.0, 447.66, 93, 30.0, false },
                    Case { 96000.0, 447.66, 93, 30.0, false },
                    Case { 48000.0, 261.63, 0, 0.0, false } })
    {
        auto d = prepared (c.rate);
        feedTones (*d, c.rate, { c.freq }, 2.0);

        SCOPED_TRACE (testing::Message() << c.freq << " Hz at " << c.rate);
        ASSERT_GT (chromaTotal (*d), 0.0);
        EXPECT_EQ (strongestBin (*d), c.bin);
        EXPECT_NEAR (d->tuningCents(), c.cents, 1.5);
        EXPECT_NEAR (bassTotal (*d), c.bass ? chromaTotal (*d) : 0.0, 1e-9);
    }
}

TEST (KeyDetector, eachAnalysedFrameAddsAChromaNormalisedToOne)
{
    auto d = prepared (48000.0);
    // 4096 kept samples for the first frame, then one every 2048: 16384 kept samples give 7 frames.
    feedTones (*d, 48000.0, { 440.0, 660.0 }, 16384.0 * 4 / 48000.0);
    EXPECT_NEAR (chromaTotal (*d), 7.0, 1e-9);
}

TEST (KeyDetector, decayKeepsTheChromaBounded)
{
    auto d = prepared (48000.0);
    d->decaySeconds = 0.5;
    feedTones (*d, 48000.0, { 440.0 }, 16384.0 * 4 / 48000.0);

    // One frame step is 2048 / 12000 = 0.171 s, so older frames shrink by a factor of about 0.711
    // per step. The seven frames form a geometric series of about 3.14 instead of 7, and more
    // frames could not push it past 1 / (1 - 0.711), about 3.46.
    const double decay = std::exp (-2048.0 / 12000.0 / 0.5);
    const double expected = (1.0 - std::pow (decay, 7.0)) / (1.0 - decay);
    EXPECT_NEAR (chromaTotal (*d), expected, 1e-9);
}

TEST (KeyDetector, analysesNoFrameBeforeHalfARingOfInput)
{
    auto d = prepared (48000.0);
    // One input sample short of 16384, so the 4096th kept sample, and with it the first frame, is
    // still missing.
    feedTones (*d, 48000.0, { 440.0 }, (4096.0 * 4 - 1) / 48000.0);
    EXPECT_EQ (chromaTotal (*d), 0.0);

    feedTones (*d, 48000.0, { 440.0 }, 4.0 / 48000.0);
    EXPECT_NEAR (chromaTotal (*d), 1.0, 1e-9);

    // A reset clears the chromas at the next chunk and starts the count again.
    d->requestReset();
    // 16380 samples leave 4095 kept ones; a count carried over from before the reset would already
    // have given a frame here.
    feedTones (*d, 48000.0, { 440.0 }, 4096.0 * 4 / 48000.0 - 4.0 / 48000.0);
    EXPECT_EQ (chromaTotal (*d), 0.0);
    feedTones (*d, 48000.0, { 440.0 }, 4.0 / 48000.0);
    EXPECT_NEAR (chromaTotal (*d), 1.0, 1e-9);
}

TEST (KeyDetector, silenceAndVeryQuietInputAddNothing)
{
    for (double amplitude : { 0.0, 1.0e-4 }) // the second has an RMS of about 7e-5
    {
        auto d = prepared (48000.0);
        feedTones (*d, 48000.0, { 440.0 }, 2.0, amplitude);
        EXPECT_EQ (chromaTotal (*d), 0.0) << amplitude;
        EXPECT_EQ (d->tuningCents(), 0.0);

        const auto results = d->results();
        ASSERT_EQ (results.size(), 24u);
        for (const auto& r : results)
        {
            // With nothing heard no key may stand out: the full list still comes back, with zero
            // scores and the probability shared evenly.
            EXPECT_EQ (r.score, 0.0);
            EXPECT_NEAR (r.probability, 1.0 / 24.0, 1e-12);
        }
    }
}

TEST (KeyDetector, namesTheKeyOfAChordAndRanksEveryCandidate)
{
    // The last two cases listen the way the automatic set-up does.
    struct Case { double rate; std::vector<double> freqs; const char* key; bool setUpSettings; };
    for (const auto& c : { Case { 48000.0, { 261.63, 329.63, 392.00 }, "C major", false },
                           Case { 44100.0, { 261.63, 329.63, 392.00 }, "C major", false },
                           Case { 48000.0, { 440.00, 523.25, 659.26 }, "A minor", false },
                           Case { 48000.0, { 311.13, 392.00, 466.16 }, "Eb major", false },
                           Case { 48000.0, { 130.81, 261.63, 329.63, 392.00 }, "C major", true },
                           Case { 96000.0, { 220.00, 261.63, 329.63 }, "A minor", true } })
    {
        auto d = prepared (c.rate);
        // Set before the first sample, so that every frame is analysed with the same values.
        if (c.setUpSettings)
        {
            d->bassWeight = 0.1;
            d->minHz = 80.0;
            d->maxHz = 2100.0;
            d->decaySeconds = 0.0;
        }
        feedTones (*d, c.rate, c.freqs, 2.0);
        const auto results = d->results();
        ASSERT_EQ (results.size(), 24u);
        EXPECT_EQ (results.front().name(), c.key);

        double sum = 0.0;
        int majors = 0;
        for (size_t i = 0; i < results.size(); ++i)
        {
            sum += results[i].probability;
            majors += results[i].minor ? 0 : 1;
            EXPECT_GE (results[i > 0 ? i - 1 : 0].score, results[i].score);
        }
        EXPECT_NEAR (sum, 1.0, 1e-12);
        EXPECT_EQ (majors, 12);
        EXPECT_GT (results[0].probability, results[1].probability);
    }
}

TEST (KeyDetector, bassWeightFavoursTheKeyOfTheLowestNote)
{
    // E, G and B above a bass C: with the bass counted strongly the C wins over E minor.
    std::vector<double> chord { 130.81, 329.63, 392.00, 493.88 };
    auto light = prepared (48000.0);
    light->bassWeight = 0.0;
    feedTones (*light, 48000.0, chord, 2.0);
    auto heavy = prepared (48000.0);
    heavy->bassWeight = 2.0;
    feedTones (*heavy, 48000.0, chord, 2.0);

    EXPECT_NE (light->results().front().name(), heavy->results().front().name());
    EXPECT_EQ (heavy->results().front().name(), "C major");
}

TEST (KeyDetector, weakensAThirdHarmonicButNotAnOctave)
{
    struct Case { double upper; double expectedRatio; };
    for (auto c : { Case { 330.0, 0.35 }, Case { 220.0, 1.0 } })
    {
        auto d = prepared (48000.0);
        feedTones (*d, 48000.0, { 110.0, c.upper }, 2.0);
        const int upperBin = (int) std::lround (10.0 * (12.0 * std::log2 (c.upper / 440.0) + 69.0)) % 120;
        // For 220 Hz both tones share bin 90, so their ratio can't be read from the bins. The bass
        // share shows it instead: 1 / (1 + 1) = 0.5 if the octave keeps its weight, against 1 /
        // 1.35 = 0.74 if it were weakened like 330 Hz.
        if (upperBin == 90)
        {
            EXPECT_NEAR (bassTotal (*d) / chromaTotal (*d), 0.5, 0.05); // both on A, half of it below 220 Hz
        }
        else
        {
            EXPECT_NEAR (d->chromaBin (upperBin) / d->chromaBin (90), c.expectedRatio, 0.05);
        }
    }
}

TEST (KeyDetector, fastHarmonicSuppressionMatchesTheFullScan)
{
    // Takes the peaks by value, so the reference works on a copy and the caller's list is still
    // untouched for the fast version.
    const auto fullScan = [] (std::vector<KeyDetector::Peak> peaks)
    {
        murmel::test::fullHarmonicScan (peaks);
        return peaks;
    };

    std::mt19937 random (7);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    for (int trial = 0; trial < 40; ++trial)
    {
        // Ascending peaks, many of them close to (and some just beyond) 3, 5 or 6 times a lower one.
        std::vector<KeyDetector::Peak> peaks;
        double f = 40.0 + 20.0 * unit (random);
        const int count = 20 + (int) (unit (random) * 400);
        for (int i = 0; i < count; ++i)
        {
            f += 1.0 + 15.0 * unit (random);
            peaks.push_back ({ f, unit (random) });
        }
        for (size_t i = 0; i < peaks.size() / 4; ++i)
        {
            const double h = (const double[]) { 3.0, 5.0, 6.0 }[i % 3];
            // Up to 1.5 % either way: the third harmonic of a 100 Hz peak lands between 295.5 and
            // 304.5 Hz.
            const double off = (unit (random) - 0.5) * 0.03;
            peaks.push_back ({ peaks[i].freq * h * (1.0 + off), unit (random) });
        }
        std::sort (peaks.begin(), peaks.end(), [] (auto& a, auto& b) { return a.freq < b.freq; });
        // std::unique removes only equal neighbours, so it needs the sort before it; the list ends
        // up strictly ascending.
        peaks.erase (std::unique (peaks.begin(), peaks.end(), [] (auto& a, auto& b) { return a.freq == b.freq; }),
                     peaks.end());

        const auto expected = fullScan (peaks);
        KeyDetector::suppressHarmonics (peaks.data(), (int32_t) peaks.size());
        // Compared for exact equality, so the fast version must round the same way as the full
        // scan, not just come close.
        for (size_t i = 0; i < peaks.size(); ++i)
            ASSERT_EQ (peaks[i].weight, expected[i].weight) << "trial " << trial << " peak " << i;
    }
}

TEST (KeyDetector, correlationOfProfiles)
{
    const auto& p = KeyDetector::profiles();
    std::array<double, 12> flat;
    flat.fill (0.25);
    std::array<double, 12> onG {};
    for (size_t i = 0; i < 12; ++i)
        onG[(i + 7) % 12] = p[0][i]; // the major profile with its tonic on G

    // A flat chroma has no shape to correlate, and the answer has to be exactly 0, not a NaN.
    EXPECT_EQ (KeyDetector::correlate (flat, p[0], 0), 0.0);
    EXPECT_NEAR (KeyDetector::correlate (onG, p[0], 7), 1.0, 1e-12);
    for (int tonic : { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11 })
        EXPECT_LT (KeyDetector::correlate (onG, p[0], tonic), 0.99) << tonic;
}

TEST (KeyDetector, feedingAllocatesNothing)
{
    auto d = prepared (48000.0);
    std::vector<float> chunk (4096);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = (float) (0.3 * std::sin (twoPi * 220.0 * (double) i / 48000.0));

    // Created after prepare and the chunk, whose allocations don't count, but before the reset, so
    // that the reset's work in the first chunk is covered as well.
    murmel::test::AllocationGuard guard;
    d->requestReset();
    for (int i = 0; i < 40; ++i) // several frames
        d->process (chunk.data(), (int) chunk.size());
    EXPECT_EQ (guard.allocations(), 0u);
    // Without this a detector that never analysed a frame would pass too.
    EXPECT_GT (chromaTotal (*d), 0.0);
}

TEST (KeyResult, spellsKeysTheWayMusiciansReadThem)
{
    // The spelling depends on the mode as well as the root: 1 is Db in major but C# in minor,
    // while 3 stays Eb in both.
    struct Case { int root; bool minor; const char* text; };
    for (auto c : { Case { 0, false, "C major" }, Case { 1, false, "Db major" }, Case { 1, true, "C# minor" },
                    Case { 3, false, "Eb major" }, Case { 3, true, "Eb minor" }, Case { 6, false, "F# major" },
                    Case { 8, false, "Ab major" }, Case { 8, true, "G# minor" }, Case { 9, true, "A minor" },
                    Case { 10, false, "Bb major" }, Case { 10, true, "Bb minor" }, Case { 11, true, "B minor" } })
        EXPECT_EQ ((KeyResult { c.root, c.minor, 0.0, 0.0 }).name(), c.text);
}
