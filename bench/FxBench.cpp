/*
 * Times the effects rack with its modules on, and the station with one deck set to play while
 * another records. Both process a small stereo block at 48 kHz and first do their slow set-up
 * outside the timed loop: the rack waits for its impulse response, the station records a take.
 * Each then reports its speed through reportRealtime, counting one block per iteration.
 */
#include "RealtimeCounter.h"
#include "sound/fx/FxRack.h"
#include "sound/station/StationAudio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
constexpr double rate = 48000.0;

struct StereoBlock
{
    explicit StereoBlock (int n) : buffer (2, n)
    {
        for (int i = 0; i < n; ++i)
        {
            // The phase steps differ so that left and right are not the same signal: at 48 kHz,
            // 0.03 radians per sample is about 229 Hz and 0.02 about 153 Hz.
            buffer.setSample (0, i, 0.3f * std::sin (0.03f * (float) i));
            buffer.setSample (1, i, 0.3f * std::sin (0.02f * (float) i));
        }
    }
    juce::AudioBuffer<float> buffer;
};

void fullRack (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    murmel::FxRack rack;
    rack.prepare (rate, blockSize);
    // Second argument 0 leaves the convolution out, to show its share.
    std::array<bool, murmel::numFxModules> on;
    on.fill (true);
    on[(size_t) murmel::FxModule::convolution] = state.range (1) != 0;
    const std::array<float, murmel::numFxParams> params { 3.0f, 2.0f, -1.0f, 4.0f, -18.0f, 3.0f, 6.0f,
        0.5f, 0.8f, 0.4f, 0.4f, 0.4f, 0.6f, 0.5f, 330.0f, 0.35f, 0.25f, 0.6f, 0.4f, 0.25f, 0.3f,
        0.15f, 0.35f, 0.3f, 9000.0f };

    // Wait until the 1.8 s response has been built on the loader thread and its
    // crossfade has finished, so the timed loop runs the real convolution.
    StereoBlock block (blockSize);
    // The deadline turns a response that never loads into a reported error instead of an endless
    // wait. With the convolution off, the loop is skipped altogether.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (on[(size_t) murmel::FxModule::convolution] && rack.convolution.getCurrentIRSize() < 1000
           && std::chrono::steady_clock::now() < deadline)
    {
        rack.process (block.buffer.getArrayOfWritePointers(), 2, blockSize, on.data(), params.data());
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    if (on[(size_t) murmel::FxModule::convolution] && rack.convolution.getCurrentIRSize() < 1000)
        state.SkipWithError ("impulse response not loaded");
    // Rounds up to at least 0.1 s of audio: 4800 / 512 gives 9, plus 1 makes 10 blocks, or 5120
    // samples.
    for (int i = 0; i < (int) (0.1 * rate) / blockSize + 1; ++i)
        rack.process (block.buffer.getArrayOfWritePointers(), 2, blockSize, on.data(), params.data());

    for (auto _ : state)
    {
        rack.process (block.buffer.getArrayOfWritePointers(), 2, blockSize, on.data(), params.data());
        benchmark::ClobberMemory();
    }
    reportRealtime (state, blockSize, rate);
}

void stationBlock (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    murmel::StationAudio station;
    station.prepare (rate);

    // A take on the coloured "Flat" deck to play back while "Angled" records.
    StereoBlock block (blockSize);
    station.decks[2].command.store ((int32_t) murmel::DeckCommand::record);
    // Whole blocks covering about 19 s: 912000 / 512 gives 1781 calls. They run before the timed
    // loop, so making the take costs the result nothing.
    for (int i = 0; i < (int) (19.0 * rate) / blockSize; ++i)
        station.process (block.buffer.getArrayOfWritePointers(), blockSize);
    station.plateActive.store (1.0f);
    station.plateStatic.store (0.5f);

    // Starting from 0 makes the first timed block issue both commands, so no separate start is
    // needed.
    int chunk = 0;
    for (auto _ : state)
    {
        // Restart both decks now and then so they keep working for the whole run.
        if (chunk++ % 2048 == 0)
        {
            station.decks[2].command.store ((int32_t) murmel::DeckCommand::play);
            station.decks[1].command.store ((int32_t) murmel::DeckCommand::record);
        }
        station.process (block.buffer.getArrayOfWritePointers(), blockSize);
        benchmark::ClobberMemory();
    }
    reportRealtime (state, blockSize, rate);
}
} // namespace

BENCHMARK (fullRack)->ArgsProduct ({ { 64, 256, 512 }, { 1, 0 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (stationBlock)->Arg (64)->Arg (256)->Arg (512)->Unit (benchmark::kMicrosecond);
