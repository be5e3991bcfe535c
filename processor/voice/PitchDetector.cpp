#include "processor/voice/Engine.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

void Engine::preparePitchDetector()
{
    decimation = (int32_t) std::lround (sampleRate / 22050.0);
    if (decimation < 2)
        decimation = 1;
    analysisRate = sampleRate / decimation;

    // Two sections with Q 0.54 and 1.31 make a fourth-order Butterworth low-pass.
    const double cutoff = std::min (0.45 * sampleRate, 0.42 * analysisRate);
    antiAlias[0].designLowPass (cutoff, sampleRate, 0.54);
    antiAlias[1].designLowPass (cutoff, sampleRate, 1.31);
    for (auto& section : antiAlias)
        section.reset();

    pitchRing.fill (0.0f);
    pitchRingWrite = 0;
    decimCounter = 0;
    hopFill = 0;
    hopCount = 0;
    noteHistory = { -1.0, -1.0, -1.0 };
    prevNote = -1.0;
    fftSnappy.setOrder (10);
    fftSteady.setOrder (11);
}

bool Engine::pitchSample (double y) noexcept
{
    const double filtered = antiAlias[1].process (antiAlias[0].process (y));

    if (++decimCounter < decimation)
        return false;

    decimCounter = 0;
    pitchRing[(size_t) pitchRingWrite] = (float) filtered;
    pitchRingWrite = (pitchRingWrite + 1) & (pitchRingSize - 1);

    if (++hopFill < hopLength)
        return false;

    hopFill = 0;
    return true;
}

void Engine::unvoicedHop (float hopClarity) noexcept
{
    clarity.store (hopClarity, std::memory_order_relaxed);
    voiced.store (false, std::memory_order_relaxed);
    noteHistory = { -1.0, -1.0, -1.0 };

    if (unvoicedTime > 0.25)
        prevNote = -1.0;
}

double Engine::periodicMatch (int32_t lag, int32_t window, double energy) const noexcept
{
    // The two stretches that the difference function compares at this lag: the
    // window without its last lag samples, and without its first.
    double firstSamples = 0.0, lastSamples = 0.0;
    for (int32_t j = 0; j < lag; ++j)
    {
        firstSamples += frame[(size_t) j] * frame[(size_t) j];
        lastSamples += frame[(size_t) (window - 1 - j)] * frame[(size_t) (window - 1 - j)];
    }

    const double early = energy - lastSamples, late = energy - firstSamples;
    if (early <= 1.0e-12 || late <= 1.0e-12)
        return 0.0;

    // nsdf = 2 r / (early + late); the match is r / sqrt (early * late).
    return nsdf[(size_t) lag] * (early + late) / (2.0 * std::sqrt (early * late));
}

double Engine::periodicMatchPeak (int32_t lag, int32_t window, double energy) const noexcept
{
    const double a = periodicMatch (lag - 1, window, energy), b = periodicMatch (lag, window, energy),
                 e = periodicMatch (lag + 1, window, energy);
    const double den = a - 2.0 * b + e;
    return std::abs (den) > 1.0e-12 ? b - 0.125 * (a - e) * (a - e) / den : b;
}

