#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace quento::dsp
{

/** An in-place, iterative radix-2 complex FFT in double precision. The tables are
    built by setOrder (never on the audio thread); run only reads them, so one
    object may be used from the audio thread. Neither direction scales: a forward
    transform followed by an inverse one multiplies the data by the size. */
class FFT
{
public:
    /** Prepares the tables for size 1 << order. */
    void setOrder (int32_t order);

    /** Transforms size values in place; inverse uses the conjugate twiddles. */
    void run (std::complex<double>* data, bool inverse) const noexcept;

    int32_t getSize() const noexcept { return size; }

private:
    int32_t size = 0;
    std::vector<int32_t> bitReverse;
    std::vector<std::complex<double>> twiddles;
};

} // namespace quento::dsp
