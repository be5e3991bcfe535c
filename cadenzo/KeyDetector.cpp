/*
 * Turns a stream of voice samples into a ranked list of keys. process() filters and decimates into
 * a ring, and at each hop a windowed spectrum is reduced to peaks, likely harmonics are weakened,
 * and the rest is added to two chromas. Those atomic chromas are the state shared with the reading
 * side, where results() folds them to twelve classes around the measured tuning and correlates
 * them with the key profiles. prepare() must come before the first process(), since it designs the
 * filters.
 */
#include "KeyDetector.h"

#include <algorithm>
#include <cmath>

namespace cadenzo
{

namespace
{
constexpr double pi = 3.14159265358979323846;
// About -80 dB relative to a full scale of 1.0.
constexpr double silenceRms = 1e-4;
constexpr double peakFloor = 0.015;      // of the frame's largest magnitude
constexpr double bassLimitHz = 220.0;
// A 1.2 % deviation is about 21 cents.
constexpr double harmonicTolerance = 0.012;
constexpr double harmonicDominance = 0.3;
constexpr double harmonicAttenuation = 0.35;
constexpr double softmaxTemperature = 0.03;
} // namespace

KeyDetector::KeyDetector()
{
    for (int32_t k = 0; k < frameSize; ++k)
        window[(size_t) k] = 0.5 - 0.5 * std::cos (2.0 * pi * k / frameSize);

    // 2^13 = 8192 points, which must equal frameSize.
    fft.setOrder (13);
    // findPeaks() stops at maxPeaks, so its push_back never allocates on the audio thread.
    scratch.reserve ((size_t) maxPeaks);
    clearChromas();
}

void KeyDetector::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // The analysis rate stays at or a little above 11025 Hz for common devices: 48000 gives 4 and
    // 12000 Hz, 44100 gives 4 and 11025 Hz, 96000 gives 8 and 12000 Hz.
    decimation = (int32_t) std::floor (sampleRate / 11025.0);
    // A rate below 11025 Hz floors to 0, which would divide by zero on the next line.
    if (decimation < 2)
        decimation = 1;
    analysisRate = sampleRate / decimation;

    // Cookbook low pass, Q = 1/sqrt 2 (as 0.7071), below the decimated Nyquist frequency.
    const double fc = std::min (0.49 * sampleRate, std::max (5.0, 0.42 * analysisRate));
    for (auto* section : { &lowpass1, &lowpass2 })
    {
        section->reset();
        section->designLowPass (fc, sampleRate, 0.7071);
    }

    ring.fill (0.0);
    decimCount = 0;
    writeIndex = 0;
    sinceHop = 0;
    filled = 0;
    clearChromas();
}

// Only raises a flag. accumulate() loads and then stores each bin, so a clear from another thread
// in between would be overwritten; process() does the clearing itself instead.
void KeyDetector::requestReset() noexcept
{
    resetRequested.store (true);
}

void KeyDetector::clearChromas() noexcept
{
    for (auto& bin : chroma)
        bin.store (0.0, std::memory_order_relaxed);
    for (auto& bin : bassChroma)
        bin.store (0.0, std::memory_order_relaxed);
}

void KeyDetector::process (const float* samples, int count) noexcept
{
    if (resetRequested.exchange (false))
    {
        clearChromas();
        // Holds the next analysis back until half a frame of new samples has arrived.
        filled = 0;
    }

    for (int i = 0; i < count; ++i)
    {
        // The filter must see every sample, including those dropped below, or content above the
        // decimated Nyquist frequency would fold into the spectrum.
        const double y = lowpass2.process (lowpass1.process ((double) samples[i]));
        if (++decimCount < decimation)
            continue;

        decimCount = 0;
        ring[(size_t) writeIndex] = y;
        writeIndex = (writeIndex + 1) % frameSize;
        ++filled;
        ++sinceHop;

        // At 12 kHz the first frame comes after 4096 decimated samples (0.34 s), then one follows
        // every 2048 (0.17 s).
        if (sinceHop >= hopSize && filled >= frameSize / 2)
        {
            sinceHop = 0;
            analyseFrame();
        }
    }
}

