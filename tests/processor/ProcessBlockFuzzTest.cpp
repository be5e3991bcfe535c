// Random parameter values, set through the parameter objects as the pages and MIDI
// learn set them (both ends, NaN and the infinities among them), random notes and
// Station commands, and hostile input blocks of random length through processBlock at
// every device rate: every output sample stays finite and the block allocates nothing.
#include "LoopingToneZone.h"

#include "common/AllocationGuard.h"
#include "common/DeviceRates.h"
#include "common/ProcessorFixture.h"
#include "common/TempFolder.h"
#include "params/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace murmel;
using namespace murmel::test;

namespace
{
constexpr int preparedBlock = 256;
constexpr int blocksPerRate = 400;

enum class Input { silence, fullScaleNoise, tone, huge, denormal, nonFinite };

class ProcessBlockFuzz : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (loadLoopingTone (*processor, folder / "tone.wav", 48000));

        // Everything sounds at the start; the random values then switch things off and on.
        for (int m = 0; m < numFxModules; ++m)
            setParameter (*processor, ids::fxOn (m), 1.0f);
        setParameter (*processor, ids::source, 2.0f);
        setParameter (*processor, ids::voice, 50.0f);

        for (auto* parameter : processor->getParameters())
            if (parameter != processor->apvts.getParameter (ids::port)) // a MIDI port is no audio
                parameters.push_back (parameter);
    }

    /** A normalised value as a page, a pack or MIDI learn could hand one over, or
        worse: the ends, anything between, outside the range, NaN and the infinities. */
    float hostileValue()
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        const float values[] { 0.0f, 1.0f, -1.0f, 2.0f, 1.0e30f, -1.0e30f, 1.0e-40f,
                               std::numeric_limits<float>::quiet_NaN(), inf, -inf };
        const int pick = random.nextInt (14);
        return pick < 10 ? values[pick] : random.nextFloat();
    }

    void changeParameters()
    {
        for (int n = random.nextInt (6); n > 0; --n)
            parameters[(size_t) random.nextInt ((int) parameters.size())]->setValueNotifyingHost (hostileValue());
    }

    /** Notes from the chord pads, notes and controllers arriving with the block, the
        key finder listening or not, and the Station's plates and decks, as the pages
        would drive them. */
    void playSomething (int numSamples)
    {
        if (random.nextInt (4) == 0)
            pushUiMidi (*processor, random.nextBool() ? 0x90 : 0x80, (uint8_t) random.nextInt (128), (uint8_t) random.nextInt (128));
        for (int n = random.nextInt (3); n > 0; --n)
        {
            const uint8_t statuses[] { 0x90, 0x80, 0xb0, 0xe0, 0x99 };
            const auto status = (uint8_t) (statuses[random.nextInt (5)] | random.nextInt (16));
            const uint8_t bytes[] { status, (uint8_t) random.nextInt (128), (uint8_t) random.nextInt (128) };
            midi.addEvent (bytes, 3, random.nextInt (numSamples));
        }
        if (random.nextInt (16) == 0)
            processor->keyListen.store (random.nextBool(), std::memory_order_release);
        auto& station = processor->station;
        if (random.nextInt (8) == 0)
            station.plateActive.store (random.nextBool() ? 1.0f : 0.0f);
        if (random.nextInt (8) == 0)
        {
            const DeckCommand commands[] { DeckCommand::record, DeckCommand::play, DeckCommand::stop };
            station.decks[(size_t) random.nextInt (3)].command.store ((int32_t) commands[random.nextInt (3)]);
        }
    }

    void fill (Input kind, int numSamples)
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
            {
                float x = 0.0f;
                switch (kind)
                {
                    case Input::silence: break;
                    case Input::fullScaleNoise: x = 2.0f * random.nextFloat() - 1.0f; break;
                    case Input::tone: x = 0.8f * std::sin (0.05f * (float) (phase + i)); break;
                    case Input::huge: x = random.nextBool() ? std::numeric_limits<float>::max() : -1.0e30f; break;
                    case Input::denormal: x = (random.nextBool() ? 1.0f : -1.0f) * 1.0e-40f; break;
                    case Input::nonFinite:
                    {
                        const float odd[] { std::numeric_limits<float>::quiet_NaN(), inf, -inf };
                        x = random.nextInt (8) == 0 ? odd[random.nextInt (3)] : 0.5f * std::sin (0.05f * (float) (phase + i));
                        break;
                    }
                }
                buffer.setSample (c, i, x);
            }
        phase += numSamples;
    }

    /** Runs blocksPerRate blocks at every rate with inputs drawn from kinds and
        counts the blocks that put a non-finite sample out or allocated. */
    void run (std::initializer_list<Input> kinds)
    {
        const std::vector<Input> inputs (kinds);
        for (const double rate : deviceRates)
        {
            processor->prepareToPlay (rate, preparedBlock);
            int nonFiniteBlocks = 0, allocatingBlocks = 0;
            for (int b = 0; b < blocksPerRate; ++b)
            {
                // Longer blocks than prepared run in chunks; a host may send them.
                const int numSamples = 1 + random.nextInt (2 * preparedBlock);
                buffer.setSize (2, numSamples, false, false, true);
                midi.clear();
                if (random.nextInt (3) == 0)
                    changeParameters();
                playSomething (numSamples);
                fill (inputs[(size_t) random.nextInt ((int) inputs.size())], numSamples);

                {
                    AllocationGuard guard;
                    processor->processBlock (buffer, midi);
                    allocatingBlocks += guard.allocations() > 0 ? 1 : 0;
                }

                bool finite = true;
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < numSamples; ++i)
                        finite = finite && std::isfinite (buffer.getSample (c, i));
                nonFiniteBlocks += finite ? 0 : 1;
            }
            EXPECT_EQ (nonFiniteBlocks, 0) << rate << " Hz";
            EXPECT_EQ (allocatingBlocks, 0) << rate << " Hz";
        }
    }

    TempFolder folder;
    std::unique_ptr<Processor> processor = makeStandaloneProcessor();
    std::vector<juce::AudioProcessorParameter*> parameters;
    juce::AudioBuffer<float> buffer { 2, 2 * preparedBlock };
    juce::MidiBuffer midi = reservedMidiBuffer();
    juce::Random random { 2718 };
    int64_t phase = 0;
};
} // namespace

TEST_F (ProcessBlockFuzz, HostileParametersAndFiniteInputs)
{
    run ({ Input::silence, Input::fullScaleNoise, Input::tone, Input::huge, Input::denormal });
}

// A non-finite input sample is silence to the whole block: it must reach neither the
// output through the voice monitor nor the voice analysis.
TEST_F (ProcessBlockFuzz, NonFiniteInputSamples)
{
    run ({ Input::nonFinite, Input::tone, Input::silence });
}
