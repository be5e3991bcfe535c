// The key finder as the Voice page drives it: passes started, cancelled and
// restarted on the message thread while an audio thread keeps playing blocks.
#include "processor/MurmelProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

/** One pass: the tone the singer holds, the bin it lands in (ten per semitone,
    C at 0) and the settings the pass starts with. */
struct Pass
{
    double toneHz;
    int bin;
    double bassWeight, minHz, maxHz, decaySeconds;
};

double chromaTotal (const cadenzo::KeyDetector& d)
{
    double sum = 0.0;
    for (int b = 0; b < cadenzo::KeyDetector::chromaBins; ++b)
        sum += d.chromaBin (b);
    return sum;
}

int strongestBin (const cadenzo::KeyDetector& d)
{
    int best = 0;
    for (int b = 1; b < cadenzo::KeyDetector::chromaBins; ++b)
        if (d.chromaBin (b) > d.chromaBin (best))
            best = b;
    return best;
}

/** Waits, without any timing claim, until the pass's tone is the strongest bin;
    the bins are read the way a page's timer reads them, with nothing else shared. */
bool waitForTone (const cadenzo::KeyDetector& d, int bin)
{
    for (int i = 0; i < 30000 && ! (chromaTotal (d) > 0.0 && strongestBin (d) == bin); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return strongestBin (d) == bin;
}
} // namespace

// Each pass writes the settings while keyListen is clear, asks for a reset and
// then sets keyListen; a pass is cancelled by clearing keyListen with no
// hand-shake, and the next one starts at once, as a second click would.
TEST (KeyFinderPass, settingsAndResetsBetweenPassesAreSafeWhileAudioPlays)
{
    murmel::Processor processor;
    processor.prepareToPlay (rate, block);

    std::atomic<bool> stop { false };
    std::atomic<double> toneHz { 440.0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        double phase = 0.0;
        while (! stop.load())
        {
            const auto step = 2.0 * M_PI * toneHz.load() / rate;
            for (int i = 0; i < block; ++i)
            {
                phase = std::fmod (phase + step, 2.0 * M_PI);
                const auto s = (float) (0.3 * std::sin (phase));
                buffer.setSample (0, i, s);
                buffer.setSample (1, i, s);
            }
            midi.clear();
            processor.processBlock (buffer, midi);
        }
    });

    auto& finder = *processor.keyDetector;
    const Pass passes[] { { 440.0, 90, 0.1, 80.0, 2100.0, 0.0 },   // A
                          { 330.0, 40, 0.5, 50.0, 1800.0, 2.0 },   // E
                          { 440.0, 90, 0.1, 80.0, 2100.0, 0.0 },   // A
                          { 293.66, 20, 0.3, 100.0, 2000.0, 0.0 } }; // D
    for (const auto& pass : passes)
    {
        processor.keyListen.store (false);
        finder.bassWeight = pass.bassWeight;
        finder.minHz = pass.minHz;
        finder.maxHz = pass.maxHz;
        finder.decaySeconds = pass.decaySeconds;
        finder.requestReset();
        toneHz.store (pass.toneHz);
        processor.keyListen.store (true, std::memory_order_release);

        EXPECT_TRUE (waitForTone (finder, pass.bin)) << "the pass at " << pass.toneHz << " Hz never heard its tone";
    }

    processor.keyListen.store (false);
    stop.store (true);
    audio.join();

    EXPECT_EQ (strongestBin (finder), 20);
    EXPECT_NEAR (finder.tuningCents(), 0.0, 5.0);
}
