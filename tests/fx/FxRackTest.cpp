#include "sound/fx/FxRack.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include "DefaultFxParams.h"
#include "common/AllocationGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using murmel::FxRack;
using murmel::test::defaultFxParams;
namespace fxParam = murmel::fxParam;

namespace
{

std::array<bool, murmel::numFxModules> onlyOn (std::initializer_list<murmel::FxModule> ids)
{
    std::array<bool, murmel::numFxModules> on {};
    for (auto id : ids)
        on[(size_t) id] = true;
    return on;
}

struct Mix
{
    Mix (int n) : left ((size_t) n, 0.0f), right ((size_t) n, 0.0f) {}
    std::vector<float> left, right;
    float* ptrs[2] {};
    float* const* at (int start) { ptrs[0] = left.data() + start; ptrs[1] = right.data() + start; return ptrs; }
    void fillMusic()
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 0.4f * std::sin (0.031f * (float) i) + 0.2f * std::sin (0.0071f * (float) i);
            right[i] = 0.4f * std::sin (0.027f * (float) i + 1.0f);
        }
    }
};

// Runs the whole mix through the rack in chunks of the prepared size.
void runChunks (FxRack& rack, Mix& mix, int chunk, const bool* on, const float* params)
{
    const int total = (int) mix.left.size();
    for (int s = 0; s < total; s += chunk)
        rack.process (mix.at (s), 2, std::min (chunk, total - s), on, params);
}
} // namespace

TEST (FxRackOrder, TextsGiveTheExpectedPermutation)
{
    struct Case { const char* text; const char* order; };
    const Case cases[] {
        { "0,1,2,3,4,5,6,7,8,9", "0,1,2,3,4,5,6,7,8,9" },
        { "3,3,1", "3,1,0,2,4,5,6,7,8,9" },
        { "", "0,1,2,3,4,5,6,7,8,9" },
        { ",,,", "0,1,2,3,4,5,6,7,8,9" },
        { "x", "0,1,2,3,4,5,6,7,8,9" },
        { "9", "9,0,1,2,3,4,5,6,7,8" },
        { "9,0,1,2,3,4,5,6,7,8", "9,0,1,2,3,4,5,6,7,8" },
        { " 5,12,-1,2", "5,2,0,1,3,4,6,7,8,9" },
        { "7, ,8", "7,8,0,1,2,3,4,5,6,9" },
        { "+4,6x", "4,6,0,1,2,3,5,7,8,9" },
        // Values that overflow an int must be skipped, not wrap into an id.
        { "4294967299,1", "1,0,2,3,4,5,6,7,8,9" },
        { "99999999999999999999,2", "2,0,1,3,4,5,6,7,8,9" },
        { "-4294967295,5", "5,0,1,2,3,4,6,7,8,9" },
    };
    for (auto c : cases)
    {
        FxRack rack;
        rack.setOrder ("9,8,7,6,5,4,3,2,1,0"); // the previous order must not leak through
        rack.setOrder (c.text);
        EXPECT_EQ (rack.getOrder(), juce::String (c.order)) << '"' << c.text << '"';
    }
}

TEST (FxRackOrder, FreshRackHasDefaultOrder)
{
    FxRack rack;
    EXPECT_EQ (rack.getOrder(), "0,1,2,3,4,5,6,7,8,9");
}

class FxRackAudio : public ::testing::Test
{
protected:
    void SetUp() override { rack.prepare (48000.0, 512); }
    FxRack rack;
    std::array<float, murmel::numFxParams> params = defaultFxParams();
};

TEST_F (FxRackAudio, AllSwitchesOffIsBitIdentical)
{
    Mix mix (4096);
    mix.fillMusic();
    const auto left = mix.left, right = mix.right;
    const auto off = onlyOn ({});
    runChunks (rack, mix, 512, off.data(), params.data());
    EXPECT_EQ (mix.left, left);
    EXPECT_EQ (mix.right, right);
}

TEST_F (FxRackAudio, UnpreparedRackPassesAudio)
{
    FxRack fresh;
    Mix mix (256);
    mix.fillMusic();
    const auto left = mix.left;
    std::array<bool, murmel::numFxModules> all;
    all.fill (true);
    fresh.process (mix.at (0), 2, 256, all.data(), params.data());
    EXPECT_EQ (mix.left, left);
}