bool KeyDetector::fillSpectrum() noexcept
{
    double sumSquares = 0.0;
    for (int32_t k = 0; k < frameSize; ++k)
    {
        // writeIndex is the next slot to be overwritten, hence the oldest sample, so the frame is
        // read in time order.
        const double s = ring[(size_t) ((writeIndex + k) % frameSize)];
        sumSquares += s * s;
        spectrum[(size_t) k] = { window[(size_t) k] * s, 0.0 };
    }
    // The level is measured before windowing; false makes the caller skip the frame and leave the
    // chromas as they are.
    return std::sqrt (sumSquares / frameSize) >= silenceRms;
}

void KeyDetector::analyseFrame() noexcept
{
    if (! fillSpectrum())
        return;

    fft.run (spectrum.data(), false);

    // Converts Hz to bins: at 12 kHz, 50 to 2100 Hz becomes 34 to 1433. The limits leave two bins
    // on either side, because findPeaks() compares each bin with two neighbours each way.
    const int32_t lo = std::max (2, (int32_t) (minHz.load (std::memory_order_relaxed) / analysisRate * frameSize));
    const int32_t hi = std::min (frameSize / 2 - 3, (int32_t) (maxHz.load (std::memory_order_relaxed) / analysisRate * frameSize));
    if (lo > hi)
        return;

    for (int32_t k = lo - 2; k <= hi + 2; ++k)
        magnitudes[(size_t) k] = std::abs (spectrum[(size_t) k]);

    double maxMagnitude = 0.0;
    for (int32_t k = lo; k <= hi; ++k)
        maxMagnitude = std::max (maxMagnitude, magnitudes[(size_t) k]);
    // Also protects the division by maxMagnitude in findPeaks().
    if (maxMagnitude <= 0.0)
        return;

    findPeaks (lo, hi, maxMagnitude);
    suppressHarmonics (scratch.data(), (int32_t) scratch.size());
    accumulate();
}

void KeyDetector::findPeaks (int32_t lo, int32_t hi, double maxMagnitude) noexcept
{
    scratch.clear();
    for (int32_t k = lo; k <= hi && (int32_t) scratch.size() < maxPeaks; ++k)
    {
        const double m = magnitudes[(size_t) k];
        // Strict on the left but not on the right, so two equal top bins yield one peak, the left
        // one. Accepted peaks are therefore at least three bins apart.
        if (m < peakFloor * maxMagnitude
            || ! (m > magnitudes[(size_t) k - 1]) || ! (m >= magnitudes[(size_t) k + 1])
            || ! (m > magnitudes[(size_t) k - 2]) || ! (m >= magnitudes[(size_t) k + 2]))
            continue;

        // Parabola through the log magnitudes of the peak and its neighbours.
        const double a = std::log (magnitudes[(size_t) k - 1] + 1e-12);
        const double b = std::log (m + 1e-12);
        const double c = std::log (magnitudes[(size_t) k + 1] + 1e-12);
        const double den = a - 2.0 * b + c;
        // The shift leans towards the larger neighbour: logs 1, 2, 1.5 give +0.17 bin. Limited to
        // half a bin, it cannot upset the ascending order that suppressHarmonics() relies on.
        const double delta = den != 0.0 ? std::clamp (0.5 * (a - c) / den, -0.5, 0.5) : 0.0;

        // The square root lifts weak peaks: a quarter of the largest magnitude weighs 0.5.
        scratch.push_back ({ (k + delta) * analysisRate / frameSize, std::sqrt (m / maxMagnitude) });
    }
}

