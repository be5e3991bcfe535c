#include "processor/MurmelProcessor.h"

#include <benchmark/benchmark.h>

// Saving and restoring a state that holds many zones, as a large pack leaves it
// at quit. "zones/s" should stay about the same from 1 000 zones to 100 000: the
// work grows with the zones, not with their square.
namespace
{
murmel::SampleMap mapOf (int count)
{
    murmel::SampleMap map;
    map.zones.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        murmel::SampleZone z;
        z.file = "/home/someone/Samples/Grand Concert Piano/Piano ff " + juce::String (i).paddedLeft ('0', 6) + ".wav";
        z.root = i % 128;
        z.lowKey = i % 128;
        z.highKey = i % 128;
        z.lowVel = 1 + i % 100;
        z.highVel = 127;
        z.end = 44100 + i;
        z.mode = murmel::PlayMode::loop;
        z.gain = -3.5f;
        z.tune = 12.25f;
        z.pan = -0.5f;
        map.zones.push_back ({ z, nullptr, 44100.0 });
    }
    return map;
}

juce::MemoryBlock stateWithZones (int count)
{
    murmel::Processor source;
    source.sampler.installMap (mapOf (count));
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}

// Lets the reloads the restores posted run (they find their processor gone).
void drainMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

void zonesPerSecond (benchmark::State& state)
{
    state.counters["zones/s"] = benchmark::Counter ((double) state.range (0) * (double) state.iterations(),
                                                    benchmark::Counter::kIsRate);
}

/** Restores the state of that many zones into a new processor per iteration; with
    reload, the time also covers the zone reload the restore posts, until its map is
    installed. Building and destroying the processor is not timed. */
void timeRestores (benchmark::State& state, bool reload)
{
    const auto zones = (size_t) state.range (0);
    const auto block = stateWithZones ((int) zones);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto target = std::make_unique<murmel::Processor>();
        state.ResumeTiming();

        target->setStateInformation (block.getData(), (int) block.getSize());
        while (reload && target->sampler.sharedMap->zones.size() != zones)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        state.PauseTiming();
        target.reset();
        drainMessages();
        state.ResumeTiming();
    }
    zonesPerSecond (state);
}

void stateRestore (benchmark::State& state)
{
    timeRestores (state, false);
}
BENCHMARK (stateRestore)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);

void stateSave (benchmark::State& state)
{
    murmel::Processor source;
    source.sampler.installMap (mapOf ((int) state.range (0)));
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        source.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
    zonesPerSecond (state);
}
BENCHMARK (stateSave)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);

// The whole way to a playable map: the restore, then the reload it posts, whose
// files (absent here) the loader tries one by one.
void stateRestoreAndReload (benchmark::State& state)
{
    timeRestores (state, true);
}
BENCHMARK (stateRestoreAndReload)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
} // namespace