// An impulse through the delay with no feedback and full mix: the dry impulse,
// then one echo per channel, the second channel 11 ms later.
TEST_F (FxRackAudio, DelayEchoesLandOnExpectedSamples)
{
    struct Case { float ms; int left, right; };
    for (auto c : { Case { 10.0f, 480, 1008 }, Case { 2000.0f, 96000, 96528 }, Case { 5.0f, 240, 768 },
                    Case { 0.001f, 1, 529 } })
    {
        rack.prepare (48000.0, 512);
        params[fxParam::dlyTime] = c.ms;
        params[fxParam::dlyFb] = 0.0f;
        params[fxParam::dlyMix] = 1.0f;
        Mix mix (97000);
        mix.left[0] = mix.right[0] = 1.0f;
        const auto on = onlyOn ({ murmel::FxModule::delay });
        runChunks (rack, mix, 512, on.data(), params.data());

        auto nonZero = [] (const std::vector<float>& v)
        {
            std::vector<int> at;
            for (size_t i = 0; i < v.size(); ++i)
                if (v[i] != 0.0f)
                    at.push_back ((int) i);
            return at;
        };
        EXPECT_EQ (nonZero (mix.left), (std::vector<int> { 0, c.left })) << c.ms;
        EXPECT_EQ (nonZero (mix.right), (std::vector<int> { 0, c.right })) << c.ms;
        EXPECT_FLOAT_EQ (mix.left[(size_t) c.left], 1.0f);
    }
}

TEST_F (FxRackAudio, DelayMixZeroLeavesSignalButFillsLine)
{
    params[fxParam::dlyTime] = 10.0f;
    params[fxParam::dlyFb] = 0.95f;
    params[fxParam::dlyMix] = 0.0f;
    const auto on = onlyOn ({ murmel::FxModule::delay });
    Mix first (1024);
    first.left[0] = 1.0f;
    auto before = first.left;
    runChunks (rack, first, 512, on.data(), params.data());
    EXPECT_EQ (first.left, before);

    // Turning the mix up afterwards reveals the repeats kept in the line.
    params[fxParam::dlyMix] = 1.0f;
    Mix later (1024);
    runChunks (rack, later, 512, on.data(), params.data());
    // Echo k (at k * 480 samples) carries 0.95^(k - 1); echoes 3 and 4 fall
    // into this second buffer at 416 and 896.
    EXPECT_NEAR (later.left[416], 0.95f * 0.95f, 1e-5);
    EXPECT_NEAR (later.left[896], 0.95f * 0.95f * 0.95f, 1e-5);
}

TEST_F (FxRackAudio, DistortionAtZeroDriveIsNormalisedTanh)
{
    struct Case { float in, mix, out; };
    const Case cases[] { { 0.5f, 1.0f, 0.606776f }, { -0.5f, 1.0f, -0.606776f }, { 1.0f, 1.0f, 1.0f },
                         { 0.5f, 0.5f, 0.553388f }, { 0.5f, 0.0f, 0.5f } };
    for (auto c : cases)
    {
        params[fxParam::drive] = 0.0f;
        params[fxParam::driveMix] = c.mix;
        Mix mix (4);
        mix.left.assign (4, c.in);
        mix.right.assign (4, c.in);
        const auto on = onlyOn ({ murmel::FxModule::distortion });
        rack.process (mix.at (0), 2, 4, on.data(), params.data());
        EXPECT_NEAR (mix.left[3], c.out, 1e-6) << c.in << " mix " << c.mix;
        EXPECT_NEAR (mix.right[0], c.out, 1e-6);
    }
}

// The curve is tanh(g x) / tanh(g), worked in single precision: the same
// division every time, so the result is exact to the last bit.
TEST_F (FxRackAudio, DistortionFollowsItsCurveExactly)
{
    struct Case { float driveDb, mix; };
    const auto on = onlyOn ({ murmel::FxModule::distortion });
    for (auto c : { Case { 0.0f, 1.0f }, Case { 6.0f, 1.0f }, Case { 20.0f, 0.3f }, Case { 36.0f, 0.75f } })
    {
        params[fxParam::drive] = c.driveDb;
        params[fxParam::driveMix] = c.mix;
        Mix mix (512);
        for (size_t i = 0; i < 512; ++i)
            mix.left[i] = mix.right[i] = -1.5f + 3.0f * (float) i / 511.0f;
        const auto input = mix.left;
        rack.process (mix.at (0), 2, 512, on.data(), params.data());

        const float g = juce::Decibels::decibelsToGain (c.driveDb);
        int mismatches = 0;
        for (size_t i = 0; i < 512; ++i)
        {
            const float x = input[i];
            const float expected = x * (1.0f - c.mix) + std::tanh (g * x) / std::tanh (g) * c.mix;
            mismatches += mix.left[i] != expected || mix.right[i] != expected;
        }
        EXPECT_EQ (mismatches, 0) << c.driveDb << " dB";
    }
}