void Engine::pitchHop() noexcept
{
    const int32_t window = snappy ? 512 : 1024;
    const int32_t size = 2 * window;
    const auto& fft = snappy ? fftSnappy : fftSteady;

    double energy = 0.0;
    for (int32_t j = 0; j < window; ++j)
    {
        const double x = pitchRing[(size_t) ((pitchRingWrite - window + j) & (pitchRingSize - 1))];
        frame[(size_t) j] = x;
        energy += x * x;
    }

    if (energy < 1.0e-10 || fft.getSize() != size)
        return unvoicedHop (0.0f);

    // Autocorrelation through the power spectrum; the zero padding keeps it linear.
    for (int32_t j = 0; j < window; ++j)
        spectrum[(size_t) j] = { frame[(size_t) j], 0.0 };
    std::fill (spectrum.begin() + window, spectrum.begin() + size, std::complex<double> {});

    fft.run (spectrum.data(), false);
    for (int32_t k = 0; k < size; ++k)
    {
        const auto& bin = spectrum[(size_t) k];
        spectrum[(size_t) k] = { bin.real() * bin.real() + bin.imag() * bin.imag(), 0.0 };
    }
    fft.run (spectrum.data(), true);

    const double scale = 1.0 / size;
    const int32_t maxLag = std::min (window / 2, (int32_t) (analysisRate / 50.0));
    const int32_t minLag = std::max ((int32_t) 2, (int32_t) (analysisRate / 1500.0));

    double m = 2.0 * energy;
    nsdf[0] = m > 1.0e-12 ? 2.0 * spectrum[0].real() * scale / m : 0.0;
    for (int32_t tau = 1; tau <= maxLag; ++tau)
    {
        const double early = frame[(size_t) (tau - 1)], late = frame[(size_t) (window - tau)];
        m -= early * early + late * late;
        nsdf[(size_t) tau] = m > 1.0e-12 ? 2.0 * spectrum[(size_t) tau].real() * scale / m : 0.0;
    }

    if (minLag >= maxLag)
        return unvoicedHop (0.0f);

    // Step over the lobe around lag 0. It is followed from lag 1: when it ends
    // before the shortest lag, the peaks below that lag must still be seen, or
    // a voice above the range would be read at a subharmonic.
    int32_t tau = 1;
    while (tau <= maxLag && nsdf[(size_t) tau] > 0.0)
        ++tau;
    if (tau > maxLag)
        return unvoicedHop (0.0f);

    int32_t numMaxima = 0;
    double best = 0.0;
    while (numMaxima < maxKeyMaxima)
    {
        while (tau <= maxLag && nsdf[(size_t) tau] <= 0.0)
            ++tau;
        if (tau > maxLag)
            break;

        int32_t peak = tau;
        for (; tau <= maxLag && nsdf[(size_t) tau] > 0.0; ++tau)
            if (nsdf[(size_t) tau] > nsdf[(size_t) peak])
                peak = tau;

        keyMaxima[(size_t) numMaxima++] = peak;
        best = std::max (best, nsdf[(size_t) peak]);
    }

    if (numMaxima == 0 || best < 0.3)
        return unvoicedHop (0.0f);

    int32_t lag = keyMaxima[0];
    for (int32_t k = 0; k < numMaxima; ++k)
    {
        if (nsdf[(size_t) keyMaxima[(size_t) k]] >= 0.88 * best)
        {
            lag = keyMaxima[(size_t) k];
            break;
        }
    }

    // A peak below the shortest lag is a pitch above the range; a peak at the
    // longest lag is a lobe still rising when the search ends, whose real peak
    // (a pitch below the range) lies beyond it. Neither is a usable period.
    if (lag < minLag || lag >= maxLag)
        return unvoicedHop (0.0f);

    // When the voice's second harmonic outweighs its fundamental, the pick can land
    // on half the period while the note just sung lies an octave below. But a voice
    // that truly leaps up an octave matches itself two periods on nearly as well as
    // one period on, so only a clearly better match at the doubled lag shows a
    // fundamental that repeats there. The match leaves out level changes inside the
    // window, which would favour the shorter lag while a held note fades out.
    if (prevNote > 0.0 && 2 * lag < maxLag)
    {
        const double expected = analysisRate / ((double) a4 * std::pow (2.0, (prevNote - 69.0) / 12.0));
        if (std::abs (2 * lag - expected) < 0.06 * expected
            && periodicMatchPeak (2 * lag, window, energy) > periodicMatchPeak (lag, window, energy) + 0.01)
            lag *= 2;
    }

    const double c = nsdf[(size_t) lag];
    double period = lag;
    {
        const double a = nsdf[(size_t) (lag - 1)], b = c, e = nsdf[(size_t) (lag + 1)];
        const double den = a - 2.0 * b + e;
        if (std::abs (den) > 1.0e-12)
            period = lag + 0.5 * (a - e) / den;
    }

    const double f = period > 0.0 ? analysisRate / period : 0.0;
    const bool isVoiced = c >= 0.8 && hopLevelDb > gate && f >= 55.0 && f <= 1500.0;

    clarity.store ((float) c, std::memory_order_relaxed);
    voiced.store (isVoiced, std::memory_order_relaxed);

    if (! isVoiced)
    {
        noteHistory = { -1.0, -1.0, -1.0 };
        if (unvoicedTime > 0.25)
            prevNote = -1.0;
        return;
    }

    const double note = 12.0 * std::log2 (f / (double) a4) + 69.0;
    noteHistory = { noteHistory[1], noteHistory[2], note };

    double median = note;
    if (noteHistory[0] > 0.0 && noteHistory[1] > 0.0)
        median = std::clamp (note, std::min (noteHistory[0], noteHistory[1]),
                             std::max (noteHistory[0], noteHistory[1]));

    prevNote = median;
    pitchHz.store ((float) f, std::memory_order_relaxed);
    pitchNote.store ((float) median, std::memory_order_relaxed);
}

} // namespace murmel