void KeyDetector::suppressHarmonics (Peak* peaks, int32_t count) noexcept
{
    // Only a lower peak near P / 6, P / 5 or P / 3 can weaken P. Those three
    // neighbourhoods are disjoint and lie in ascending order, so visiting them
    // 6, 5, 3 visits the candidates in the same ascending order as a scan of
    // every lower peak would, with the same exact test; the cost stays linear
    // instead of growing with the square of the peak count. The neighbourhoods
    // are wider than the test needs and only move up as P does.
    static constexpr double harmonics[3] { 6.0, 5.0, 3.0 };
    int32_t firstCandidate[3] { 0, 0, 0 };

    for (int32_t p = 1; p < count; ++p)
    {
        auto& target = peaks[p];
        for (int32_t n = 0; n < 3; ++n)
        {
            const double h = harmonics[n];
            const double lowest = target.freq / (h * (1.0 + 2.0 * harmonicTolerance));
            const double highest = target.freq / (h * (1.0 - 2.0 * harmonicTolerance));

            auto& first = firstCandidate[n];
            while (first < p && peaks[first].freq < lowest)
                ++first;

            // Example: 660 Hz at weight 0.4 above 220 Hz at 0.5 matches h = 3, and 0.5 exceeds 0.3
            // * 0.4, so it drops to 0.14. Lower peaks were visited first and count with their
            // already reduced weight, and a target with several matches is reduced once for each.
            for (int32_t q = first; q < p && peaks[q].freq <= highest && peaks[q].freq < target.freq; ++q)
                if (std::abs (target.freq / (h * peaks[q].freq) - 1.0) < harmonicTolerance
                    && peaks[q].weight > harmonicDominance * target.weight)
                    target.weight *= harmonicAttenuation;
        }
    }
}

void KeyDetector::accumulate() noexcept
{
    std::array<double, chromaBins> all {}, bass {};
    double total = 0.0;

    for (const auto& peak : scratch)
    {
        // Ten bins per semitone, with C at bin 0: 440 Hz gives 690, which wraps to bin 90. The
        // double modulo keeps the index valid for frequencies below note 0.
        const auto bin = std::lround (10.0 * (12.0 * std::log2 (peak.freq / 440.0) + 69.0));
        const auto index = (size_t) (((bin % chromaBins) + chromaBins) % chromaBins);
        all[index] += peak.weight;
        if (peak.freq < bassLimitHz)
            bass[index] += peak.weight;
        total += peak.weight;
    }

    if (! (total > 0.0))
        return;

    const double decaySecs = decaySeconds.load (std::memory_order_relaxed);
    // Per-hop factor: with 10 s and a 0.17 s hop it is about 0.983.
    const double decay = decaySecs > 0.0 ? std::exp (-hopSize / analysisRate / decaySecs) : 1.0;
    for (size_t b = 0; b < (size_t) chromaBins; ++b)
    {
        // Dividing by the total gives every frame the same say, loud or quiet. The bass is divided
        // by the same total, so it keeps its share of the frame.
        chroma[b].store (all[b] / total + decay * chroma[b].load (std::memory_order_relaxed), std::memory_order_relaxed);
        bassChroma[b].store (bass[b] / total + decay * bassChroma[b].load (std::memory_order_relaxed), std::memory_order_relaxed);
    }
}

// A circular mean of each bin's offset within its semitone, 36 degrees per bin. Energy in bin 92
// alone gives 72 degrees, or 20 cents; bin 98 gives 288 degrees, which atan2 returns as -72, or
// -20 cents. A plain average would place offsets 1 and 9 at 5 instead of 0.
double KeyDetector::tuningCents() const
{
    double x = 0.0, y = 0.0;
    for (int32_t b = 0; b < chromaBins; ++b)
    {
        const double theta = (b % 10) * 2.0 * pi / 10.0;
        const double v = chroma[(size_t) b].load (std::memory_order_relaxed);
        x += v * std::cos (theta);
        y += v * std::sin (theta);
    }
    if (x == 0.0 && y == 0.0)
        return 0.0;
    return std::atan2 (y, x) / (2.0 * pi) * 100.0;
}

