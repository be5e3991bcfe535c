/*
 * Plays a synthesized vowel through a standalone processor with vowel controllers, key detector
 * and MIDI port all running, and checks that the block calls allocate nothing. The port has to
 * open before the first block, since events made while it is closed never reach it. The port's
 * output counts messages through a shared atomic, and that total must match the events the blocks
 * emitted.
 */
#include "common/AllocationGuard.h"
#include "params/ParameterIds.h"
#include "common/ProcessorFixture.h"
#include "processor/port/PortThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace murmel;

namespace
{
struct CountingOutput final : PortOutput
{
    explicit CountingOutput (std::shared_ptr<std::atomic<int>> c) : count (std::move (c)) {}
    void sendNow (uint8_t, uint8_t, uint8_t) override { ++*count; }
    std::shared_ptr<std::atomic<int>> count;
};

/** A sung "ah" at 150 Hz: a pulse train through resonators at 600 and 1000 Hz. */
std::vector<float> sungAh (double rate, double seconds)
{
    std::vector<double> s ((size_t) (rate * seconds), 0.0);
    // At 48 kHz the pulses lie 320 samples apart (48000 / 150); t stays fractional so other rates
    // keep the pitch on average.
    for (double t = 0.0; t < (double) s.size(); t += rate / 150.0)
        s[(size_t) t] = 1.0;
    for (double f : { 600.0, 1000.0 })
    {
        // Two-pole resonator: the radius r gives a bandwidth of about 80 Hz (r is near 0.995 at 48
        // kHz) and stays below 1, so the ringing dies away.
        const double r = std::exp (-M_PI * 80.0 / rate), a1 = -2.0 * r * std::cos (2.0 * M_PI * f / rate), a2 = r * r;
        double y1 = 0.0, y2 = 0.0;
        for (auto& x : s)
        {
            const double y = x - a1 * y1 - a2 * y2;
            y2 = y1;
            y1 = x = y;
        }
    }
    double peak = 1e-12;
    for (auto v : s)
        peak = std::max (peak, std::abs (v));
    std::vector<float> out (s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = (float) (0.3 * s[i] / peak);
    return out;
}
} // namespace

TEST (AudioThread, voiceVowelsKeyFinderAndPortTogetherAllocateNothing)
{
    auto processor = test::makeStandaloneProcessor();
    auto sent = std::make_shared<std::atomic<int>> (0);
    processor->portOutputFactory = [sent] { return std::unique_ptr<PortOutput> (new CountingOutput (sent)); };
    for (int i = 0; i < 300 && ! processor->portOpen.load(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_TRUE (processor->portOpen.load());

    test::setParameter (*processor, ids::vowelOn, 1.0f);
    processor->keyDetector->bassWeight = 0.1;
    processor->keyDetector->minHz = 80.0;
    processor->keyListen.store (true);

    const double rate = 48000.0;
    const int block = 256;
    processor->prepareToPlay (rate, block);
    const auto voice = sungAh (rate, 2.0);
    juce::AudioBuffer<float> audio (2, block);
    auto midi = test::reservedMidiBuffer();

    int emitted = 0;
    {
        murmel::test::AllocationGuard guard;
        // Two seconds make 96000 samples, exactly 375 blocks; a shorter remainder would be left
        // out.
        for (size_t start = 0; start + block <= voice.size(); start += block)
        {
            for (int ch = 0; ch < 2; ++ch)
                audio.copyFrom (ch, 0, voice.data() + start, block);
            midi.clear();
            processor->processBlock (audio, midi);
            emitted += midi.getNumEvents();
        }
        EXPECT_EQ (guard.allocations(), 0u);
    }

    // The analyses really ran: vowel controllers reached the port, the key finder heard the voice.
    EXPECT_GT (emitted, 0);
    // Sending happens on the port's own thread, so let it catch up, for 2000 short sleeps at most,
    // before the totals are compared.
    for (int i = 0; i < 2000 && sent->load() < emitted; ++i)
        juce::Thread::sleep (1);
    EXPECT_EQ (sent->load(), emitted);
    double chroma = 0.0;
    for (int b = 0; b < cadenzo::KeyDetector::chromaBins; ++b)
        chroma += processor->keyDetector->chromaBin (b);
    EXPECT_GT (chroma, 0.0);
}
