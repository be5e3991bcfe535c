#include "processor/state/PackReader.h"

#include <benchmark/benchmark.h>

// Reading a pack of many zones, as OPEN PACK does before it hands them over:
// "zones/s" should stay about the same from 1 000 zones to 100 000.
namespace
{
juce::File packOf (int count)
{
    auto folder = juce::File::createTempFile ("murmel-bench-pack.murmel");
    folder.getChildFile ("samples").createDirectory();

    // Zones with only their file and keys, as a pack made by hand holds them, so a
    // hundred thousand fit within the largest pack file read.
    juce::Array<juce::var> zones;
    for (int i = 0; i < count; ++i)
    {
        auto* zone = new juce::DynamicObject();
        zone->setProperty ("file", "samples/p" + juce::String (i).paddedLeft ('0', 6) + ".wav");
        zone->setProperty ("lowKey", i % 128);
        zone->setProperty ("highKey", i % 128);
        zones.add (juce::var (zone));
    }

    auto* pack = new juce::DynamicObject();
    pack->setProperty ("format", "murmel-pack");
    pack->setProperty ("version", 1);
    pack->setProperty ("name", "Bench");
    pack->setProperty ("zones", zones);
    pack->setProperty ("board", "<BOARD><ITEM kind=\"pad\" label=\"A &amp; B\"/></BOARD>");
    folder.getChildFile ("pack.json").replaceWithText (juce::JSON::toString (juce::var (pack), true));
    return folder;
}

void packRead (benchmark::State& state)
{
    const auto folder = packOf ((int) state.range (0));
    for (auto _ : state)
    {
        auto pack = murmel::readPack (folder);
        if (! pack || pack->zones.size() != (size_t) state.range (0))
            state.SkipWithError ("the pack lost zones");
        benchmark::DoNotOptimize (pack);
    }
    state.counters["zones/s"] = benchmark::Counter ((double) state.range (0) * (double) state.iterations(),
                                                    benchmark::Counter::kIsRate);
    folder.deleteRecursively();
}
BENCHMARK (packRead)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
} // namespace
