/*
 * Times the voice path on a looped two-second test tone, once through the analysis engine by
 * itself and once through the complete processor callback. Both benchmarks take rate, block size
 * and response mode from the same argument table, and prepare their object and the tone before the
 * timed loop. Each iteration then handles one block, and the block size and rate go to
 * reportRealtime() at the end.
 */
#include "RealtimeCounter.h"
#include "params/ParameterIds.h"
#include "processor/MurmelProcessor.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Two seconds of a sung-like tone (vibrato and a few harmonics) with a pause,
// so the benchmark sees voiced and unvoiced hops alike.
std::vector<float> voiceLikeSignal (double rate)
{
    std::vector<float> signal ((size_t) (2.0 * rate));
    double phase = 0.0;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const double t = (double) i / rate;
        // The phase is summed sample by sample because the frequency moves: 220 Hz swings by 1 %
        // five times a second, between 217.8 and 222.2 Hz.
        phase += 2.0 * juce::MathConstants<double>::pi * 220.0 * (1.0 + 0.01 * std::sin (2.0 * juce::MathConstants<double>::pi * 5.0 * t)) / rate;
        const double level = t < 1.6 ? 0.1 : 0.0;
        signal[i] = (float) (level * (std::sin (phase) + 0.5 * std::sin (2.0 * phase) + 0.25 * std::sin (3.0 * phase)));
    }
    return signal;
}

struct VoiceCase
{
    double rate;
    int blockSize;
    bool snappy;

    // Reads the arguments by position, so their order must match the one voiceCases() passes.
    explicit VoiceCase (const benchmark::State& state)
        : rate ((double) state.range (0)), blockSize ((int) state.range (1)), snappy (state.range (2) != 0) {}
};
} // namespace

// The voice analysis alone: input stage, pitch detector and the per-hop steps.
static void voiceAnalysis (benchmark::State& state)
{
    const VoiceCase c (state);
    auto engine = std::make_unique<murmel::Engine>();
    engine->snappy = c.snappy;
    engine->prepare (c.rate);
    auto out = std::make_unique<murmel::EventList>();
    const auto signal = voiceLikeSignal (c.rate);

    size_t position = 0;
    for (auto _ : state)
    {
        // Starts over when a whole block no longer fits: at 44.1 kHz, 172 blocks of 512 use 88064
        // of the 88200 samples and the last 136 are skipped.
        if (position + (size_t) c.blockSize > signal.size())
            position = 0;
        out->clear();
        engine->analyseChunk (signal.data() + position, c.blockSize, *out);
        position += (size_t) c.blockSize;
        benchmark::DoNotOptimize (out->count);
    }
    reportRealtime (state, c.blockSize, c.rate);
}

// The same voice through the whole block callback at its default sounds.
static void voiceThroughProcessor (benchmark::State& state)
{
    const VoiceCase c (state);
    murmel::Processor processor;
    if (auto* response = processor.apvts.getParameter (murmel::ids::response))
        response->setValueNotifyingHost (c.snappy ? 1.0f : 0.0f);
    processor.prepareToPlay (c.rate, c.blockSize);
    const auto signal = voiceLikeSignal (c.rate);

    juce::AudioBuffer<float> buffer (2, c.blockSize);
    juce::MidiBuffer midi;
    // Reserved before the loop, so that events up to this size need no allocation while timing.
    midi.ensureSize (1 << 16);

    size_t position = 0;
    for (auto _ : state)
    {
        if (position + (size_t) c.blockSize > signal.size())
            position = 0;
        // processBlock() works in place, so the voice must be copied in again for every block.
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, signal.data() + position, c.blockSize);
        midi.clear();
        processor.processBlock (buffer, midi);
        position += (size_t) c.blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealtime (state, c.blockSize, c.rate);
}

// Two rates, two block sizes and both modes make eight runs per benchmark.
static void voiceCases (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "rate", "block", "snappy" });
    for (int rate : { 44100, 48000 })
        for (int block : { 64, 512 })
            for (int snappy : { 0, 1 })
                b->Args ({ rate, block, snappy });
}

BENCHMARK (voiceAnalysis)->Apply (voiceCases);
BENCHMARK (voiceThroughProcessor)->Apply (voiceCases);
