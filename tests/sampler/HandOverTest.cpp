/*
 * Follows sample maps through the sampler, from installMap to their deletion. A new map waits in
 * incomingMap until rendering makes it currentMap; the one before it moves to drainingMap while
 * voices still play it, then to retiredMap, where freeRetiredMap deletes it. Each slot holds one
 * map, so a full slot holds back those behind it. The tests read these pointers directly and
 * recognise the playing map by its level. The last two check that rendering does not allocate, and
 * that loading can go on beside a playing audio thread.
 */
#include "SamplerRig.h"
#include "TestFiles.h"

#include "common/AllocationGuard.h"
#include "sound/sampler/LfoShape.h"

#include <gtest/gtest.h>

#include <thread>

using namespace murmel;
using namespace murmel::test;

namespace
{
// Every zone loops audio of one constant level, so the output shows which map is playing, and a
// held note does not run out.
SampleMap loopMap (float level, int zones = 1)
{
    SampleMap m;
    for (int i = 0; i < zones; ++i)
    {
        SampleZone z;
        z.file = "/level-" + juce::String (level) + ".wav";
        z.mode = PlayMode::loop;
        m.zones.push_back (loadedZone (z, constantAudio (1, 4800, level)));
    }
    return m;
}

// Compares addresses and never reads through the pointer, so it may be asked about a map that has
// already been deleted.
bool owns (const MurmelSampler& s, const SampleMap* map)
{
    for (const auto& m : s.ownedMaps)
        if (m.get() == map)
            return true;
    return false;
}

// About 0.997, so a level of 0.25 is expected at the output as 0.24926.
constexpr double centred = 0.49851 / 0.5; // the pan law's gain at centre
} // namespace

TEST (MapHandOver, aHeldNoteKeepsTheOldMapSoundingUntilItEnds)
{
    SamplerRig rig;
    auto& s = rig.sampler;
    s.installMap (loopMap (0.25f));
    rig.noteOn (60, 1.0f);
    rig.render (512);
    auto* mapA = s.currentMap;
    EXPECT_NEAR (rig.left.back(), 0.25 * centred, 1e-5);

    s.installMap (loopMap (0.5f));
    rig.render (512);
    // Empties the retired slot early; otherwise A could not move into it later in this test.
    s.freeRetiredMap(); // the empty start map, retired by this chunk
    auto* mapB = s.currentMap;
    EXPECT_NE (mapB, mapA);
    EXPECT_EQ (s.drainingMap, mapA);
    EXPECT_NEAR (rig.left.back(), 0.25 * centred, 1e-5) << "the held voice plays on from A";

    rig.noteOn (62, 1.0f);
    rig.render (512);
    // 0.25 from the voice held on A plus 0.5 from the new voice on B.
    EXPECT_NEAR (rig.left.back(), 0.75 * centred, 1e-5) << "the new note plays from B";

    s.installMap (loopMap (0.125f));
    auto* mapC = s.incomingMap.load();
    rig.render (4096);
    // Taking C would make B the draining map, and that slot belongs to A until its last voice
    // ends.
    EXPECT_EQ (s.incomingMap.load(), mapC) << "C waits while A still sounds";
    EXPECT_EQ (s.currentMap, mapB);

    rig.noteOff (60);
    rig.render (2048); // the release ends within these chunks
    // The end of A's voice moves all three at once: A retires, B drains and C becomes current.
    EXPECT_EQ (s.currentMap, mapC);
    EXPECT_EQ (s.drainingMap, mapB);
    EXPECT_EQ (s.retiredMap.load(), mapA);
    // Note 62 is still held and goes on playing from B.
    EXPECT_NEAR (rig.left.back(), 0.5 * centred, 1e-5);

    s.freeRetiredMap();
    EXPECT_FALSE (owns (s, mapA));
    EXPECT_EQ (s.retiredMap.load(), nullptr);
    s.freeRetiredMap(); // an empty slot frees nothing
    // B and C remain, one draining and one current.
    EXPECT_EQ (s.ownedMaps.size(), 2u);
}

