#pragma once

#include <benchmark/benchmark.h>

/** Adds the counter "xRealtime": seconds of audio processed per second of CPU time,
    so 100 means the code runs a hundred times faster than real time. */
inline void reportRealtime (benchmark::State& state, double samplesPerIteration, double sampleRate)
{
    state.counters["xRealtime"] = benchmark::Counter (samplesPerIteration / sampleRate * (double) state.iterations(),
                                                      benchmark::Counter::kIsRate);
}
