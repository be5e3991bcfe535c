#pragma once

#include <cmath>

namespace quento::dsp
{

/** One second-order section in double precision, transposed direct form II.
    The designs keep the state, so a redesign while sound flows does not click. */
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;

    double process (double x) noexcept
    {
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    void reset() noexcept { s1 = s2 = 0.0; }

    void designLowPass (double frequency, double sampleRate, double q) noexcept
    {
        const double w = 2.0 * 3.14159265358979323846 * frequency / sampleRate;
        const double alpha = std::sin (w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double cosW = std::cos (w);
        b0 = b2 = (1.0 - cosW) / 2.0 / a0;
        b1 = (1.0 - cosW) / a0;
        a1 = -2.0 * cosW / a0;
        a2 = (1.0 - alpha) / a0;
    }

    void designHighPass (double frequency, double sampleRate, double q) noexcept
    {
        const double w = 2.0 * 3.14159265358979323846 * frequency / sampleRate;
        const double alpha = std::sin (w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double cosW = std::cos (w);
        b0 = b2 = (1.0 + cosW) / 2.0 / a0;
        b1 = -(1.0 + cosW) / a0;
        a1 = -2.0 * cosW / a0;
        a2 = (1.0 - alpha) / a0;
    }
};

} // namespace quento::dsp