TEST (MapHandOver, anEmptyMapSilencesNewNotesButNotSoundingOnes)
{
    SamplerRig rig;
    auto& s = rig.sampler;
    s.installMap (loopMap (0.25f));
    rig.noteOn (60, 1.0f);
    rig.render (512);

    s.installMap (SampleMap {});
    rig.noteOn (64, 1.0f);
    rig.render (512);
    EXPECT_TRUE (s.currentMap->zones.empty());
    // Note 64 came after the empty map was installed and found no zone there, so only note 60 has
    // a voice.
    EXPECT_EQ (rig.activeVoices(), 1);
    EXPECT_NEAR (rig.left.back(), 0.25 * centred, 1e-5) << "the old voice alone";

    rig.noteOff (60);
    rig.render (2048);
    EXPECT_EQ (rig.activeVoices(), 0);
    EXPECT_EQ (rig.left.back(), 0.0f);
}

TEST (MapHandOver, aRetiredMapNotYetFreedHoldsBackTheNext)
{
    SamplerRig rig;
    auto& s = rig.sampler;
    // The sampler starts out with an empty map of its own, so the first map installed already
    // replaces one.
    auto* start = s.currentMap;
    s.installMap (loopMap (0.25f));
    rig.render (64);
    auto* a = s.currentMap;
    // No voice plays the start map, so by the end of this second render it has drained and sits in
    // the retired slot.
    rig.render (64);
    EXPECT_EQ (s.retiredMap.load(), start);
    EXPECT_EQ (s.drainingMap, nullptr);

    s.installMap (loopMap (0.5f));
    rig.render (64);
    auto* b = s.currentMap;
    EXPECT_EQ (s.drainingMap, a);
    s.installMap (loopMap (0.125f));
    auto* c = s.incomingMap.load();
    rig.render (256);
    // The start map was never freed, so a cannot retire although no voice uses it, b cannot drain,
    // and c has to wait.
    EXPECT_EQ (s.drainingMap, a) << "the retired slot is still taken";
    EXPECT_EQ (s.currentMap, b);
    EXPECT_EQ (s.incomingMap.load(), c);

    // Freeing the one slot is enough: the next render moves all three maps on.
    s.freeRetiredMap();
    rig.render (64);
    EXPECT_EQ (s.retiredMap.load(), a);
    EXPECT_EQ (s.drainingMap, b);
    EXPECT_EQ (s.currentMap, c);
}

TEST (MapHandOver, nothingIsTakenWhileMutedAndTheNewestWins)
{
    SamplerRig rig;
    auto& s = rig.sampler;
    s.gain = 0.0f;
    s.installMap (loopMap (0.25f));
    auto* first = s.incomingMap.load();
    rig.render (512);
    EXPECT_EQ (s.incomingMap.load(), first);

    s.installMap (loopMap (0.5f));
    // Rendering never took this map, so installMap can delete it at once without passing it
    // through the other slots.
    EXPECT_FALSE (owns (s, first)) << "the untaken map is deleted";
    auto* second = s.incomingMap.load();
    // The start map, which is still current, and the second one.
    EXPECT_EQ (s.ownedMaps.size(), 2u);

    s.gain = 1.0f;
    rig.render (64);
    EXPECT_EQ (s.currentMap, second);
    rig.noteOn (60, 1.0f);
    rig.render (512);
    EXPECT_NEAR (rig.left.back(), 0.5 * centred, 1e-5);
}

