/*
 * Follows sample zones and the effect order through save and restore, with real audio files in a
 * temporary folder. Both setZones and an accepted restore start loads that finish later, so the
 * tests call settle before they read sampler.sharedMap or the load counters. The remaining tests
 * cover a state with no zone list, a refused block, a processor destroyed while its reload waits,
 * and a zone whose path is not a regular file.
 */
#include "common/ProcessorFixture.h"
#include "sampler/TestFiles.h"
#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
SampleZone zoneFor (const juce::File& file, int low, int high, PlayMode mode)
{
    SampleZone z;
    // The full path is what the state stores, so a test can compare it with the map attribute
    // directly.
    z.file = file.getFullPathName();
    z.lowKey = low;
    z.highKey = high;
    z.root = low;
    z.mode = mode;
    z.gain = -3.0f;
    return z;
}
} // namespace

TEST (StateZones, zonesAndEffectOrderSurviveSaveAndRestoreByteForByte)
{
    // Declared before the processors and so destroyed after them, which keeps the folder in place
    // while they exist.
    TempFolder folder;
    ASSERT_TRUE (writeAudioFile (folder / "a.wav", toneChannels (1, 2000, 44100.0), 44100.0));
    ASSERT_TRUE (writeAudioFile (folder / "b.wav", toneChannels (2, 3000, 48000.0), 48000.0));

    auto source = makeStandaloneProcessor();
    // A processor without zones still writes both attributes: an empty list and all ten effects in
    // order.
    EXPECT_EQ (attribute (saveState (*source), "map"), "[]");
    EXPECT_EQ (attribute (saveState (*source), "fxOrder"), "0,1,2,3,4,5,6,7,8,9");

    source->setZones ({ zoneFor (folder / "a.wav", 0, 59, PlayMode::oneShot),
                        zoneFor (folder / "b.wav", 60, 127, PlayMode::loop) });
    ASSERT_TRUE (settle (*source));
    // A partial order puts the named effects first and lets the others follow in their usual
    // order, so "9,3" becomes 9,3,0,1,2,4,5,6,7,8.
    source->rack.setOrder ("9,3");
    auto first = saveState (*source);
    EXPECT_EQ (attribute (first, "fxOrder"), "9,3,0,1,2,4,5,6,7,8");
    auto map = juce::JSON::parse (attribute (first, "map"));
    ASSERT_TRUE (map.isArray());
    ASSERT_EQ (map.size(), 2);
    EXPECT_EQ (map[0]["file"].toString(), (folder / "a.wav").getFullPathName());
    EXPECT_FALSE (attribute (first, "map").containsAnyOf ("\r\n"));

    auto target = makeStandaloneProcessor();
    target->setStateInformation (first.getData(), (int) first.getSize());
    ASSERT_TRUE (settle (*target));
    ASSERT_EQ (target->sampler.sharedMap->zones.size(), 2u);
    EXPECT_EQ (target->rack.getOrder(), "9,3,0,1,2,4,5,6,7,8");
    // The second save matches only once the zones are loaded, so it has to come after settle.
    EXPECT_TRUE (saveState (*target) == first);
}

TEST (StateZones, aStateWithoutMapClearsTheSampler)
{
    TempFolder folder;
    ASSERT_TRUE (writeAudioFile (folder / "a.wav", toneChannels (1, 2000, 44100.0), 44100.0));
    auto p = makeStandaloneProcessor();
    p->setZones ({ zoneFor (folder / "a.wav", 0, 127, PlayMode::sustain) });
    ASSERT_TRUE (settle (*p));
    // Makes sure there is a zone to clear; otherwise the empty list at the end would prove
    // nothing.
    ASSERT_EQ (p->sampler.sharedMap->zones.size(), 1u);

    auto xml = juce::AudioProcessor::getXmlFromBinary (saveState (*p).getData(), (int) saveState (*p).getSize());
    // Removes the attribute altogether, which is not the same input as the "[]" that a processor
    // without zones saves.
    xml->removeAttribute ("map");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    p->setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (settle (*p));
    EXPECT_TRUE (p->sampler.sharedMap->zones.empty());
}

TEST (StateZones, rejectedBlocksPostNoReload)
{
    auto p = makeStandaloneProcessor();
    auto block = saveState (*p);
    // Spoils the first byte of the header, so the block is refused before its text matters.
    static_cast<juce::uint8*> (block.getData())[0] = 0;
    auto generation = p->loadGeneration.load();
    p->setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (settle (*p));
    // Checked after settle, so a reload posted by mistake would have had time to raise the
    // counter.
    EXPECT_EQ (p->loadGeneration.load(), generation);

    auto good = saveState (*p);
    p->setStateInformation (good.getData(), (int) good.getSize());
    ASSERT_TRUE (settle (*p));
    // An accepted block raises the counter by exactly one, even though it describes the state the
    // processor already has.
    EXPECT_EQ (p->loadGeneration.load(), generation + 1);
}

TEST (StateZones, aReloadPostedBeforeDestructionDoesNothing)
{
    auto p = makeStandaloneProcessor();
    auto block = saveState (*p);
    p->setStateInformation (block.getData(), (int) block.getSize());
    // No message loop has run since the restore, so its reload is still queued when the processor
    // goes away. Calling settle here would run it too early.
    p.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50); // the posted reload runs now
    SUCCEED();
}

TEST (StateZones, aFifoNamedInTheMapIsNeverOpened)
{
    TempFolder folder;
    auto fifo = folder / "trap.wav";
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does, so a loader that opened it would hang.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (writeAudioFile (folder / "a.wav", toneChannels (1, 2000, 44100.0), 44100.0));

    auto p = makeStandaloneProcessor();
    p->setZones ({ zoneFor (fifo, 0, 59, PlayMode::sustain), zoneFor (folder / "a.wav", 60, 127, PlayMode::sustain) });
    ASSERT_TRUE (settle (*p));
    ASSERT_EQ (p->pendingLoads.load(), 0) << "the loader must not wait on the FIFO";
    ASSERT_EQ (p->sampler.sharedMap->zones.size(), 2u);
    // The zone keeps its place in the map without audio, and the one after it is still loaded.
    EXPECT_EQ (p->sampler.sharedMap->zones[0].buffer, nullptr);
    EXPECT_NE (p->sampler.sharedMap->zones[1].buffer, nullptr);
}
