#include "RealtimeCounter.h"
#include "common/TestVoice.h"
#include "processor/MurmelProcessor.h"

// How long a singer waits for the note: from the first sample of a sung note
// (its attack) to the sample of its note-on, through the whole processor.
// Reported as the counter "latencyMs" beside the speed as a ratio to real time.
static void latencySungOnsetToNoteOn (benchmark::State& state)
{
    const double rate = 48000.0;
    const int blockSize = 256;
    const double hz = (double) state.range (0);

    const auto take = murmel::test::renderTestVoice ({ { hz, 0.4, 0.1 } });
    const auto onset = take.noteStarts.front();

    murmel::Processor processor;
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    int64_t noteOnAt = -1;
    int64_t samples = 0;

    for (auto _ : state)
    {
        processor.prepareToPlay (rate, blockSize);
        noteOnAt = -1;

        for (int start = 0; start + blockSize <= (int) take.samples.size() && noteOnAt < 0; start += blockSize)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, take.samples.data() + start, blockSize);
            midi.clear();
            processor.processBlock (block, midi);
            samples += blockSize;

            for (const auto m : midi)
                if (m.getMessage().isNoteOn())
                {
                    noteOnAt = start + m.samplePosition;
                    break;
                }
        }
    }

    if (noteOnAt < 0)
    {
        state.SkipWithError ("no note-on");
        return;
    }

    state.counters["latencyMs"] = (double) (noteOnAt - onset) * 1000.0 / rate;
    state.counters["xRealtime"] = benchmark::Counter ((double) samples / rate, benchmark::Counter::kIsRate);
}
BENCHMARK (latencySungOnsetToNoteOn)->Arg (110)->Arg (220)->Arg (440)->Unit (benchmark::kMillisecond);