TEST (MapHandOver, playbackAndHandOverAllocateNothing)
{
    // Used without the rig, so that the guard covers the rendering and not the rig's own work.
    MurmelSampler s;
    s.prepare (48000.0, 512);
    s.lfoDepth = 0.5f;
    s.lfoShape = (int32_t) LfoShape::random;
    auto release = loopMap (0.5f, 1);
    for (auto& z : release.zones)
        z.zone.release = true;
    auto map = loopMap (0.25f, 3);
    // The map now has three looping zones and one that is triggered by a release.
    map.zones.insert (map.zones.end(), release.zones.begin(), release.zones.end());
    s.installMap (map);

    juce::AudioBuffer<float> mix (2, 512);
    juce::MidiBuffer notes, offs, controls, none;
    for (int n = 0; n < 30; ++n) // more notes than voices: stealing
        notes.addEvent (juce::MidiMessage::noteOn (1 + n % 16, 40 + n, 0.8f), n * 8);
    for (int n = 0; n < 30; ++n) // each starts a release voice
        offs.addEvent (juce::MidiMessage::noteOff (1 + n % 16, 40 + n, 0.2f), n * 8);
    controls.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 0);
    controls.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 10);
    // Controller 64 is the sustain pedal, pressed here and let go ten samples later.
    controls.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 20);
    controls.addEvent (juce::MidiMessage::allNotesOff (2), 30);
    controls.addEvent (juce::MidiMessage::allSoundOff (3), 40);

    const auto nextMap = loopMap (0.75f, 2);
    size_t allocations = 0, frees = 0;
    auto chunk = [&] (const juce::MidiBuffer& midi, float gain) {
        s.gain = gain;
        // Lives only for this call, and its counts are read before it goes out of scope. The sums
        // are checked after all rounds, keeping the test macros outside the guarded part.
        murmel::test::AllocationGuard guard;
        mix.clear();
        s.renderChunk (512, mix, midi);
        allocations += guard.allocations();
        frees += guard.frees();
    };

    for (int round = 0; round < 4; ++round)
    {
        chunk (notes, 1.0f);
        chunk (controls, 1.0f);
        s.installMap (nextMap); // message thread, outside the guard
        chunk (none, 1.0f);     // takes it while voices still play the old map
        chunk (offs, 1.0f);
        // Notes and their ends are also sent at zero gain, so the muted path is measured too.
        chunk (notes, 0.0f);
        chunk (offs, 0.0f);
        // 40 chunks of 512 samples are about 0.43 s at 48 kHz.
        for (int i = 0; i < 40; ++i)
            chunk (none, 1.0f); // releases end, the old map retires
        s.freeRetiredMap();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
    EXPECT_GT (s.ownedMaps.size(), 1u);
}

TEST (MapHandOver, loadsAndHandOversRaceWithAPlayingAudioThread)
{
    TempFolder folder;
    const auto a = toneFile (folder / "a.wav", 1, 2400, 48000.0);
    const auto b = toneFile (folder / "b.wav", 2, 2400, 44100.0);

    LoaderRig rig;
    auto& s = rig.sampler;
    std::atomic<bool> stop { false };
    std::atomic<int> chunks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> mix (2, 256);
        juce::MidiBuffer on, off;
        on.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);
        on.addEvent (juce::MidiMessage::noteOn (1, 67, 0.6f), 100);
        off.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        off.addEvent (juce::MidiMessage::noteOff (1, 67), 50);
        const juce::MidiBuffer none;
        // Plays at least 200 chunks, even if the loads finish and set stop before that.
        for (int i = 0; ! stop.load() || i < 200; ++i)
        {
            mix.clear();
            // Notes start on every eighth chunk and end five chunks later, so maps arrive both
            // while notes sound and between them.
            s.renderChunk (256, mix, i % 8 == 0 ? on : (i % 8 == 5 ? off : none));
            chunks.fetch_add (1);
        }
    });

    for (int i = 0; i < 30; ++i)
    {
        std::vector<SampleZone> zones { SampleZone {}, SampleZone {} };
        zones[0].file = (i % 2 == 0 ? a : b).getFullPathName();
        zones[0].mode = PlayMode::loop;
        zones[1].file = b.getFullPathName();
        zones[1].release = true;
        // A different root each round shows at the end which request won.
        zones[0].root = 50 + i;
        rig.loader.setZones (zones);
        // Only every third round waits, so in the others a new request can arrive while the last
        // one is still loading.
        if (i % 3 == 0)
        {
            rig.waitForLoads();
            s.freeRetiredMap(); // the processor timer's step
        }
    }
    rig.waitForLoads();
    for (int i = 0; i < 20; ++i)
    {
        // Runs the message loop for a moment between frees, while the audio thread is still
        // playing and retiring maps.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        s.freeRetiredMap();
    }
    stop.store (true);
    // The thread uses the rig and the locals by reference, and destroying a thread that was not
    // joined ends the program.
    audio.join();

    EXPECT_EQ (rig.pendingLoads.load(), 0);
    // The last round had i = 29, so its root of 50 + 29 = 79 has to be the one that stays.
    EXPECT_EQ (s.sharedMap->zones[0].zone.root, 79);
    EXPECT_GT (chunks.load(), 0);
}
