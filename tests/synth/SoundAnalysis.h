/*
 * Measures rendered sound for the synth tests: level, brightness and pitch period, each from a
 * plain sample vector and a start index. Reads stop at the end of the vector, and silence or too
 * short a range yields a number instead of a division by zero.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace murmel::test
{

// Averages over the samples that exist, not over the count asked for; an empty range gives 0.
inline double rms (const std::vector<float>& x, size_t from, size_t count)
{
    double sum = 0.0;
    const size_t end = std::min (x.size(), from + count);
    for (size_t i = from; i < end; ++i)
        sum += (double) x[i] * x[i];
    return end > from ? std::sqrt (sum / (double) (end - from)) : 0.0;
}

// The floor keeps log10 away from zero, so silence reads as -180 dB.
inline double toDb (double level) { return 20.0 * std::log10 (std::max (level, 1.0e-9)); }

/** Spectral centroid in Hz of a Hann-windowed 4096-sample frame starting at from. */
inline double spectralCentroid (const std::vector<float>& x, size_t from, double sampleRate)
{
    constexpr int order = 12, size = 1 << order;
    juce::dsp::FFT fft (order);
    // The in-place transform needs room for twice the FFT size.
    std::vector<float> frame (2 * size, 0.0f);
    for (int i = 0; i < size && from + (size_t) i < x.size(); ++i)
        frame[(size_t) i] = x[from + (size_t) i]
                            * (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (size - 1)));
    fft.performFrequencyOnlyForwardTransform (frame.data());
    double weighted = 0.0, total = 0.0;
    // Starts at bin 1 so that a DC offset cannot pull the centroid down.
    for (int k = 1; k < size / 2; ++k)
    {
        weighted += (double) frame[(size_t) k] * k * sampleRate / size;
        total += frame[(size_t) k];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

/** Mean distance in samples between upward zero crossings in [from, from + count),
    with linear interpolation of each crossing. */
inline double meanPeriod (const std::vector<float>& x, size_t from, size_t count)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    const size_t end = std::min (x.size(), from + count);
    for (size_t i = from + 1; i < end; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Going from -0.25 to 0.75 crosses a quarter of the way, at i - 1 + 0.25.
            const double t = (double) (i - 1) + (double) x[i - 1] / ((double) x[i - 1] - (double) x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    // Two crossings enclose one period, hence the minus one.
    return crossings > 1 ? (last - first) / (crossings - 1) : 0.0;
}

} // namespace murmel::test
