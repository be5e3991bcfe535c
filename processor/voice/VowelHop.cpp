/*
 * Estimates the first two formants of the voice by linear prediction and turns them into a pad
 * position, five vowel weights and MIDI controller messages. prepareVowels must run before the
 * first hop, and again if the analysis rate changes, because it builds the window and tables the
 * estimate reads. vowelHop then runs the chain: estimate, smooth, publish through relaxed atomics,
 * weigh, send. A hop without two usable peaks ends early, so the last published values stand and
 * no message goes out.
 */
#include "processor/voice/Engine.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double preEmphasis = 0.94;
constexpr double firstEnvelopeHz = 150.0;
constexpr double envelopeStepHz = 20.0;
constexpr double smoothing = 0.6;
constexpr double weightSpread = 0.0512;

// The pad: second formant 700..2600 Hz across, first formant 250..900 Hz up, on log scales.
double padXFor (double f2) { return std::clamp ((std::log (f2) - std::log (700.0)) / std::log (2600.0 / 700.0), 0.0, 1.0); }
// The middle of a log axis is the geometric mean: about 474 Hz gives 0.5 here, and frequencies
// outside the range stick to the edges.
double padYFor (double f1) { return std::clamp ((std::log (f1) - std::log (250.0)) / std::log (900.0 / 250.0), 0.0, 1.0); }

double envelopeHz (int32_t point) { return firstEnvelopeHz + envelopeStepHz * point; }
} // namespace

void Engine::prepareVowels()
{
    for (int32_t j = 0; j < lpcLength; ++j)
        lpcWindow[(size_t) j] = 0.5 - 0.5 * std::cos (2.0 * pi * j / (lpcLength - 1));

    // The envelope is evaluated at the same frequencies on every hop, so its
    // cosines and sines are worked out once here.
    const double limit = std::min (0.45 * analysisRate, 3400.0);
    // With the 3400 Hz limit the last point is number 162, at 3390 Hz, unless maxEnvelopePoints
    // ends the loop earlier.
    envelopePoints = 0;
    while (envelopePoints < maxEnvelopePoints && envelopeHz (envelopePoints) <= limit)
    {
        const double omega = -2.0 * pi * envelopeHz (envelopePoints) / analysisRate;
        for (int32_t k = 0; k <= lpcOrder; ++k)
        {
            envelopeCos[(size_t) envelopePoints][(size_t) k] = std::cos (k * omega);
            envelopeSin[(size_t) envelopePoints][(size_t) k] = std::sin (k * omega);
        }
        ++envelopePoints;
    }

    // Zero marks "no estimate yet" for the smoothing, and -1 is no valid controller value, so the
    // first value is sent even when it is 0.
    smoothedFormants = { 0.0, 0.0 };
    lastPadXCc = lastPadYCc = -1;
    lastVowelCc.fill (-1);
}

void Engine::vowelHop (int32_t sampleOffset, EventList& out) noexcept
{
    double f1 = 0.0, f2 = 0.0;
    if (! estimateFormants (f1, f2))
        return;

    // The first estimate is taken whole, as there is nothing to blend with. Later ones count 40 %:
    // 500 Hz followed by 600 Hz gives 540 Hz.
    const double c = smoothedFormants[0] > 0.0 ? smoothing : 0.0;
    smoothedFormants[0] = c * smoothedFormants[0] + (1.0 - c) * f1;
    smoothedFormants[1] = c * smoothedFormants[1] + (1.0 - c) * f2;
    formant1.store ((float) smoothedFormants[0], std::memory_order_relaxed);
    formant2.store ((float) smoothedFormants[1], std::memory_order_relaxed);

    // Calibration gets this hop's raw estimate, so the smoothing can't carry an earlier vowel into
    // the measure.
    if (lastCalibStep >= 1 && lastCalibStep <= 5)
        addCalibrationMeasure (f1, f2);

    padX.store ((float) padXFor (smoothedFormants[1]), std::memory_order_relaxed);
    padY.store ((float) padYFor (smoothedFormants[0]), std::memory_order_relaxed);
    updateVowelWeights();

    if (vowelOn)
        sendVowelControllers (sampleOffset, out);
}

