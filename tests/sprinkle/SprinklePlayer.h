#pragma once

// An audio thread for SPRINKLE tests: it plays a looped sung phrase, or silence,
// into a processor as fast as it can, counting what the blocks allocate.
#include "common/AllocationGuard.h"
#include "common/ProcessorFixture.h"
#include "common/TestVoice.h"

#include <atomic>
#include <thread>

namespace murmel::test
{

inline constexpr double playerRate = 48000.0;
inline constexpr int playerBlock = 512;
inline constexpr double flatA4 = 434.946; // 440 Hz lowered by 20 cents

/** An A-minor phrase sung 20 cents flat of A440, looped by the player. */
inline std::vector<float> aMinorPhrase()
{
    std::vector<SungNote> melody;
    for (int note : { 57, 60, 64, 69, 67, 64, 65, 64, 62, 60, 59, 57, 64, 60, 57 })
        melody.push_back ({ hzOfNote (note, flatA4), 0.35, 0.05 });
    melody.back().seconds = 0.9;
    return renderTestVoice (melody).samples;
}

/** Plays blocks into the processor on a thread of its own until stopped: the looped
    phrase, or silence. Counts what the blocks allocate. */
class Player
{
public:
    Player (Processor& p, std::vector<float> s) : processor (p), sound (std::move (s))
    {
        thread = std::thread ([this] { run(); });
        // The first blocks are under way before the test clicks anything.
        while (blocksPlayed.load() < 4)
            std::this_thread::yield();
    }

    ~Player()
    {
        stop.store (true);
        thread.join();
    }

    std::atomic<size_t> allocations { 0 };
    std::atomic<int> blocksPlayed { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, playerBlock);
        auto midi = reservedMidiBuffer();
        size_t at = 0;
        while (! stop.load())
        {
            buffer.clear();
            for (int i = 0; i < playerBlock && ! sound.empty(); ++i, at = (at + 1) % sound.size())
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, sound[at]);
            midi.clear();
            AllocationGuard guard;
            processor.processBlock (buffer, midi);
            allocations += guard.allocations();
            ++blocksPlayed;
        }
    }

    Processor& processor;
    std::vector<float> sound;
    std::atomic<bool> stop { false };
    std::thread thread;
};

} // namespace murmel::test
