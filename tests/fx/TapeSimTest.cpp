#include "sound/fx/TapeSim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using murmel::TapeSim;

namespace
{
struct Stereo
{
    explicit Stereo (int n) : left ((size_t) n, 0.0f), right ((size_t) n, 0.0f) {}
    float* channels[2] { nullptr, nullptr };
    float* const* data() { channels[0] = left.data(); channels[1] = right.data(); return channels; }
    std::vector<float> left, right;
};

int firstNonZero (const std::vector<float>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] != 0.0f)
            return (int) i;
    return -1;
}
} // namespace

TEST (TapeSim, DelaySizePerSampleRate)
{
    struct Case { double rate; int size; };
    const Case cases[] { { 48000.0, 2048 }, { 44100.0, 2048 }, { 96000.0, 4096 },
                         { 192000.0, 8192 }, { 8000.0, 512 }, { 22050.0, 1024 }, { 10.0, 1 } };
    for (auto c : cases)
    {
        TapeSim tape;
        tape.prepare (c.rate);
        EXPECT_EQ (tape.size, c.size) << c.rate;
        EXPECT_EQ (tape.ring.size(), (size_t) (2 * c.size)) << c.rate;
    }
}

// An impulse through a clean tape (no wow, saturation or noise) comes out
// 6 ms later, shaped only by the two one-pole low-passes; at rates where 6 ms is
// not a whole number of samples the first output is the interpolated share.
TEST (TapeSim, ImpulseResponseArrivesAfterSixMilliseconds)
{
    struct Case { double rate; int firstSample; float share; };
    const Case cases[] { { 48000.0, 288, 1.0f }, { 44100.0, 264, 0.4f }, { 96000.0, 576, 1.0f } };
    for (auto c : cases)
    {
        TapeSim tape;
        tape.prepare (c.rate);
        Stereo io (2000);
        io.left[0] = 1.0f;
        io.right[0] = -0.5f;
        tape.process (io.data(), 2, 2000, 0.0f, 0.0f, 0.0f, 20000.0f);

        const double a = 1.0 - std::exp (-2.0 * M_PI * 20000.0 / c.rate);
        EXPECT_EQ (firstNonZero (io.left), c.firstSample) << c.rate;
        EXPECT_EQ (firstNonZero (io.right), c.firstSample) << c.rate;
        EXPECT_NEAR (io.left[(size_t) c.firstSample], c.share * a * a, 1e-4) << c.rate;
        EXPECT_NEAR (io.right[(size_t) c.firstSample], -0.5 * c.share * a * a, 1e-4) << c.rate;
    }
}

TEST (TapeSim, UnpreparedPassesAudioUnchanged)
{
    TapeSim tape;
    Stereo io (256);
    for (int i = 0; i < 256; ++i)
        io.left[(size_t) i] = io.right[(size_t) i] = std::sin (0.1f * (float) i);
    const auto before = io.left;
    tape.process (io.data(), 2, 256, 1.0f, 1.0f, 1.0f, 1000.0f);
    EXPECT_EQ (io.left, before);
    EXPECT_EQ (io.right, before);
}

TEST (TapeSim, SilenceStaysExactlyZeroWithoutNoise)
{
    TapeSim tape;
    tape.prepare (48000.0);
    Stereo io (48000);
    tape.process (io.data(), 2, 48000, 0.0f, 1.0f, 1.0f, 3000.0f);
    EXPECT_EQ (firstNonZero (io.left), -1);
    EXPECT_EQ (firstNonZero (io.right), -1);
}

// With the noise off the generator still takes one draw per sample for the
// crackle test and one per channel for the hiss, so what follows a quiet
// passage does not depend on whether it was quiet. A call without channels
// still moves the tape on.
TEST (TapeSim, NoiseGeneratorAdvancesWithNoiseOff)
{
    struct Case { int channels; int drawsPerSample; };
    for (auto c : { Case { 2, 3 }, Case { 1, 2 }, Case { 0, 1 } })
    {
        TapeSim tape;
        tape.prepare (48000.0);
        Stereo io (1000);
        tape.process (io.data(), c.channels, 1000, 0.0f, 0.0f, 0.0f, 9000.0f);
        auto expected = murmel::noiseSeed;
        for (int i = 0; i < 1000 * c.drawsPerSample; ++i)
            murmel::nextNoise (expected);
        EXPECT_EQ (tape.noiseState, expected) << c.channels;
        EXPECT_EQ (tape.writeIndex, 1000) << c.channels;
        EXPECT_NEAR (tape.wowPhase, 1000.0 * 2.0 * M_PI * 0.55 / 48000.0, 1e-5) << c.channels;
    }
}

