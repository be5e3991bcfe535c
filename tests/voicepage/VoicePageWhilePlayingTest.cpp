// The Voice page ticking and painting on the message thread while an audio thread
// sings through the processor and a take records: everything the page and its
// displays read of the audio thread's work must be safe to read at any moment
// (ThreadSanitizer runs this).
#include "editor/look/CandyLook.h"
#include "editor/voice/VoiceTab.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"

#include "common/ProcessorFixture.h"
#include "common/TestVoice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace murmel;

TEST (VoicePageWhilePlaying, ReadsOnlyWhatTheAudioThreadPublishesSafely)
{
    auto processor = test::makeStandaloneProcessor();
    processor->setPlayConfigDetails (2, 2, 48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    VoiceTab page (*processor);
    page.setLookAndFeel (&look());
    page.setBounds (0, 74, 1000, 646);
    page.setVisible (true);
    page.stopTimer();

    const auto voice = test::renderTestVoice ({ { 256.87, 0.6, 0.1 }, { 323.63, 0.6, 0.1 }, { 216.0, 0.6, 0.1 } }).samples;
    processor->takeRecording.store (true);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 512);
        auto midi = test::reservedMidiBuffer();
        size_t at = 0;
        while (! stop.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    block.setSample (c, i, voice[(at + (size_t) i) % voice.size()]);
            at += 512;
            processor->processBlock (block, midi);
            midi.clear();
            blocks.fetch_add (1);
        }
    });

    // The page's work as the editor and its timer do it, with settings changed on the
    // way, as a user would while singing.
    for (int tick = 0; tick < 60; ++tick)
    {
        page.timerCallback();
        if (tick % 10 == 0)
        {
            test::setParameter (*processor, ids::bend, (float) ((tick / 10) % 3));
            test::setParameter (*processor, ids::scale, (float) ((tick / 10) % 4));
            test::setParameter (*processor, ids::octave, (float) ((tick / 10) % 2));
        }
        auto image = page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f);
        ASSERT_EQ (image.getWidth(), 1000);
        while (blocks.load() < (tick + 1) * 3 && ! stop.load())
            std::this_thread::yield();
    }

    stop.store (true);
    audio.join();
    processor->takeRecording.store (false);
    page.timerCallback();

    EXPECT_FALSE (page.take.empty()) << "the take drained while it recorded";
    EXPECT_EQ (page.scopeRead, processor->inputRingWrite.load());
    page.setLookAndFeel (nullptr);
    processor->releaseResources();
}

} // namespace
