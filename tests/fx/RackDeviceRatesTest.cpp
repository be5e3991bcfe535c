// The effects rack at every device rate the application accepts, with every
// parameter at one end of its range: the mix stays finite and no louder than the
// input by more than 6 dB, plus whatever boost the knobs themselves ask for.
#include "sound/fx/FxRack.h"

#include "common/DeviceRates.h"
#include "common/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace murmel;
using murmel::test::End;
using murmel::test::nameOf;
using murmel::test::Result;

namespace
{
constexpr int blockSize = 512;
constexpr double seconds = 0.1;

/** The values the rack gets with every parameter at one end of its range, scaled
    as the processor's own snapshot scales them. */
std::array<float, numFxParams> rackParamsAt (End end)
{
    auto processor = test::makeStandaloneProcessor();
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost (end == End::minimum ? 0.0f : 1.0f);
    processor->prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    auto midi = test::reservedMidiBuffer();
    processor->processBlock (buffer, midi);
    return processor->fxParams;
}

/** Full-scale stereo noise: every frequency up to the rate's Nyquist, peak 0 dBFS. */
struct FullScaleNoise
{
    juce::Random random { 27 };
    void fill (std::vector<float>& left, std::vector<float>& right)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 2.0f * random.nextFloat() - 1.0f;
            right[i] = 2.0f * random.nextFloat() - 1.0f;
        }
    }
};

/** Prepares the rack at the rate, waits (running silent chunks, as the audio
    thread takes the response in) for its generated response when the convolution is
    on, then runs the noise through it. */
Result runRack (double rate, const std::array<bool, numFxModules>& on, const std::array<float, numFxParams>& params)
{
    FxRack rack;
    rack.prepare (rate, blockSize, 2);
    std::vector<float> left (blockSize), right (blockSize);
    float* channels[] { left.data(), right.data() };

    Result result;
    if (on[(size_t) FxModule::convolution])
        result.responded = test::waitForResponse (rack.convolution, rate, [&]
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            rack.process (channels, 2, blockSize, on.data(), params.data());
        });
    FullScaleNoise noise;
    for (int done = 0; done < (int) (seconds * rate); done += blockSize)
    {
        noise.fill (left, right);
        for (size_t i = 0; i < left.size(); ++i)
            result.inputPeak = std::max ({ result.inputPeak, std::abs (left[i]), std::abs (right[i]) });
        rack.process (channels, 2, blockSize, on.data(), params.data());
        for (size_t i = 0; i < left.size(); ++i)
        {
            result.finite = result.finite && std::isfinite (left[i]) && std::isfinite (right[i]);
            result.outputPeak = std::max ({ result.outputPeak, std::abs (left[i]), std::abs (right[i]) });
        }
    }
    return result;
}

float decibels (float gain) { return 20.0f * std::log10 (gain); }
} // namespace

// The bound is the input's peak (full scale) plus 6 dB, plus what a module's own
// settings at that end legitimately add. The whole rack needs no allowance: its
// compressor, normalised drive and tape saturation hold the boosts near full scale.
TEST (RackAtDeviceRates, EveryModuleAtBothEndsStaysFiniteAndBounded)
{
    struct Allowance
    {
        int module; // -1: every module at once
        End end;
        float db;
    };
    const Allowance allowances[] {
        { -1, End::minimum, 0.0f },
        { -1, End::maximum, 0.0f },
        { (int) FxModule::gain, End::maximum, 24.0f }, // the gain knob's top
        { (int) FxModule::eq, End::maximum, 12.0f }, // +12 dB per band, the bands barely overlap
        { (int) FxModule::phaser, End::maximum, 4.4f }, // its fixed feedback 0.4 resonates up to 1 / (1 - 0.4)
        { (int) FxModule::reverb, End::minimum, 6.0f }, // the framework's reverb doubles its dry level
        { (int) FxModule::reverb, End::maximum, 12.0f }, // ... and triples the wet one
    };

    const auto minimum = rackParamsAt (End::minimum), maximum = rackParamsAt (End::maximum);
    for (const double rate : test::deviceRates)
        for (const End end : { End::minimum, End::maximum })
            for (int module = -1; module < numFxModules; ++module)
            {
                float allowanceDb = 0.0f;
                for (const auto& a : allowances)
                    if (a.module == module && a.end == end)
                        allowanceDb = a.db;

                std::array<bool, numFxModules> on {};
                for (int m = 0; m < numFxModules; ++m)
                    on[(size_t) m] = module < 0 || module == m;
                const auto r = runRack (rate, on, end == End::minimum ? minimum : maximum);

                const auto where = juce::String (rate) + " Hz, " + (module < 0 ? "every module" : fxNames()[(size_t) module])
                                   + " at its " + nameOf (end);
                ASSERT_TRUE (r.responded) << where;
                EXPECT_TRUE (r.finite) << where;
                EXPECT_LE (decibels (r.outputPeak / r.inputPeak), 6.0f + allowanceDb) << where;
            }
}
