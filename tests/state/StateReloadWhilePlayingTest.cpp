// A saved state restored again and again while an audio thread keeps playing notes
// and controllers: the parameters, effect order, calibration and controller map
// change under the running blocks, and each reload's zones are loaded in the
// background and handed over to the sampler mid-note.
#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"
#include "sampler/TestFiles.h"
#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace murmel;
using namespace murmel::test;

namespace
{
SampleZone zoneFor (const juce::File& file, PlayMode mode)
{
    SampleZone z;
    z.file = file.getFullPathName();
    z.lowKey = 0;
    z.highKey = 127;
    z.root = 60;
    z.mode = mode;
    return z;
}
} // namespace

TEST (StateReload, restoresWhileTheAudioThreadPlaysTheSampler)
{
    TempFolder folder;
    ASSERT_TRUE (writeAudioFile (folder / "a.wav", toneChannels (1, 24000, 48000.0), 48000.0));
    ASSERT_TRUE (writeAudioFile (folder / "b.wav", toneChannels (2, 12000, 44100.0), 44100.0));

    auto source = makeStandaloneProcessor();
    setParameter (*source, ids::source, 2.0f); // synth and sampler both sound
    source->setZones ({ zoneFor (folder / "a.wav", PlayMode::loop) });
    ASSERT_TRUE (settle (*source));
    source->rack.setOrder ("9,3");
    const auto first = saveState (*source);
    source->setZones ({ zoneFor (folder / "b.wav", PlayMode::oneShot), zoneFor (folder / "a.wav", PlayMode::loop) });
    ASSERT_TRUE (settle (*source));
    source->rack.setOrder ("2,5");
    setParameter (*source, ids::smpCut, 900.0f);
    const auto second = saveState (*source);

    auto target = makeStandaloneProcessor();
    target->setStateInformation (first.getData(), (int) first.getSize());
    ASSERT_TRUE (settle (*target));
    target->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    auto midi = reservedMidiBuffer();
    auto playBlock = [&] (int i, bool notes)
    {
        buffer.clear();
        midi.clear();
        if (notes && i % 8 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i % 5, 0.8f), 10);
        if (notes && i % 8 == 5)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60 + (i - 5) % 5), 3);
        if (notes) // a mapped controller and the mod wheel, moving all the time
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, i % 128), 20);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (i * 7) % 128), 30);
        }
        if (! notes && i == 0) // the audio thread may have stopped between a note's on and off
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        target->processBlock (buffer, midi);
    };

    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        for (int i = 0; ! stop.load() || i < 64; ++i)
            playBlock (i, true);
    });

    auto settled = ::testing::AssertionSuccess();
    for (int round = 0; round < 6; ++round)
    {
        const auto& state = round % 2 == 0 ? second : first;
        target->setStateInformation (state.getData(), (int) state.getSize());
        settled = settle (*target);
        if (! settled)
            break; // the audio thread must be joined before the test can end
    }
    stop.store (true);
    audio.join();
    ASSERT_TRUE (settled);

    // The last restore was the first state: one looping zone of a.wav, order 9,3.
    // Without new notes every voice ends, so the maps still waiting are handed over
    // in turn; freeing the retired one between is the processor timer's step.
    for (int step = 0; step < 4; ++step)
    {
        for (int i = 0; i < 100; ++i)
            playBlock (i, false);
        target->sampler.freeRetiredMap();
    }
    ASSERT_NE (target->sampler.currentMap, nullptr);
    ASSERT_EQ (target->sampler.currentMap->zones.size(), 1u);
    EXPECT_EQ (target->sampler.currentMap->zones[0].zone.file, (folder / "a.wav").getFullPathName());
    EXPECT_EQ (target->rack.getOrder(), "9,3,0,1,2,4,5,6,7,8");
    // The controllers moved parameters, so only what they cannot touch is compared.
    const auto saved = saveState (*target);
    for (auto* name : { "map", "fxOrder", "ccmap" })
        EXPECT_EQ (attribute (saved, name), attribute (first, name)) << name;
}