// f1 may already be written when this returns false, so the outputs count only after true.
bool Engine::estimateFormants (double& f1, double& f2) noexcept
{
    // Pre-emphasised, windowed frame of the newest samples of the pitch ring.
    const int32_t first = (pitchRingWrite - lpcLength + pitchRingSize) % pitchRingSize;
    double previous = 0.0;
    for (int32_t j = 0; j < lpcLength; ++j)
    {
        const double x = pitchRing[(size_t) ((first + j) % pitchRingSize)];
        // Subtracting most of the previous raw sample lifts the high frequencies, which are weak
        // in a voice, so that the upper formant shows. The frame's first sample has no predecessor
        // here and stays whole.
        const double y = j == 0 ? x : x - preEmphasis * previous;
        lpcFrame[(size_t) j] = y * lpcWindow[(size_t) j];
        previous = x;
    }

    for (int32_t k = 0; k <= lpcOrder; ++k)
    {
        double sum = 0.0;
        for (int32_t j = 0; j + k < lpcLength; ++j)
            sum += lpcFrame[(size_t) j] * lpcFrame[(size_t) (j + k)];
        lpcR[(size_t) k] = sum;
    }
    // A nearly silent frame has no usable spectrum, and its tiny energy would become the divisor
    // in the recursion.
    if (lpcR[0] < 1.0e-10)
        return false;
    // Raising the zero lag by 0.01 % acts like a faint noise floor and keeps the recursion
    // numerically stable.
    lpcR[0] *= 1.0001;

    // Levinson-Durbin recursion.
    lpcA.fill (0.0);
    lpcA[0] = 1.0;
    double error = lpcR[0];
    for (int32_t i = 1; i <= lpcOrder; ++i)
    {
        double acc = lpcR[(size_t) i];
        for (int32_t j = 1; j < i; ++j)
            acc += lpcA[(size_t) j] * lpcR[(size_t) (i - j)];
        const double k = -acc / error;

        // Updates the coefficients in place from both ends, reading each pair before writing it.
        // For i = 5 the pairs are (1, 4) and (2, 3); for i = 4 they are (1, 3) and then 2 with
        // itself, which needs one write.
        for (int32_t j = 1; j <= i / 2; ++j)
        {
            const double low = lpcA[(size_t) j], high = lpcA[(size_t) (i - j)];
            lpcA[(size_t) j] = low + k * high;
            if (j != i - j)
                lpcA[(size_t) (i - j)] = high + k * low;
        }
        lpcA[(size_t) i] = k;

        error *= 1.0 - k * k;
        // The error is the next round's divisor, so it must stay positive; a reflection
        // coefficient of magnitude 1 or more ends the estimate.
        if (error <= 0.0)
            return false;
    }

    for (int32_t p = 0; p < envelopePoints; ++p)
    {
        double re = 0.0, im = 0.0;
        for (int32_t k = 0; k <= lpcOrder; ++k)
        {
            re += lpcA[(size_t) k] * envelopeCos[(size_t) p][(size_t) k];
            im += lpcA[(size_t) k] * envelopeSin[(size_t) p][(size_t) k];
        }
        // The envelope is the inverse of the prediction filter's magnitude, so its peaks are the
        // resonances. The floor prevents a division by zero.
        envelope[(size_t) p] = 1.0 / std::max (std::sqrt (re * re + im * im), 1.0e-9);
    }

    bool haveF1 = false;
    // From 190 Hz up: a point is a peak when above the one below and not below the one above.
    for (int32_t p = 2; p + 1 < envelopePoints; ++p)
    {
        if (! (envelope[(size_t) p] > envelope[(size_t) (p - 1)] && envelope[(size_t) p] >= envelope[(size_t) (p + 1)]))
            continue;

        const double hz = envelopeHz (p);
        if (! haveF1)
        {
            if (hz >= 200.0 && hz <= 1000.0)
            {
                f1 = hz;
                haveF1 = true;
            }
        }
        else if (hz >= 600.0 && hz <= 3000.0 && hz >= f1 + 150.0)
        {
            f2 = hz;
            return true;
        }
    }
    return false;
}

void Engine::updateVowelWeights() noexcept
{
    const double x = padX.load (std::memory_order_relaxed), y = padY.load (std::memory_order_relaxed);
    std::array<double, 5> g {};
    double sum = 0.0;
    for (size_t k = 0; k < g.size(); ++k)
    {
        const double dx = x - padXFor (calibF2[k]), dy = y - padYFor (calibF1[k]);
        // The weight falls with the squared distance on the pad: 1 on the calibrated vowel, about
        // 0.61 at a distance of 0.16.
        sum += (g[k] = std::exp (-(dx * dx + dy * dy) / weightSpread));
    }

    // Dividing by the sum makes the weights add up to 1. When the voice is far from all five
    // vowels the sum is too small to divide by, and they share equally.
    for (size_t k = 0; k < g.size(); ++k)
        vowelWeights[k].store (sum > 1.0e-9 ? (float) (g[k] / sum) : 0.2f, std::memory_order_relaxed);
}

void Engine::sendVowelControllers (int32_t sampleOffset, EventList& out) noexcept
{
    const auto status = (uint8_t) (0xb0 | channelIndex);
    const auto sendOnChange = [&] (int32_t controller, float position, int32_t& last)
    {
        const auto v = (int32_t) std::lround (position * 127.0f);
        // A negative controller number means off. The last value is then left alone, so it still
        // records what was really sent.
        if (controller >= 0 && v != last)
        {
            out.add (sampleOffset, status, (uint8_t) controller, (uint8_t) v);
            last = v;
        }
    };
    sendOnChange (ccX, padX.load (std::memory_order_relaxed), lastPadXCc);
    sendOnChange (ccY, padY.load (std::memory_order_relaxed), lastPadYCc);

    if (ccVowel < 0)
        return;

    // A weight that wanders by one step is not worth a message, but the first
    // value always goes out: a receiver must not keep a stale value of a
    // controller that happens to start at 0.
    for (int32_t k = 0; k < 5; ++k)
    {
        const auto v = (int32_t) std::lround (vowelWeights[(size_t) k].load (std::memory_order_relaxed) * 127.0f);
        auto& last = lastVowelCc[(size_t) k];
        // After 60 was sent, 61 stays silent and 62 goes out.
        if (last < 0 || std::abs (v - last) > 1)
        {
            out.add (sampleOffset, status, (uint8_t) std::min (ccVowel + k, 127), (uint8_t) v);
            last = v;
        }
    }
}

} // namespace murmel
