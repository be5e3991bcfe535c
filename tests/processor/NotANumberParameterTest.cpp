// A parameter handed NaN (the framework clamps a normalised value into its range but
// lets NaN through) must not reach the audio: the block reads the parameter's default.
#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace murmel;
using namespace murmel::test;

TEST (NotANumberParameter, EveryParameterKeepsTheOutputFinite)
{
    auto processor = makeStandaloneProcessor();
    juce::AudioBuffer<float> buffer (2, 512);
    auto midi = reservedMidiBuffer();

    for (auto* parameter : processor->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        if (ranged->getParameterID() == ids::port)
            continue; // a MIDI port is no audio
        const auto defaultValue = ranged->getDefaultValue();

        // Everything sounds, so that any filter, delay or gain a NaN could reach is running.
        for (int m = 0; m < numFxModules; ++m)
            setParameter (*processor, ids::fxOn (m), 1.0f);
        setParameter (*processor, ids::source, 2.0f);
        setParameter (*processor, ids::voice, 50.0f);
        processor->prepareToPlay (48000.0, 512);
        for (int note : { 48, 60, 67 })
            pushUiMidi (*processor, 0x90, (uint8_t) note, 100);

        ranged->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        bool finite = true;
        for (int b = 0; b < 8; ++b)
        {
            for (int i = 0; i < 512; ++i)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.5f * std::sin (0.06f * (float) (b * 512 + i)));
            midi.clear();
            processor->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    finite = finite && std::isfinite (buffer.getSample (c, i));
        }
        EXPECT_TRUE (finite) << ranged->getParameterID();
        ranged->setValueNotifyingHost (defaultValue);
    }
}
