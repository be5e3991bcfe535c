/*
 * Renders the same looped sample and sine voice twice, once to a stereo and once to a mono output,
 * and uses the stereo run as the reference for the mono one. Subtracting the known voice from the
 * stereo channels leaves the left and right mix, from which the expected mono samples are
 * computed. Both runs therefore need identical input, note and settings.
 */
#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"
#include "sampler/TestFiles.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

// On a mono output device the one channel carries the voice plus half of each mix
// channel; a sample panned hard left shows the halving.
TEST (MonoOutputMix, carriesTheVoiceAndHalfOfEachMixChannel)
{
    TempFolder folder;
    auto file = rawWav (folder / "level.wav", 48000, 1, 48000);

    auto render = [&] (const juce::AudioChannelSet& output)
    {
        auto p = makeStandaloneProcessor();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (output);
        EXPECT_TRUE (p->setBusesLayout (layout));
        p->prepareToPlay (48000.0, 256);
        for (auto [id, value] : { std::pair { ids::source, 1.0f }, { ids::smpVol, 0.0f }, { ids::voice, 50.0f },
                                  { ids::smpAtk, 0.5f }, { ids::smpSus, 100.0f } })
            setParameter (*p, id, value);

        SampleZone zone;
        zone.file = file.getFullPathName();
        zone.pan = -1.0f;
        zone.mode = PlayMode::loop;
        p->setZones ({ zone });
        for (int i = 0; i < 3000 && p->pendingLoads.load() > 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        juce::AudioBuffer<float> buffer (2, 256);
        auto midi = reservedMidiBuffer();
        std::vector<float> left, right;
        for (int block = 0; block < 20; ++block)
        {
            for (int i = 0; i < 256; ++i)
                buffer.setSample (0, i, 0.1f * std::sin (0.05f * (float) (block * 256 + i)));
            buffer.copyFrom (1, 0, buffer, 0, 0, 256);
            midi.clear();
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
            p->processBlock (buffer, midi);
            for (int i = 0; i < 256; ++i)
            {
                left.push_back (buffer.getSample (0, i));
                right.push_back (buffer.getSample (1, i));
            }
        }
        return std::pair { left, right };
    };

    auto [stereoLeft, stereoRight] = render (juce::AudioChannelSet::stereo());
    auto [mono, unused] = render (juce::AudioChannelSet::mono());

    double sampleLevel = 0.0;
    // Skips the first ten blocks (2560 samples, about 53 ms), so the 0.5 ms attack is over before
    // anything is compared. With a voice of 0.04, a left mix of 0.3 and a right mix of 0, the mono
    // sample must be 0.04 + 0.15 = 0.19.
    for (size_t i = 2560; i < mono.size(); ++i)
    {
        auto voice = 0.5f * 0.1f * std::sin (0.05f * (float) i);
        auto mixLeft = stereoLeft[i] - voice;
        auto mixRight = stereoRight[i] - voice;
        sampleLevel = std::max (sampleLevel, (double) std::abs (mixLeft));
        ASSERT_NEAR (mono[i], voice + 0.5f * mixLeft + 0.5f * mixRight, 1e-5f) << i;
    }
    // Without this a silent sampler would pass, because both mix terms would be zero and only the
    // voice would be compared.
    EXPECT_GT (sampleLevel, 0.1) << "the sample sounds on the left";
}
