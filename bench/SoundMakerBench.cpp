#include "RealtimeCounter.h"

#include "sound/station/SoundMaker.h"

// The sound maker's longest sound, 8 s at 48 kHz, made in one go on the message
// thread: "xRealtime" is seconds of sound made per second of CPU time.
namespace
{
void makeEightSeconds (benchmark::State& state)
{
    murmel::SoundSpec spec;
    spec.kind = (int32_t) state.range (0);
    spec.seconds = 8.0;
    spec.tape = 0.3f; // the most work: every stage runs (the hiss skips the tape stage)
    state.SetLabel (murmel::soundKindNames()[(size_t) spec.kind]);
    for (auto _ : state)
    {
        ++spec.seed;
        benchmark::DoNotOptimize (murmel::SoundMaker::make (spec, 48000.0).getReadPointer (0));
    }
    reportRealtime (state, 8.0 * 48000.0, 48000.0);
}
BENCHMARK (makeEightSeconds)->DenseRange (0, murmel::numSoundKinds - 1)->Unit (benchmark::kMillisecond);
} // namespace