TEST_F (FxRackAudio, ConvolutionMixZeroIsExactlyDry)
{
    params[fxParam::convMix] = 0.0f;
    Mix mix (48000);
    mix.fillMusic();
    const auto left = mix.left, right = mix.right;
    const auto on = onlyOn ({ murmel::FxModule::convolution });
    runChunks (rack, mix, 512, on.data(), params.data());
    EXPECT_EQ (mix.left, left);
    EXPECT_EQ (mix.right, right);
}

TEST_F (FxRackAudio, OrderOfModulesMatters)
{
    params[fxParam::tapeNoise] = 0.0f;
    const auto on = onlyOn ({ murmel::FxModule::tape, murmel::FxModule::reverb });
    auto render = [&] (const char* order)
    {
        FxRack r;
        r.prepare (48000.0, 512);
        r.setOrder (order);
        Mix mix (8192);
        mix.fillMusic();
        runChunks (r, mix, 512, on.data(), params.data());
        return mix.left;
    };
    const auto tapeFirst = render ("9,0,1,2,3,4,5,6,7,8");
    const auto reverbFirst = render ("0,1,2,3,4,5,6,7,9,8");
    EXPECT_EQ (render ("9,0,1,2,3,4,5,6,7,8"), tapeFirst); // deterministic
    double difference = 0.0;
    for (size_t i = 0; i < tapeFirst.size(); ++i)
        difference += std::abs (tapeFirst[i] - reverbFirst[i]);
    EXPECT_GT (difference, 1.0);
}

TEST_F (FxRackAudio, GeneratedImpulseResponseDecaysSixtyDecibels)
{
    const auto ir = FxRack::makeImpulseResponse (48000.0);
    ASSERT_EQ (ir.getNumChannels(), 2);
    ASSERT_EQ (ir.getNumSamples(), 86400);
    EXPECT_EQ (ir.getSample (0, 0), 0.0f); // the fade-in starts from silence
    auto peak = [&] (int c, int from, int to) { return ir.getMagnitude (c, from, to - from); };
    EXPECT_GT (peak (0, 64, 4000), 0.9f);
    EXPECT_LT (peak (0, 82000, 86400), 0.0015f);
    EXPECT_NE (ir.getSample (0, 1000), ir.getSample (1, 1000)); // independent channels
    const auto again = FxRack::makeImpulseResponse (48000.0);
    EXPECT_EQ (again.getSample (1, 5000), ir.getSample (1, 5000));
}

