// Takes started, drained and stopped on the message thread while an audio thread
// plays blocks without pause: the take ring and the take clock are all the two share.
#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"
#include "processor/take/TakeRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace murmel;

TEST (TakeWhilePlaying, everyTakeHoldsItsOwnEventsInOrderOnAFreshClock)
{
    auto processor = test::makeStandaloneProcessor();
    // Set before the first block, so the recorder sees nothing but the pushed notes and the exact
    // count of 20 per take can hold.
    test::setParameter (*processor, ids::ccEnv, 0.0f); // silence would send its envelope value once
    processor->prepareToPlay (48000.0, 256);

    std::atomic<bool> playing { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        auto midi = test::reservedMidiBuffer();
        while (playing.load())
        {
            buffer.clear();
            midi.clear();
            processor->processBlock (buffer, midi);
            std::this_thread::yield();
        }
    });

    constexpr int notesPerTake = 20;
    std::vector<RecEvent> take;
    for (int round = 0; round < 40; ++round)
    {
        startTake (*processor, take);
        // The keys run from 30 to 49, all different, so data1 alone shows a lost, doubled or
        // reordered event. A refused push is tried again until it is accepted, since skipping a
        // note would leave the take short.
        for (int k = 0; k < notesPerTake; ++k)
            while (! test::pushUiMidi (*processor, 0x90, (uint8_t) (30 + k), 100))
                std::this_thread::yield();
        while ((int) take.size() < notesPerTake)
        {
            // Pushed notes reach the take by way of the audio thread, so draining goes on until
            // all 20 have arrived. The vector is reused by all rounds: were it not emptied by the
            // next start, round 1 would end with more than 20.
            processor->drainRecording (take);
            std::this_thread::yield();
        }
        takeSettings (*processor);
        stopTake (*processor, take);

        ASSERT_EQ ((int) take.size(), notesPerTake) << "round " << round << ": nothing from another take";
        for (int k = 0; k < notesPerTake; ++k)
        {
            EXPECT_EQ (take[(size_t) k].data1, 30 + k) << "round " << round;
            EXPECT_GE (take[(size_t) k].time, k == 0 ? 0.0 : take[(size_t) k - 1].time) << "round " << round;
        }
        // Event times are in seconds and the take clock counts samples: an event at 0.5 s stands
        // at sample 24000 and must not lie beyond the clock.
        EXPECT_LE (take.back().time * 48000.0, (double) processor->takeClock.load()) << "round " << round;
    }

    playing = false;
    audio.join();
}

} // namespace
