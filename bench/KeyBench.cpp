// The key finder is fed inside the audio callback, so what matters is its worst
// single call (the chunk that completes an analysis frame) against the period of
// one device block. The worst input is one with as many spectral peaks as the
// search allows: a comb of equal sines three FFT bins apart.

#include "cadenzo/KeyDetector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr double deviceRate = 48000.0;
constexpr double twoPi = 6.283185307179586;

/** One period (8192 decimated samples) of a comb with a sine on every third bin up to 6 kHz. */
const std::vector<float>& peakComb()
{
    static const std::vector<float> signal = []
    {
        const int decimation = 4;
        const int length = cadenzo::KeyDetector::frameSize * decimation;
        std::vector<double> sum ((size_t) length, 0.0);
        std::mt19937 random (3);
        std::uniform_real_distribution<double> phase (0.0, twoPi);
        for (int bin = 3; bin < 4093; bin += 3)
        {
            const double step = twoPi * bin / cadenzo::KeyDetector::frameSize / decimation;
            const double start = phase (random);
            for (int i = 0; i < length; ++i)
                sum[(size_t) i] += std::sin (start + step * i);
        }
        double peak = 0.0;
        for (auto v : sum)
            peak = std::max (peak, std::abs (v));
        std::vector<float> out ((size_t) length);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = (float) (0.5 * sum[i] / peak);
        return out;
    }();
    return signal;
}

void feedWorstCalls (benchmark::State& state, double minHz, double maxHz)
{
    const int block = (int) state.range (0);
    const auto& comb = peakComb();
    auto detector = std::make_unique<cadenzo::KeyDetector>();
    detector->prepare (deviceRate);
    detector->minHz = minHz;
    detector->maxHz = maxHz;

    size_t position = 0;
    const auto feed = [&] (int count)
    {
        while (count > 0)
        {
            const int n = std::min (count, (int) (comb.size() - position));
            detector->process (comb.data() + position, n);
            position = (position + (size_t) n) % comb.size();
            count -= n;
        }
    };

    // Fill the ring so that every timed call below completes one frame.
    const int hopInput = cadenzo::KeyDetector::hopSize * detector->getDecimation();
    feed (cadenzo::KeyDetector::frameSize * detector->getDecimation() - block);

    double worst = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        feed (block);
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (seconds);
        worst = std::max (worst, seconds);
        feed (hopInput - block);
    }

    const double period = block / deviceRate;
    state.counters["worstCallUs"] = worst * 1e6;
    state.counters["worstOverBlockPeriod"] = worst / period;
}

void KeyFinderFrameCallFullBand (benchmark::State& state) { feedWorstCalls (state, 0.0, 6000.0); }
void KeyFinderFrameCallSprinkleBand (benchmark::State& state) { feedWorstCalls (state, 80.0, 2100.0); }

/** The plain scan of every lower peak that the windowed search replaced, kept here
    to show what the windows save. */
void fullScan (std::vector<cadenzo::KeyDetector::Peak>& peaks)
{
    for (size_t p = 0; p < peaks.size(); ++p)
        for (size_t q = 0; q < p && peaks[q].freq < peaks[p].freq; ++q)
            for (double h : { 3.0, 5.0, 6.0 })
                if (std::abs (peaks[p].freq / (h * peaks[q].freq) - 1.0) < 0.012
                    && peaks[q].weight > 0.3 * peaks[p].weight)
                {
                    peaks[p].weight *= 0.35;
                    break;
                }
}

std::vector<cadenzo::KeyDetector::Peak> mostPeaks()
{
    std::vector<cadenzo::KeyDetector::Peak> peaks;
    for (int bin = 3; bin < 4093; bin += 3)
        peaks.push_back ({ bin * 12000.0 / 8192.0, 0.8 });
    return peaks;
}

void HarmonicSuppressionWindowed (benchmark::State& state)
{
    const auto source = mostPeaks();
    auto peaks = source;
    for (auto _ : state)
    {
        peaks = source;
        cadenzo::KeyDetector::suppressHarmonics (peaks.data(), (int32_t) peaks.size());
        benchmark::DoNotOptimize (peaks.data());
    }
    state.counters["peaks"] = (double) peaks.size();
}

void HarmonicSuppressionFullScan (benchmark::State& state)
{
    const auto source = mostPeaks();
    auto peaks = source;
    for (auto _ : state)
    {
        peaks = source;
        fullScan (peaks);
        benchmark::DoNotOptimize (peaks.data());
    }
    state.counters["peaks"] = (double) peaks.size();
}
} // namespace

BENCHMARK (KeyFinderFrameCallFullBand)->Arg (64)->Arg (256)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (KeyFinderFrameCallSprinkleBand)->Arg (64)->Arg (256)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (HarmonicSuppressionWindowed)->Unit (benchmark::kMicrosecond);
BENCHMARK (HarmonicSuppressionFullScan)->Unit (benchmark::kMicrosecond);
