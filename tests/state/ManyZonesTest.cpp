#include "common/AllocationGuard.h"
#include "common/ProcessorFixture.h"
#include "common/ZoneLoads.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace murmel;
using namespace murmel::test;

// A large pack opens as tens of thousands of zones, and the state saved at quit
// holds them all in one attribute of escaped quotes: the next start must read it
// in time that grows with the zones, and give every zone back.
namespace
{
// Every field in range and every zone different; the path needs escaping in both
// the JSON and the XML around it.
SampleZone zoneNumber (int i)
{
    SampleZone z;
    z.file = "/home/someone/Samples/Grand \"Piano\" & Bob's/ff " + juce::String (i) + " \xc3\xbc.wav";
    z.root = i % 128;
    z.lowKey = (i * 7) % 128;
    z.highKey = juce::jmax (z.lowKey, (i * 13) % 128);
    z.lowVel = 1 + i % 127;
    z.highVel = juce::jmax (z.lowVel, 1 + (i * 3) % 127);
    z.start = i;
    z.end = 2 * i + 10;
    z.loopStart = i + 1;
    z.loopEnd = 2 * i + 5;
    z.crossfade = i % 50;
    z.mode = (PlayMode) (i % 4);
    z.release = i % 2 == 1;
    z.gain = -48.0f + (float) (i % 72) + 0.5f;
    z.tune = (float) (i % 2400 - 1200) + 0.25f;
    z.pan = (float) (i % 9 - 4) / 4.0f;
    return z;
}

auto fieldsOf (const SampleZone& z)
{
    return std::make_tuple (z.file, z.root, z.lowKey, z.highKey, z.lowVel, z.highVel, z.start, z.end, z.loopStart,
                            z.loopEnd, z.crossfade, (int) z.mode, z.release, z.gain, z.tune, z.pan);
}

/** The state a processor saves with count zones installed (none of the files
    exists, so the loader leaves every field as it stands). */
juce::MemoryBlock stateWithZones (int count)
{
    SampleMap map;
    for (int i = 0; i < count; ++i)
        map.zones.push_back ({ zoneNumber (i), nullptr, 44100.0 });
    auto source = makeStandaloneProcessor();
    source->sampler.installMap (map);
    return saveState (*source);
}

/** What the restore itself asks of the heap, in bytes. */
size_t bytesToRestore (const juce::MemoryBlock& block)
{
    auto target = makeStandaloneProcessor();
    size_t bytes = 0;
    {
        AllocationGuard guard;
        target->setStateInformation (block.getData(), (int) block.getSize());
        bytes = guard.bytesAllocated();
    }
    EXPECT_TRUE (settle (*target));
    return bytes;
}
} // namespace

TEST (ManyZones, restoringTenTimesTheZonesCostsAboutTenTimesTheWork)
{
    // Appending each piece of an attribute to a string of exactly its size copies
    // the whole value again at every escaped quote: the bytes grow as a square.
    const auto thousand = bytesToRestore (stateWithZones (1000));
    const auto tenThousand = bytesToRestore (stateWithZones (10000));
    EXPECT_LE (tenThousand, 15 * thousand) << "1 000 zones: " << thousand << " bytes, 10 000: " << tenThousand;
}

TEST (ManyZones, tenThousandZonesComeBackExactlyAndSaveAgainUnchanged)
{
    constexpr int count = 10000;
    const auto saved = stateWithZones (count);

    auto target = makeStandaloneProcessor();
    target->setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_TRUE (settle (*target));

    const auto& zones = target->sampler.sharedMap->zones;
    ASSERT_EQ (zones.size(), (size_t) count);
    int differing = 0;
    for (int i = 0; i < count; ++i)
        if (fieldsOf (zones[(size_t) i].zone) != fieldsOf (zoneNumber (i)) && ++differing <= 3)
            ADD_FAILURE() << "zone " << i << " came back as " << juce::JSON::toString (zones[(size_t) i].zone.toVar ({}), true);
    EXPECT_EQ (differing, 0);
    EXPECT_TRUE (saveState (*target) == saved);
}