// Every module on, including the convolution swapping in its impulse response
// from the loader thread and the EQ updating its coefficients every chunk.
TEST_F (FxRackAudio, WholeRackAllocatesNothingOnTheAudioThread)
{
    std::array<bool, murmel::numFxModules> all;
    all.fill (true);
    Mix mix (512);
    size_t allocations = 0, frees = 0;
    // Only the wait for the loader thread is bounded; the 400 chunks after it run
    // however slowly the build runs them (a sanitizer build is many times slower).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    int chunksAfterLoad = 0;
    while (chunksAfterLoad < 400 && (chunksAfterLoad > 0 || std::chrono::steady_clock::now() < deadline))
    {
        mix.fillMusic();
        params[fxParam::eqLow] = (float) (chunksAfterLoad % 24) - 12.0f; // keep the EQ changing
        {
            murmel::test::AllocationGuard guard;
            rack.process (mix.at (0), 2, 512, all.data(), params.data());
            allocations += guard.allocations();
            frees += guard.frees();
        }
        if (rack.convolution.getCurrentIRSize() > 1000)
            ++chunksAfterLoad; // the crossfade to the new response takes 50 ms
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    EXPECT_EQ (chunksAfterLoad, 400) << "impulse response never arrived";
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
}

// A user's response replaces the generated one, trimmed of its silent ends.
TEST_F (FxRackAudio, LoadedImpulseResponseIsTrimmedAndSwappedIn)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("room.wav");
    {
        juce::AudioBuffer<float> ir (2, 2000);
        ir.clear();
        for (int i = 0; i < 300; ++i)
            ir.setSample (0, 100 + i, std::pow (0.98f, (float) i)), ir.setSample (1, 100 + i, std::pow (0.97f, (float) i));
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (ir, 0, 2000);
    }
    const auto on = onlyOn ({ murmel::FxModule::convolution });
    Mix mix (512);
    auto runUntil = [&] (auto done)
    {
        for (int i = 0; i < 2000 && ! done(); ++i)
        {
            rack.process (mix.at (0), 2, 512, on.data(), params.data());
            // The response is read on the rack's loader and handed over on this thread.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
    };
    runUntil ([&] { return rack.convolution.getCurrentIRSize() == 86400; });
    ASSERT_EQ (rack.convolution.getCurrentIRSize(), 86400);

    rack.loadImpulseResponse (file);
    runUntil ([&] { return rack.convolution.getCurrentIRSize() != 86400; });
    // 300 samples above the trim threshold, starting after 100 silent ones
    EXPECT_NEAR (rack.convolution.getCurrentIRSize(), 300, 10);
    file.deleteFile();
}

// Each band at full boost or cut, measured well inside its shelf or at its peak.
TEST_F (FxRackAudio, EqBandsReachTheirGainAtTheirFrequencies)
{
    struct Case { int param; float db; float hz; float expectedDb; };
    const Case cases[] { { fxParam::eqLow, 12.0f, 40.0f, 12.0f }, { fxParam::eqLow, -12.0f, 40.0f, -12.0f },
                         { fxParam::eqMid, 12.0f, 1000.0f, 12.0f }, { fxParam::eqHigh, -12.0f, 16000.0f, -12.0f },
                         { fxParam::eqHigh, 12.0f, 40.0f, 0.0f }, { fxParam::eqLow, 12.0f, 16000.0f, 0.0f } };
    const auto on = onlyOn ({ murmel::FxModule::eq });
    for (auto c : cases)
    {
        rack.prepare (48000.0, 512); // prepared again, as after a device change
        params[fxParam::eqLow] = params[fxParam::eqMid] = params[fxParam::eqHigh] = 0.0f;
        params[(size_t) c.param] = c.db;
        Mix mix (48000);
        for (size_t i = 0; i < mix.left.size(); ++i)
            mix.left[i] = mix.right[i] = 0.1f * std::sin (2.0f * juce::MathConstants<float>::pi * c.hz * (float) i / 48000.0f);
        runChunks (rack, mix, 512, on.data(), params.data());
        // RMS over whole periods of the settled second half; a sine's RMS is its
        // amplitude / sqrt 2 however coarsely it is sampled.
        double sum = 0.0;
        for (size_t i = 24000; i < mix.left.size(); ++i)
            sum += (double) mix.left[i] * mix.left[i];
        const auto rms = std::sqrt (sum / 24000.0);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (rms * std::sqrt (2.0) / 0.1), c.expectedDb, 0.6)
            << c.param << " " << c.hz;
    }
}

// The gain module ramps linearly to a new level over 20 ms.
TEST_F (FxRackAudio, GainRampsOverTwentyMilliseconds)
{
    const auto on = onlyOn ({ murmel::FxModule::gain });
    params[fxParam::gain] = 0.0f;
    Mix settle (2048); // a fresh module starts from silence and ramps in too
    settle.left.assign (2048, 1.0f);
    runChunks (rack, settle, 512, on.data(), params.data());
    EXPECT_NEAR (settle.left[479], 0.5f, 0.002f);
    EXPECT_FLOAT_EQ (settle.left[2047], 1.0f);

    params[fxParam::gain] = juce::Decibels::gainToDecibels (0.5f);
    Mix ramp (2048);
    ramp.left.assign (2048, 1.0f);
    runChunks (rack, ramp, 512, on.data(), params.data());
    EXPECT_NEAR (ramp.left[479], 0.75f, 0.002f); // halfway through 960 steps
    EXPECT_NEAR (ramp.left[959], 0.5f, 1e-5f);
    EXPECT_NEAR (ramp.left[2000], 0.5f, 1e-6f);
}
