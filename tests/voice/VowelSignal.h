/*
 * Builds test vowels with known formants by filtering a pulse train and scaling the result to a
 * chosen peak.
 */
#pragma once

#include <cmath>
#include <initializer_list>
#include <vector>

namespace murmel::test
{

/** A sung vowel: a pulse train at the pitch through two-pole resonators in series,
    one per formant, scaled to the given peak. */
inline std::vector<float> vowel (double sampleRate, double seconds, double pitchHz,
                                 std::initializer_list<double> formants, double peak = 0.3,
                                 double bandwidthHz = 80.0)
{
    std::vector<double> signal ((size_t) std::lround (seconds * sampleRate), 0.0);
    const double period = sampleRate / pitchHz;
    // The position keeps its fraction and only the index is cut: at 48000 Hz and 220 Hz the period
    // is 218.18, so rounding errors never add up and the mean pitch holds.
    for (double t = 0.0; t < (double) signal.size(); t += period)
        signal[(size_t) t] = 1.0;

    for (double f : formants)
    {
        // A wider bandwidth gives a smaller pole radius and a faster decay; 80 Hz at 48000 Hz
        // gives about 0.995.
        const double r = std::exp (-M_PI * bandwidthHz / sampleRate);
        const double a1 = -2.0 * r * std::cos (2.0 * M_PI * f / sampleRate), a2 = r * r;
        double y1 = 0.0, y2 = 0.0;
        for (auto& x : signal)
        {
            const double y = x - a1 * y1 - a2 * y2;
            y2 = y1;
            y1 = y;
            // Written back in place so the next formant filters this one's output.
            x = y;
        }
    }

    // The tiny floor avoids dividing by zero when the signal is all zeros.
    double largest = 1.0e-12;
    for (auto v : signal)
        largest = std::max (largest, std::abs (v));
    std::vector<float> out (signal.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (float) (peak * signal[i] / largest);
    return out;
}

} // namespace murmel::test