TEST (TapeSim, SaturationOneIsNormalisedTanh)
{
    // A step held long enough for the filters to settle shows the static curve.
    TapeSim tape;
    tape.prepare (48000.0);
    Stereo io (4000);
    for (auto& s : io.left) s = 0.3f;
    tape.process (io.data(), 1, 4000, 0.0f, 1.0f, 0.0f, 20000.0f);
    EXPECT_NEAR (io.left.back(), std::tanh (8.0 * 0.3) / std::tanh (8.0), 1e-5);
    EXPECT_EQ (firstNonZero (io.right), -1); // mono: channel 1 untouched
}

TEST (TapeSim, LofiOutsideRangeActsAsItsLimit)
{
    struct Case { float outside, limit; };
    for (auto c : { Case { 100.0f, 200.0f }, Case { 30000.0f, 20000.0f } })
    {
        TapeSim x, y;
        x.prepare (44100.0);
        y.prepare (44100.0);
        Stereo a (3000), b (3000);
        for (int i = 0; i < 3000; ++i)
            a.left[(size_t) i] = b.left[(size_t) i] = a.right[(size_t) i] = b.right[(size_t) i]
                = std::sin (0.05f * (float) i);
        x.process (a.data(), 2, 3000, 0.3f, 0.4f, 0.5f, c.outside);
        y.process (b.data(), 2, 3000, 0.3f, 0.4f, 0.5f, c.limit);
        EXPECT_EQ (a.left, b.left) << c.outside;
        EXPECT_EQ (a.right, b.right) << c.outside;
    }
}

// Splitting a signal into blocks must give the same result as one long call.
TEST (TapeSim, BlocksJoinSeamlessly)
{
    TapeSim whole, pieces;
    whole.prepare (48000.0);
    pieces.prepare (48000.0);
    Stereo a (5000), b (5000);
    for (int i = 0; i < 5000; ++i)
        a.left[(size_t) i] = b.left[(size_t) i] = a.right[(size_t) i] = b.right[(size_t) i]
            = 0.5f * std::sin (0.02f * (float) i);
    whole.process (a.data(), 2, 5000, 0.5f, 0.5f, 0.8f, 5000.0f);
    for (int start = 0; start < 5000; start += 77)
    {
        const int n = std::min (77, 5000 - start);
        float* ch[2] { b.left.data() + start, b.right.data() + start };
        pieces.process (ch, 2, n, 0.5f, 0.5f, 0.8f, 5000.0f);
    }
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

// Fed its own sample index, the tape returns the index it read from, so the
// output shows the delay at every sample: full wow swings it from 3.8 to 8.2 ms.
TEST (TapeSim, WowSwingsTheDelayAroundSixMilliseconds)
{
    struct Case { float wow; double lowMs, highMs; };
    for (auto c : { Case { 1.0f, 3.8, 8.2 }, Case { 0.5f, 4.9, 7.1 }, Case { 0.0f, 6.0, 6.0 } })
    {
        TapeSim tape;
        tape.prepare (48000.0);
        const int n = 4 * 48000;
        Stereo io (n);
        for (int i = 0; i < n; ++i)
            io.left[(size_t) i] = (float) i;
        tape.process (io.data(), 1, n, 0.0f, 0.0f, c.wow, 20000.0f);

        // Each one-pole stage lags a ramp by (1 - a) / a samples.
        const double a = 1.0 - std::exp (-2.0 * M_PI * 20000.0 / 48000.0);
        const double filterLag = 2.0 * (1.0 - a) / a;
        double low = 1e9, high = -1e9;
        for (int i = 2000; i < n; ++i)
        {
            const double ms = ((double) i - io.left[(size_t) i] - filterLag) / 48.0;
            low = std::min (low, ms);
            high = std::max (high, ms);
        }
        EXPECT_NEAR (low, c.lowMs, 0.05) << c.wow;
        EXPECT_NEAR (high, c.highMs, 0.05) << c.wow;
    }
}
