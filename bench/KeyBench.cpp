// The key finder is fed inside the audio callback, so what matters is its worst
// single call (the chunk that completes an analysis frame) against the period of
// one device block. The worst input is one with as many spectral peaks as the
// search allows: a comb of equal sines three FFT bins apart.

#include "RealtimeCounter.h"
#include "common/HarmonicScanReference.h"
#include "cadenzo/KeyDetector.h"
#include "processor/voice/Engine.h"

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

    double total = 0.0, slowest = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        feed (block);
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (seconds);
        total += seconds;
        slowest = std::max (slowest, seconds);
        feed (hopInput - block);
    }

    // The mean is the cost of the frame call; the slowest one seen also holds
    // whatever the scheduler added on a busy machine.
    const double period = block / deviceRate;
    state.counters["frameCallOverBlockPeriod"] = total / (double) state.iterations() / period;
    state.counters["slowestSeenOverBlockPeriod"] = slowest / period;
}

void KeyFinderFrameCallFullBand (benchmark::State& state) { feedWorstCalls (state, 0.0, 6000.0); }
void KeyFinderFrameCallSprinkleBand (benchmark::State& state) { feedWorstCalls (state, 80.0, 2100.0); }

using murmel::test::fullHarmonicScan;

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
        fullHarmonicScan (peaks);
        benchmark::DoNotOptimize (peaks.data());
    }
    state.counters["peaks"] = (double) peaks.size();
}
/** One vowel analysis (it runs on every second voiced hop) over the pitch ring
    holding a sung "ah", with the controllers on. */
void VowelAnalysisPerHop (benchmark::State& state)
{
    auto engine = std::make_unique<murmel::Engine>();
    engine->prepare (deviceRate);
    engine->vowelOn = true;
    engine->calibF1 = { 750.0f, 480.0f, 300.0f, 480.0f, 330.0f };
    engine->calibF2 = { 1250.0f, 2000.0f, 2300.0f, 900.0f, 800.0f };

    // 150 Hz pulses through resonators at 600 and 1000 Hz, at the analysis rate.
    const double rate = engine->analysisRate;
    std::vector<double> ring ((size_t) murmel::Engine::pitchRingSize, 0.0);
    for (double t = 0.0; t < (double) ring.size(); t += rate / 150.0)
        ring[(size_t) t] = 1.0;
    for (double f : { 600.0, 1000.0 })
    {
        const double r = std::exp (-3.14159265358979 * 80.0 / rate), a1 = -2.0 * r * std::cos (twoPi * f / rate), a2 = r * r;
        double y1 = 0.0, y2 = 0.0;
        for (auto& x : ring)
        {
            const double y = x - a1 * y1 - a2 * y2;
            y2 = y1;
            y1 = x = y;
        }
    }
    for (size_t i = 0; i < ring.size(); ++i)
        engine->pitchRing[i] = (float) (0.01 * ring[i]);

    auto out = std::make_unique<murmel::EventList>();
    for (auto _ : state)
    {
        out->clear();
        engine->lastPadXCc = -1; // keep the controller path busy on every call
        engine->vowelHop (0, *out);
        benchmark::DoNotOptimize (out->count);
    }
    if (engine->formant1.load() <= 0.0f)
        state.SkipWithError ("no formants found");

    // Two hops of device input pass for every vowel analysis.
    reportRealtime (state, 2.0 * murmel::Engine::hopLength * engine->decimation, deviceRate);
}
} // namespace

BENCHMARK (VowelAnalysisPerHop)->Unit (benchmark::kMicrosecond);
BENCHMARK (KeyFinderFrameCallFullBand)->Arg (64)->Arg (256)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (KeyFinderFrameCallSprinkleBand)->Arg (64)->Arg (256)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (HarmonicSuppressionWindowed)->Unit (benchmark::kMicrosecond);
BENCHMARK (HarmonicSuppressionFullScan)->Unit (benchmark::kMicrosecond);
