/*
 * Measures one processor that is prepared once and then fed the same sine block on every
 * iteration, with the speed reported through reportRealtime.
 */
#include "RealtimeCounter.h"
#include "processor/MurmelProcessor.h"

#include <cmath>

// The processor with its default settings on a voice-like input: the baseline every
// engine adds to.
static void pipelineAtDefaults (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const double rate = 48000.0;
    murmel::Processor processor;
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    for (int i = 0; i < blockSize; ++i)
        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, i, 0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / rate));
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    for (auto _ : state)
    {
        // The buffer is processed in place, so each pass needs the input afresh. Passing true
        // keeps the existing allocation, which leaves memory management out of the timing.
        buffer.makeCopyOf (input, true);
        midi.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealtime (state, blockSize, rate);
}
BENCHMARK (pipelineAtDefaults)->Arg (64)->Arg (512);
