/*
 * Checks the transform against a Fourier sum worked out term by term, on random signals with fixed
 * seeds so that a failure repeats. setOrder picks the size before run changes the buffer in place,
 * which is why the tests keep the input aside for comparison. Neither direction is expected to
 * scale its result.
 */
#include "quento/dsp/FFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{
using Complex = std::complex<double>;

// Leaves out any 1/n factor, so a round trip through both directions comes back n times too large.
std::vector<Complex> plainDft (const std::vector<Complex>& x, bool inverse)
{
    const auto n = x.size();
    const double sign = inverse ? 1.0 : -1.0;
    std::vector<Complex> out (n);
    for (size_t k = 0; k < n; ++k)
    {
        Complex sum {};
        for (size_t t = 0; t < n; ++t)
        {
            // The index product is reduced first so the angle stays exact at large sizes.
            const double angle = sign * 2.0 * M_PI * (double) ((k * t) % n) / (double) n;
            sum += x[t] * Complex (std::cos (angle), std::sin (angle));
        }
        out[k] = sum;
    }
    return out;
}

std::vector<Complex> randomSignal (size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<Complex> x (n);
    for (auto& v : x)
        v = { dist (rng), dist (rng) };
    return x;
}

// Runs over the length of a, so b must be at least as long; two empty signals give 0.
double largestError (const std::vector<Complex>& a, const std::vector<Complex>& b)
{
    double worst = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max (worst, std::abs (a[i] - b[i]));
    return worst;
}

class FFTAgainstDft : public ::testing::TestWithParam<int> {};

TEST_P (FFTAgainstDft, matchesThePlainSumInBothDirections)
{
    const int order = GetParam();
    const size_t n = (size_t) 1 << order;
    quento::dsp::FFT fft;
    fft.setOrder (order);
    // An assertion that stops the test, because run gets a bare pointer and a larger size would go
    // past the n values.
    ASSERT_EQ (fft.getSize(), (int) n);

    for (bool inverse : { false, true })
    {
        // Order 3 gives seed 6 forward and 7 inverse, so no two cases share a signal.
        const auto input = randomSignal (n, (unsigned) order * 2 + inverse);
        auto data = input;
        fft.run (data.data(), inverse);
        // Rounding grows with the sum's size; the bound still catches any wrong
        // twiddle or permutation, which gives errors of order one.
        EXPECT_LT (largestError (data, plainDft (input, inverse)), 1.0e-12 * (double) n + 1.0e-12)
            << "order " << order << (inverse ? " inverse" : " forward");
    }
}

// 1 and 2 are the degenerate cases, 10 and 11 the pitch windows, 13 the key finder.
INSTANTIATE_TEST_SUITE_P (UsedSizes, FFTAgainstDft, ::testing::Values (0, 1, 2, 3, 10, 11, 13));

TEST (FFT, forwardThenInverseScalesBySize)
{
    quento::dsp::FFT fft;
    fft.setOrder (11);
    const auto input = randomSignal (2048, 7);
    auto data = input;
    fft.run (data.data(), false);
    fft.run (data.data(), true);
    for (auto& v : data)
        v /= 2048.0;
    EXPECT_LT (largestError (data, input), 1.0e-12);
}

// Going from 2048 points down to 8 shows up tables left over from the larger size.
TEST (FFT, reorderingToAnotherSizeRebuildsTheTables)
{
    quento::dsp::FFT fft;
    fft.setOrder (11);
    fft.setOrder (3);
    const auto input = randomSignal (8, 3);
    auto data = input;
    fft.run (data.data(), false);
    EXPECT_LT (largestError (data, plainDft (input, false)), 1.0e-12);
}

// Without setOrder there is no size to work with, so run must return with the value untouched.
TEST (FFT, unpreparedTransformLeavesDataAlone)
{
    quento::dsp::FFT fft;
    Complex value { 0.25, -0.5 };
    fft.run (&value, false);
    EXPECT_EQ (value, Complex (0.25, -0.5));
}

} // namespace