// With empty chromas every score is 0 and every probability 1/24. Bins are read one by one, so a
// frame added meanwhile may be counted in part.
std::vector<KeyResult> KeyDetector::results() const
{
    const double shift = tuningCents() / 100.0;

    // Fold the fine chroma into twelve classes around the singer's own tuning.
    std::array<double, 12> all {}, bass {};
    for (int32_t b = 0; b < chromaBins; ++b)
    {
        // With a shift of 0.2, bin 92 lands exactly on class 9 with weight 1, bin 95 lies 0.3 away
        // and weighs 0.35, and bin 119 rounds to 12 and wraps to class 0. Halfway between classes
        // the weight is 0.
        const double w = b / 10.0 - shift;
        const double nearest = std::round (w);
        const double c = std::cos (pi * std::abs (w - nearest));
        const double weight = c * c;
        const auto pitchClass = (size_t) ((((int64_t) nearest % 12) + 12) % 12);
        all[pitchClass] += chroma[(size_t) b].load (std::memory_order_relaxed) * weight;
        bass[pitchClass] += bassChroma[(size_t) b].load (std::memory_order_relaxed) * weight;
    }

    const auto normalise = [] (std::array<double, 12>& values)
    {
        double sum = 0.0;
        for (auto v : values)
            sum += v;
        // An all-zero array stays zero, so a phrase without bass peaks is judged by the full
        // chroma alone.
        if (sum > 0.0)
            for (auto& v : values)
                v /= sum;
    };

    normalise (all);
    normalise (bass);
    const double bassShare = bassWeight.load (std::memory_order_relaxed);
    std::array<double, 12> combined {};
    for (size_t i = 0; i < 12; ++i)
        combined[i] = all[i] + bassShare * bass[i];
    normalise (combined);

    const auto& p = profiles();
    std::vector<KeyResult> candidates;
    candidates.reserve (24);
    for (int minor = 0; minor < 2; ++minor)
        for (int32_t tonic = 0; tonic < 12; ++tonic)
        {
            // The profiles alternate major and minor, so minor picks entries 0, 2, 4 or 1, 3, 5.
            const double score = (correlate (combined, p[(size_t) minor], tonic)
                                  + correlate (combined, p[(size_t) (2 + minor)], tonic)
                                  + correlate (combined, p[(size_t) (4 + minor)], tonic)) / 3.0;
            candidates.push_back ({ tonic, minor == 1, score, 0.0 });
        }

    double best = -2.0;
    for (const auto& c : candidates)
        best = std::max (best, c.score);
    double sum = 0.0;
    for (auto& c : candidates)
        sum += (c.probability = std::exp ((c.score - best) / softmaxTemperature));
    // Softmax relative to the best score: a key 0.03 behind gets e^-1, about 0.37 of the leader's
    // probability.
    for (auto& c : candidates)
        c.probability /= sum;

    // Stable, so equal scores keep the order above: major before minor, then the lower tonic.
    std::stable_sort (candidates.begin(), candidates.end(),
                      [] (const KeyResult& a, const KeyResult& b) { return a.score > b.score; });
    return candidates;
}

// Pearson correlation with the profile rotated to start at the tonic: for tonic 9, profile entry 3
// meets chroma class 0. A flat input has no variance and returns 0 instead of dividing by zero.
double KeyDetector::correlate (const std::array<double, 12>& chroma, const std::array<double, 12>& profile, int32_t tonic)
{
    double meanX = 0.0, meanY = 0.0;
    for (int32_t i = 0; i < 12; ++i)
    {
        meanX += chroma[(size_t) (((tonic + i) % 12 + 12) % 12)];
        meanY += profile[(size_t) i];
    }
    meanX /= 12.0;
    meanY /= 12.0;

    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int32_t i = 0; i < 12; ++i)
    {
        const double x = chroma[(size_t) (((tonic + i) % 12 + 12) % 12)] - meanX;
        const double y = profile[(size_t) i] - meanY;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
    }
    return sxx > 0.0 && syy > 0.0 ? sxy / std::sqrt (sxx * syy) : 0.0;
}

// The order matters to results(). The differing scales of the three sets do not, since correlation
// ignores scale.
const std::array<std::array<double, 12>, 6>& KeyDetector::profiles()
{
    static const std::array<std::array<double, 12>, 6> p {{
        { 6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88 },
        { 6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17 },
        { 0.748, 0.060, 0.488, 0.082, 0.670, 0.460, 0.096, 0.715, 0.104, 0.366, 0.057, 0.400 },
        { 0.712, 0.084, 0.474, 0.618, 0.049, 0.460, 0.105, 0.747, 0.404, 0.067, 0.133, 0.330 },
        { 0.238, 0.006, 0.111, 0.006, 0.137, 0.094, 0.016, 0.214, 0.009, 0.080, 0.008, 0.081 },
        { 0.220, 0.006, 0.104, 0.123, 0.019, 0.103, 0.012, 0.214, 0.062, 0.022, 0.061, 0.052 },
    }};
    return p;
}

} // namespace cadenzo
