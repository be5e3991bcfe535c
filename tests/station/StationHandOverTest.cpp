// The Station's buffers change owner between the page (this thread) and an audio
// thread that keeps running chunks: the one-shot sound through soundState, a deck's
// tape through its state and command.
#include "sound/station/StationAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace murmel;

namespace
{
constexpr double rate = 48000.0;
constexpr int chunk = 256;
constexpr int ramp = 997; // the feed counts up to this, then starts again

float rampValue (int64_t n) { return (float) (n % ramp) / (float) ramp; }
int64_t rampStep (float value) { return std::lround (value * (float) ramp); }

/** Runs the station on its own thread, feeding the ramp (or silence) and keeping
    the largest output sample of each chunk's left channel. */
class AudioThread
{
public:
    AudioThread (StationAudio& s, bool feedRamp) : station (s), ramped (feedRamp), thread ([this] { run(); }) {}

    ~AudioThread()
    {
        stop.store (true);
        thread.join();
    }

    /** Bit k set: some chunk played the value k / 8 throughout. */
    std::atomic<uint32_t> heardLevels { 0 };
    std::atomic<bool> heardOtherValues { false };

private:
    StationAudio& station;
    const bool ramped;
    std::atomic<bool> stop { false };
    std::thread thread;

    void run()
    {
        std::vector<float> left ((size_t) chunk), right ((size_t) chunk);
        float* channels[2] { left.data(), right.data() };
        int64_t n = 0;
        while (! stop.load())
        {
            for (int i = 0; i < chunk; ++i, ++n)
                left[(size_t) i] = right[(size_t) i] = ramped ? rampValue (n) : 0.0f;
            station.process (channels, chunk);
            if (! ramped)
                noteLevels (left);

            // Paced a little, as a device would: unpaced, a fast build fills a deck's
            // twenty seconds while this test's thread sleeps a single millisecond.
            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
    }

    void noteLevels (const std::vector<float>& out)
    {
        const auto k = (int) (out[0] * 8.0f);
        const bool whole = std::all_of (out.begin(), out.end(), [&] (float v) { return v == out[0]; });
        if (whole && out[0] == (float) k / 8.0f && k >= 0 && k < 32)
            heardLevels.fetch_or (1u << k, std::memory_order_relaxed);
        else
            heardOtherValues.store (true, std::memory_order_relaxed);
    }
};

/** Waits, without any timing claim, until the condition holds. */
template <typename Condition>
bool waitUntil (Condition condition)
{
    for (int i = 0; i < 30000 && ! condition(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return condition();
}
} // namespace

// The page refills the sound buffer only once the audio thread has handed it back,
// so every chunk plays one whole level and never a mixture of two fills.
TEST (StationHandOver, theOneShotSoundIsRefilledOnlyOnceHandedBack)
{
    StationAudio station;
    station.prepare (rate);
    AudioThread audio (station, false);

    const int length = 3 * chunk;
    for (int level = 1; level <= 6; ++level)
    {
        ASSERT_TRUE (waitUntil ([&] { return station.soundState.load() == (int32_t) SoundState::idle; }));
        station.sound.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                station.sound.setSample (ch, i, (float) level / 8.0f);
        station.soundLength.store (length);
        station.soundPosition.store (0);
        station.soundState.store ((int32_t) SoundState::playing);

        if (level == 4) // this one is stopped early, the way the page's stop button does
            station.soundState.store ((int32_t) SoundState::stopRequested);
    }
    ASSERT_TRUE (waitUntil ([&] { return station.soundState.load() == (int32_t) SoundState::idle; }));
    ASSERT_TRUE (waitUntil ([&] { return (audio.heardLevels.load() & 0b1101110u) == 0b1101110u; }));
    EXPECT_FALSE (audio.heardOtherValues.load()) << "a chunk mixed two fills or played a partial level";
}

// A take is copied out only while its deck is idle with nothing pending, so each
// copy holds one unbroken stretch of the feed.
TEST (StationHandOver, aTakeIsCopiedOutOnlyWhileItsDeckRests)
{
    StationAudio station;
    station.prepare (rate);
    AudioThread audio (station, true);
    auto& deck = station.decks[0]; // Silver copies the tape untouched

    int32_t previous = 0;
    for (int take = 0; take < 4; ++take)
    {
        // Longer than the last take: until the command is taken, length still shows that one.
        const auto wanted = previous + 4 * chunk;
        deck.command.store ((int32_t) DeckCommand::record);
        ASSERT_TRUE (waitUntil ([&] { return deck.length.load() >= wanted; }));
        deck.command.store ((int32_t) DeckCommand::stop);
        ASSERT_TRUE (waitUntil ([&] {
            return deck.state.load() == (int32_t) DeckState::idle && deck.command.load() == (int32_t) DeckCommand::none;
        }));

        const auto copy = deck.copyOut();
        ASSERT_GE (copy.getNumSamples(), wanted);
        previous = copy.getNumSamples();
        int breaks = 0;
        for (int i = 1; i < copy.getNumSamples(); ++i)
        {
            const auto next = rampValue (rampStep (copy.getSample (0, i - 1)) + 1);
            breaks += copy.getSample (0, i) != next || copy.getSample (1, i) != copy.getSample (0, i);
        }
        EXPECT_EQ (breaks, 0) << "take " << take;
    }
}
