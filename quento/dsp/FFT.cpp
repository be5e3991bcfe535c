/*
 * Computes a complex Fourier transform in place by moving the values to bit-reversed positions,
 * then merging them in passes of doubling length. Both steps read tables that setOrder builds for
 * one size, so it has to come before run, which returns at once while the size is 0.
 */
#include "FFT.h"

#include <cmath>
#include <utility>

namespace quento::dsp
{

void FFT::setOrder (int32_t order)
{
    size = (int32_t) 1 << order;

    bitReverse.assign ((size_t) size, 0);
    for (int32_t i = 0; i < size; ++i)
    {
        int32_t reversed = 0;
        // With order 3, index 1 (001) becomes 4 (100) and 6 (110) becomes 3 (011).
        for (int32_t bit = 0; bit < order; ++bit)
            if ((i >> bit) & 1)
                reversed |= 1 << (order - 1 - bit);
        bitReverse[(size_t) i] = reversed;
    }

    twiddles.clear();
    if (size < 2)
        return;

    // Half a turn is enough: the other half are the negatives, which run gets by subtracting.
    twiddles.resize ((size_t) (size / 2));
    const double step = -2.0 * 3.14159265358979323846 / (double) size;
    for (int32_t j = 0; j < size / 2; ++j)
        twiddles[(size_t) j] = { std::cos (step * j), std::sin (step * j) };
}

void FFT::run (std::complex<double>* data, bool inverse) const noexcept
{
    if (size < 1)
        return;

    for (int32_t i = 0; i < size; ++i)
    {
        const auto j = bitReverse[(size_t) i];
        // Each pair comes up twice, so swapping only when i < j keeps the second visit from
        // undoing the first.
        if (i < j)
            std::swap (data[i], data[j]);
    }

    // The products are written out by hand: the library's complex multiply
    // takes a slow path to handle infinities that never occur here.
    const double sign = inverse ? -1.0 : 1.0;
    for (int32_t length = 2; length <= size; length <<= 1)
    {
        const int32_t half = length / 2;
        // Shorter passes step through the full-size table: size 8 at length 4 uses entries 0 and
        // 2.
        const int32_t stride = size / length;

        for (int32_t start = 0; start < size; start += length)
        {
            for (int32_t j = 0; j < half; ++j)
            {
                const auto& w = twiddles[(size_t) (j * stride)];
                const double wr = w.real(), wi = sign * w.imag();
                auto& upper = data[start + j];
                auto& lower = data[start + j + half];
                const double tr = wr * lower.real() - wi * lower.imag();
                const double ti = wr * lower.imag() + wi * lower.real();
                const double ur = upper.real(), ui = upper.imag();
                upper = { ur + tr, ui + ti };
                lower = { ur - tr, ui - ti };
            }
        }
    }
}

} // namespace quento::dsp
