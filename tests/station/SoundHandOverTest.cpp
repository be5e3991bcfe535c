// The page's one-shot sound hand-over while an audio thread keeps running the
// processor's blocks: a MAKE while a sound plays asks the player to stop, waits for
// it, and then hands over the new sound.
#include "common/ProcessorFixture.h"
#include "editor/station/StationTab.h"
#include "processor/MurmelProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace murmel;

namespace
{
// A background thread runs processBlock about once a millisecond while the test thread clicks MAKE
// and pumps messages, six rounds in all. The two sides meet in the station's atomics: soundState,
// soundLength and soundPosition show when the new sound has replaced the old one. When the last
// sound has ended, the station's buffer is compared with the page's own copy.
class AudioThread
{
public:
    explicit AudioThread (Processor& p) : processor (p), thread ([this] { run(); }) {}
    ~AudioThread()
    {
        stop.store (true);
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> audio (2, 256);
        auto midi = test::reservedMidiBuffer();
        while (! stop.load())
        {
            audio.clear();
            midi.clear();
            processor.processBlock (audio, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    Processor& processor;
    std::atomic<bool> stop { false };
    // Declared last, so processor and stop are ready before run() starts to read them.
    std::thread thread;
};

// Gives up after 2000 turns of 5 ms, about ten seconds. The turns must dispatch messages, since
// triggerClick only posts the click and a plain sleep would never deliver it.
bool pumpUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 2000 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}
} // namespace

TEST (SoundHandOver, aNewMakeWaitsForThePlayingSoundAndThenPlays)
{
    auto processor = test::makeStandaloneProcessor();
    processor->portOutputFactory = [] { return std::unique_ptr<PortOutput>(); };
    processor->prepareToPlay (48000.0, 256);
    StationTab page (*processor);
    page.setVisible (true);
    auto& station = processor->station;

    // Created after the processor and the page, so it is joined before either is destroyed, even
    // when an ASSERT leaves the test early.
    AudioThread audio (*processor);
    int waited = 0;
    for (int round = 0; round < 6; ++round)
    {
        // Each round asks for a different length, because soundLength is what tells the new sound
        // from the one still playing.
        page.lengthKnob.slider.setValue (0.4 + 0.1 * round);
        const auto made = page.seedCounter;
        page.makeButton.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return page.seedCounter != made; }));
        waited += ! (station.soundState.load() == (int32_t) SoundState::playing
                     && station.soundLength.load() == page.madeSound.getNumSamples());
        // Once the sound is under way, the next MAKE finds the player busy.
        ASSERT_TRUE (pumpUntil ([&] { return station.soundState.load() == (int32_t) SoundState::playing
                                             && station.soundLength.load() == page.madeSound.getNumSamples()
                                             && station.soundPosition.load() > 0; }))
            << "round " << round;
    }

    EXPECT_GT (waited, 0) << "no MAKE found the player busy";

    ASSERT_TRUE (pumpUntil ([&] { return station.soundState.load() == (int32_t) SoundState::idle; }));
    EXPECT_EQ (station.soundPosition.load(), page.madeSound.getNumSamples()) << "the last sound played to its end";
    for (int i = 0; i < page.madeSound.getNumSamples(); i += 101)
        ASSERT_EQ (station.sound.getSample (1, i), page.madeSound.getSample (1, i)) << i;
}
