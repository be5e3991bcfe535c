// The whole processor at every device rate the application accepts, with every
// parameter at one end of its range, every effect and the Station's plate effect
// and decks on: the output stays finite and bounded.
#include "LoopingToneZone.h"

#include "common/DeviceRates.h"
#include "common/ProcessorFixture.h"
#include "common/TempFolder.h"
#include "common/TestVoice.h"
#include "params/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace murmel;
using namespace murmel::test;

namespace
{
constexpr int blockSize = 512;
constexpr double seconds = 0.6;

class ProcessorAtDeviceRates : public ::testing::TestWithParam<End>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (loadLoopingTone (*processor, folder / "tone.wav", 96000));
    }

    void setEveryParameter (End end)
    {
        for (auto* parameter : processor->getParameters())
            parameter->setValueNotifyingHost (end == End::minimum ? 0.0f : 1.0f);
        for (int m = 0; m < numFxModules; ++m)
            setParameter (*processor, ids::fxOn (m), 1.0f);
        setParameter (*processor, ids::port, 0.0f); // a MIDI port is no audio
    }

    void setPlates (End end)
    {
        auto& s = processor->station;
        const bool low = end == End::minimum;
        s.plateStatic.store (low ? 0.0f : 1.0f);
        s.plateFilterHz.store (low ? 0.0f : 1.0e6f);
        s.platePulseRate.store (low ? 0.0f : 100.0f);
        s.plateFeedback.store (low ? 0.0f : 1.0f);
        s.plateActive.store (1.0f);
    }

    ::testing::AssertionResult respondedAt (double rate)
    {
        juce::AudioBuffer<float> silence (2, blockSize);
        return waitForResponse (processor->rack.convolution, rate, [&]
        {
            silence.clear();
            midi.clear();
            processor->processBlock (silence, midi);
        });
    }

    Result run (double rate, End end)
    {
        processor->prepareToPlay (rate, blockSize);
        setEveryParameter (end);
        Result result;
        result.responded = respondedAt (rate);
        setPlates (end);

        TestVoiceStyle style;
        style.sampleRate = rate;
        style.level = 1.0;
        style.leadInSeconds = 0.01;
        auto voice = renderTestVoice ({ { 220.0, 0.25, 0.02 }, { 330.0, 0.25, 0.0 } }, style).samples;
        const auto peak = juce::FloatVectorOperations::findMaximum (voice.data(), (int) voice.size());
        juce::FloatVectorOperations::multiply (voice.data(), 1.0f / std::max (peak, 1.0e-6f), (int) voice.size());

        for (int note : { 48, 55, 60, 64 })
            pushUiMidi (*processor, 0x90, (uint8_t) note, 127);
        for (auto& deck : processor->station.decks)
            deck.command.store ((int32_t) DeckCommand::record);

        juce::AudioBuffer<float> buffer (2, blockSize);
        const int total = (int) (seconds * rate);
        for (int done = 0; done < total; done += blockSize)
        {
            if (done >= total / 2 && done < total / 2 + blockSize)
                for (auto& deck : processor->station.decks)
                    deck.command.store ((int32_t) DeckCommand::play);
            for (int i = 0; i < blockSize; ++i)
            {
                const auto k = (size_t) (done + i);
                const float x = k < voice.size() ? voice[k] : 0.0f;
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
                result.inputPeak = std::max (result.inputPeak, std::abs (x));
            }
            midi.clear();
            processor->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto y = buffer.getSample (c, i);
                    result.finite = result.finite && std::isfinite (y);
                    result.outputPeak = std::max (result.outputPeak, std::abs (y));
                }
        }
        return result;
    }

    TempFolder folder;
    std::unique_ptr<Processor> processor = makeStandaloneProcessor();
    juce::MidiBuffer midi = reservedMidiBuffer();
};
} // namespace

// With every parameter at its minimum nothing adds gain, so the output stays within
// 6 dB of the sung input's peak (full scale). At the maximum the instruments'
// levels, the voice monitor, the plate echo's feedback and three decks playing back
// stack well above any input, as they are meant to; there the same settings at
// 48 kHz are the level the knobs ask for, and no other rate may be more than 6 dB louder.
TEST_P (ProcessorAtDeviceRates, OutputStaysFiniteAndBounded)
{
    const auto end = GetParam();
    const auto reference = run (48000.0, end);
    ASSERT_TRUE (reference.responded);
    ASSERT_TRUE (reference.finite);
    const auto limit = 2.0f * (end == End::minimum ? reference.inputPeak : reference.outputPeak);

    for (const double rate : deviceRates)
    {
        const auto r = run (rate, end);
        ASSERT_TRUE (r.responded) << rate << " Hz";
        EXPECT_TRUE (r.finite) << rate << " Hz";
        EXPECT_LE (r.outputPeak, limit) << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (EveryParameterAt, ProcessorAtDeviceRates, ::testing::Values (End::minimum, End::maximum),
                          [] (const auto& info) { return info.param == End::minimum ? "Minimum" : "Maximum"; });
