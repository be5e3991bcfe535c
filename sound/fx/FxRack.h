#pragma once

#include "sound/fx/FxModule.h"
#include "sound/fx/ImpulseResponseLoader.h"
#include "sound/fx/TapeSim.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace murmel
{

/** Number of per-block effect parameter values, in this order: fxGain, eqLow,
    eqMid, eqHigh, compThr, compRatio, drive, driveMix, choRate, choDepth, choMix,
    phRate, phDepth, phMix, dlyTime, dlyFb, dlyMix, rvbSize, rvbDamp, rvbMix,
    convMix, tapeNoise, tapeSat, tapeWow, tapeLofi (percentages already as 0..1). */
constexpr int numFxParams = 25;

/** Index of each value in the per-block effect parameter array. */
namespace fxParam
{
enum : int
{
    gain = 0, eqLow, eqMid, eqHigh, compThr, compRatio, drive, driveMix,
    choRate, choDepth, choMix, phRate, phDepth, phMix, dlyTime, dlyFb, dlyMix,
    rvbSize, rvbDamp, rvbMix, convMix, tapeNoise, tapeSat, tapeWow, tapeLofi
};
} // namespace fxParam

/** The ordered rack of the ten effect modules that the instrument mix runs
    through. The whole order is one atomic word, written on the message thread and
    read in one load per chunk on the audio thread, so a chunk always runs a
    complete permutation; everything else is audio-thread state, sized in prepare. */
class FxRack
{
public:
    FxRack();

    /** Parses an order text (ids joined by ","); never fails, always stores a
        permutation of 0..9. Message thread. */
    void setOrder (const juce::String& text);

    /** The order as text, slot 0 first. */
    juce::String getOrder() const;

    /** The module id of each slot, slot 0 first, taken from one load of the order:
        always a whole permutation, even while another thread changes it. */
    std::array<int, numFxModules> slotIds() const noexcept;

    /** Sizes and resets every module and hands the convolution its generated
        impulse response. Never during a block. */
    void prepare (double newSampleRate, int maximumBlock, int numChannels = 2);

    /** Reads an impulse response file on the rack's loader thread, makes its samples
        sane and hands it to the convolution, which the audio thread swaps in without
        a gap. Lasts until the next prepare; an unreadable file changes nothing.
        Message thread; returns at once. */
    void loadImpulseResponse (const juce::File& file);

    /** Runs the switched-on modules in slot order over the mix, in place.
        fxOn holds numFxModules switches, fxParams numFxParams values. */
    void process (float* const* channels, int numChannels, int numSamples,
                  const bool* fxOn, const float* fxParams) noexcept;

    /** The 1.8 s of decaying stereo noise that the convolution starts with. */
    static juce::AudioBuffer<float> makeImpulseResponse (double rate);

    using Equaliser = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>,
                                                     juce::dsp::IIR::Coefficients<float>>;

    double sampleRate = 48000.0;
    /** Slot s holds its module id in bits 4s..4s+3. Ten separate slots could be
        read half-written (one module twice, another skipped); one word cannot. */
    std::atomic<uint64_t> order;
    static_assert (std::atomic<uint64_t>::is_always_lock_free, "the audio thread reads the order without a lock");
    static_assert (numFxModules <= 16, "ten 4-bit ids fit in one 64-bit word");
    juce::dsp::Gain<float> gain;
    Equaliser eqLow, eqMid, eqHigh;
    juce::dsp::Compressor<float> compressor;
    juce::AudioBuffer<float> dryCopy;
    juce::dsp::Chorus<float> chorus;
    juce::dsp::Phaser<float> phaser;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delay;
    juce::dsp::Reverb reverb;
    juce::dsp::Convolution convolution;
    ImpulseResponseLoader responseLoader { convolution }; // after the convolution: gone before it
    TapeSim tape;

    /** What the modules ran, for tests that watch the chunks: while set, every module
        run appends its id (beyond the room it is only counted). Null in use; set it
        only while no block runs, and read it on the thread that runs the blocks. */
    struct RunLog
    {
        std::array<int, 4 * numFxModules> ids {};
        int count = 0;
    };
    RunLog* runLog = nullptr;

private:
    int capacity = 0; // largest chunk the modules were prepared for; 0 before prepare
    int preparedChannels = 0; // channel count the modules were prepared for

    void runModule (int id, juce::dsp::AudioBlock<float>& block, const float* p) noexcept;
    void processEq (juce::dsp::AudioBlock<float>& block, const float* p) noexcept;
    void processDistortion (juce::dsp::AudioBlock<float>& block, const float* p) noexcept;
    void processDelay (juce::dsp::AudioBlock<float>& block, const float* p) noexcept;
    void processReverb (juce::dsp::AudioBlock<float>& block, const float* p) noexcept;
    void processConvolution (juce::dsp::AudioBlock<float>& block, const float* p) noexcept;
    void processTape (juce::dsp::AudioBlock<float>& block, const float* p) noexcept;
};

} // namespace murmel
