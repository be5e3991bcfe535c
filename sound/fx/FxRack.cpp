/*
 * Runs the instrument mix through ten effects in an order the user can change while audio plays.
 * An order text is parsed into a full permutation, packed into one 64-bit word and published with
 * a single atomic store; process loads that word once, cuts the mix into chunks no longer than
 * prepare allowed for, and sends each chunk through the switched-on modules in slot order. Every
 * module works in place, so each hears the output of the one before it. Until prepare has run,
 * process leaves the mix untouched.
 */
#include "sound/fx/FxRack.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

namespace
{
using Designs = juce::dsp::IIR::ArrayCoefficients<float>;

// At -100 dB or below the framework returns exactly 0, not a tiny gain; the distortion has a
// branch for that.
float dbToGain (float db) noexcept { return juce::Decibels::decibelsToGain (db); }

// A band above Nyquist turns its biquad unstable (the 5 kHz shelf at an 8 kHz
// device rate blows up to infinity); each band stops short of it, as the input
// stage's filters do.
float bandHz (float hz, double rate) noexcept { return std::min (hz, (float) (0.4 * rate)); }

// Reads one comma-separated token as atoi would (leading blanks, optional sign,
// digits) but without overflow: any value beyond the id range is reported as -1.
int parseOrderToken (juce::String::CharPointerType p, juce::String::CharPointerType end)
{
    while (p != end && juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    int value = 0;
    for (; p != end && juce::CharacterFunctions::isDigit (*p); ++p)
    {
        // The range check after each digit keeps value below 10 on entry, so it never passes 99
        // here, however long the digit run is.
        value = value * 10 + (int) (*p - '0');
        if (value >= numFxModules)
            return -1;
    }
    // "-0" is still id 0 and "-3" is rejected. A token with no digits also comes out as 0, so the
    // caller has to sort out blank ones itself.
    return negative && value != 0 ? -1 : value;
}

// Slot 0 takes the lowest four bits, so the default order packs to 0x9876543210.
uint64_t packOrder (const std::array<int32_t, numFxModules>& ids) noexcept
{
    uint64_t word = 0;
    for (int s = 0; s < numFxModules; ++s)
        word |= (uint64_t) (ids[(size_t) s] & 0xf) << (4 * s);
    return word;
}

std::array<int32_t, numFxModules> defaultOrder() noexcept
{
    std::array<int32_t, numFxModules> ids {};
    for (int s = 0; s < numFxModules; ++s)
        ids[(size_t) s] = s;
    return ids;
}
} // namespace

// Starts from a complete permutation, so the order is valid to read before any text has been set.
FxRack::FxRack() : order (packOrder (defaultOrder())) {}

// Keeps the first mention of each valid id, drops the rest, then appends the ids not mentioned in
// ascending order. For example "3,3,12,1" becomes 3,1,0,2,4,5,6,7,8,9.
void FxRack::setOrder (const juce::String& text)
{
    std::array<int32_t, numFxModules> next {};
    std::array<bool, numFxModules> taken {};
    int count = 0;

    if (text.isNotEmpty())
    {
        auto tokenStart = text.getCharPointer();
        for (;;)
        {
            auto tokenEnd = tokenStart;
            while (! tokenEnd.isEmpty() && *tokenEnd != ',')
                ++tokenEnd;

            const auto token = juce::String (tokenStart, tokenEnd);
            const int id = parseOrderToken (tokenStart, tokenEnd);
            // The sign test comes first because -1 must not index taken. The blank test stops an
            // empty piece, as in "1,,2", from claiming id 0.
            if (id >= 0 && ! taken[(size_t) id] && token.trim().isNotEmpty())
            {
                taken[(size_t) id] = true;
                next[(size_t) count++] = id;
            }

            // Checked only after the token is handled, so the last one, which no comma follows,
            // still counts.
            if (tokenEnd.isEmpty())
                break;
            tokenStart = tokenEnd + 1;
        }
    }

    // Each id is either taken already or added here, so count ends at exactly ten and no slot is
    // left at its initial 0.
    for (int id = 0; id < numFxModules; ++id)
        if (! taken[(size_t) id])
            next[(size_t) count++] = id;

    // Published only once complete; the audio thread sees the old order or the new one, never a
    // mixture.
    order.store (packOrder (next));
}

std::array<int, numFxModules> FxRack::slotIds() const noexcept
{
    const auto word = order.load();
    std::array<int, numFxModules> ids {};
    for (int s = 0; s < numFxModules; ++s)
        ids[(size_t) s] = (int) ((word >> (4 * s)) & 0xf);
    return ids;
}

juce::String FxRack::getOrder() const
{
    const auto ids = slotIds();
    juce::String text;
    for (int s = 0; s < numFxModules; ++s)
    {
        if (s > 0)
            text << ",";
        text << ids[(size_t) s];
    }
    return text;
}

juce::AudioBuffer<float> FxRack::makeImpulseResponse (double rate)
{
    const int length = (int) (1.8 * rate);
    // At least one sample, so that a tiny rate gives a silent response instead of an empty buffer.
    juce::AudioBuffer<float> ir (2, std::max (length, 1));
    ir.clear();
    // The fixed seed makes the response the same on every run. Both channels draw from this one
    // sequence in turn, so their noise differs, which gives the stereo width.
    juce::Random random (369);
    for (int c = 0; c < 2; ++c)
    {
        auto* out = ir.getWritePointer (c);
        for (int j = 0; j < length; ++j)
        {
            const float r = random.nextFloat();
            const float fadeIn = j < 64 ? (float) j / 64.0f : 1.0f;
            // exp (-6.9) is about 0.001, so the noise has decayed by 60 dB at the end. The
            // 64-sample fade-in makes it start from zero instead of with a jump.
            out[j] = std::exp (-6.9f * (float) j / (float) length) * (2.0f * r - 1.0f) * fadeIn;
        }
    }
    return ir;
}

void FxRack::prepare (double newSampleRate, int maximumBlock, int numChannels)
{
    sampleRate = newSampleRate;
    // Also the sign that the rack is prepared: process does nothing while this is 0.
    capacity = std::max (1, maximumBlock);
    preparedChannels = std::max (1, numChannels);
    const juce::dsp::ProcessSpec spec { newSampleRate, (juce::uint32) capacity, (juce::uint32) preparedChannels };

    // A changed gain glides to its new value over 20 ms (960 samples at 48 kHz), which avoids a
    // click at the chunk's edge.
    gain.setRampDurationSeconds (0.02);
    gain.prepare (spec);

    for (auto* band : { &eqLow, &eqMid, &eqHigh })
    {
        // Reset in place to a second-order pass-through: the filters kept from an
        // earlier prepare hold this same object (a new one would leave them on the
        // old set), and a fixed order means they never resize on the audio thread.
        *band->state = std::array<float, 6> { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
        band->prepare (spec);
    }

    compressor.setAttack (8.0f);
    compressor.setRelease (120.0f);
    compressor.prepare (spec);

    chorus.prepare (spec);
    chorus.reset();
    phaser.prepare (spec);
    phaser.reset();

    // Must cover the longest time processDelay asks for: 2 s plus the second channel's extra 11
    // ms.
    delay.setMaximumDelayInSamples ((int) (2.1 * newSampleRate));
    delay.prepare (spec);
    delay.reset();

    reverb.prepare (spec);

    convolution.prepare (spec);
    // Sized here so that processConvolution can copy a whole chunk without allocating on the audio
    // thread.
    dryCopy.setSize (2, capacity);
    dryCopy.clear();
    responseLoader.supersede(); // a file still being read must not replace this one
    convolution.loadImpulseResponse (makeImpulseResponse (newSampleRate), newSampleRate,
                                     juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no,
                                     juce::dsp::Convolution::Normalise::yes);

    tape.prepare (newSampleRate);
}

void FxRack::loadImpulseResponse (const juce::File& file)
{
    responseLoader.load (file);
}

void FxRack::process (float* const* channels, int numChannels, int numSamples,
                      const bool* fxOn, const float* fxParams) noexcept
{
    // The framework modules would read past their prepared buffers before
    // prepare; an unprepared rack lets the mix through.
    if (capacity == 0 || numChannels <= 0)
        return;
    // Channels beyond the prepared count pass through unprocessed, since the modules hold no state
    // for them.
    numChannels = std::min (numChannels, preparedChannels);

    const auto ids = slotIds(); // one order for the whole chunk, even if a card moves meanwhile
    // With a capacity of 512, a block of 1200 samples runs as 512, 512 and 176. All chunks share
    // the same switches and parameter values.
    for (int start = 0; start < numSamples; start += capacity)
    {
        const int n = std::min (capacity, numSamples - start);
        juce::dsp::AudioBlock<float> block (channels, (size_t) numChannels, (size_t) start, (size_t) n);
        // Four bits can hold up to 15, while fxOn has only ten entries.
        for (const int id : ids)
            if (id < numFxModules && fxOn[id])
                runModule (id, block, fxParams);
    }
}

// Hands the chunk to one module, setting its parameters first, so changes take effect at chunk
// boundaries. The switch needs no default because process passes only ids below numFxModules.
void FxRack::runModule (int id, juce::dsp::AudioBlock<float>& block, const float* p) noexcept
{
    if (runLog != nullptr)
    {
        if (runLog->count < (int) runLog->ids.size())
            runLog->ids[(size_t) runLog->count] = id;
        ++runLog->count;
    }
    juce::dsp::ProcessContextReplacing<float> context (block);
    switch (static_cast<FxModule> (id))
    {
        case FxModule::gain:
            gain.setGainLinear (dbToGain (p[fxParam::gain]));
            gain.process (context);
            break;
        case FxModule::eq:
            processEq (block, p);
            break;
        case FxModule::compressor:
            compressor.setThreshold (p[fxParam::compThr]);
            // A ratio of 1 leaves the level alone; the framework's compressor expects nothing
            // lower.
            compressor.setRatio (std::max (p[fxParam::compRatio], 1.0f));
            compressor.process (context);
            break;
        case FxModule::distortion:
            processDistortion (block, p);
            break;
        case FxModule::chorus:
            chorus.setRate (p[fxParam::choRate]);
            chorus.setDepth (p[fxParam::choDepth]);
            chorus.setCentreDelay (7.0f);
            chorus.setFeedback (0.1f);
            chorus.setMix (p[fxParam::choMix]);
            chorus.process (context);
            break;
        case FxModule::phaser:
            phaser.setRate (p[fxParam::phRate]);
            phaser.setDepth (p[fxParam::phDepth]);
            phaser.setCentreFrequency (900.0f);
            phaser.setFeedback (0.4f);
            phaser.setMix (p[fxParam::phMix]);
            phaser.process (context);
            break;
        case FxModule::delay:
            processDelay (block, p);
            break;
        case FxModule::reverb:
            processReverb (block, p);
            break;
        case FxModule::convolution:
            processConvolution (block, p);
            break;
        case FxModule::tape:
            processTape (block, p);
            break;
    }
}

// Redesigns the three bands for each chunk and runs them in series. At an 8 kHz rate the high
// shelf moves from 5000 to 3200 Hz, while the other two stay at 200 and 1000.
void FxRack::processEq (juce::dsp::AudioBlock<float>& block, const float* p) noexcept
{
    // The designs are assigned into the shared coefficient objects: building new
    // coefficient objects here would allocate (and free the old ones) on the
    // audio thread every chunk.
    *eqLow.state = Designs::makeLowShelf (sampleRate, bandHz (200.0f, sampleRate), 0.707f, dbToGain (p[fxParam::eqLow]));
    *eqMid.state = Designs::makePeakFilter (sampleRate, bandHz (1000.0f, sampleRate), 0.8f, dbToGain (p[fxParam::eqMid]));
    *eqHigh.state = Designs::makeHighShelf (sampleRate, bandHz (5000.0f, sampleRate), 0.707f,
                                            dbToGain (p[fxParam::eqHigh]));

    juce::dsp::ProcessContextReplacing<float> context (block);
    eqLow.process (context);
    eqMid.process (context);
    eqHigh.process (context);
}

void FxRack::processDistortion (juce::dsp::AudioBlock<float>& block, const float* p) noexcept
{
    const float g = dbToGain (p[fxParam::drive]);
    const float m = p[fxParam::driveMix];
    // tanh(g x) / tanh(g) tends to x as g goes to 0; avoid 0 / 0 there.
    const float tanhG = std::tanh (g);
    for (size_t c = 0; c < block.getNumChannels(); ++c)
    {
        auto* x = block.getChannelPointer (c);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            // Dividing by tanh (g) maps full scale to full scale at any drive. With g = 1, an
            // input of 0.5 becomes about 0.607, and a half mix gives about 0.553.
            const float shaped = g > 0.0f ? std::tanh (g * x[i]) / tanhG : x[i];
            x[i] = x[i] * (1.0f - m) + shaped * m;
        }
    }
}

void FxRack::processDelay (juce::dsp::AudioBlock<float>& block, const float* p) noexcept
{
    // Worked out in double so that whole-millisecond times land on whole samples
    // (10 ms at 48 kHz is 480 samples, not 479.99997).
    const double d = juce::jlimit (1.0, 2.0 * sampleRate, (double) p[fxParam::dlyTime] * 0.001 * sampleRate);
    // Feedback scales what goes back into the line, mix only what is heard. An impulse of 1 with
    // feedback 0.5 and mix 0.4 returns as 0.4, then 0.2, then 0.1.
    const float fb = p[fxParam::dlyFb];
    const float mix = p[fxParam::dlyMix];
    for (size_t c = 0; c < block.getNumChannels(); ++c)
    {
        // The second channel trails by 11 ms for width.
        const auto channelDelay = (float) (c == 1 ? d + 0.011 * sampleRate : d);
        auto* x = block.getChannelPointer (c);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            // Read before write, because the sample pushed contains the echo just read. That is
            // why the delay is held to at least one sample: the current input is not in the line
            // yet.
            const float y = delay.popSample ((int) c, channelDelay);
            delay.pushSample ((int) c, x[i] + fb * y);
            x[i] += mix * y;
        }
    }
}

void FxRack::processReverb (juce::dsp::AudioBlock<float>& block, const float* p) noexcept
{
    juce::Reverb::Parameters params;
    params.roomSize = p[fxParam::rvbSize];
    params.damping = p[fxParam::rvbDamp];
    params.wetLevel = p[fxParam::rvbMix];
    // The dry signal only drops to half at full mix: 0.4 gives wet 0.4 and dry 0.8.
    params.dryLevel = 1.0f - 0.5f * p[fxParam::rvbMix];
    params.width = 1.0f;
    params.freezeMode = 0.0f;
    reverb.setParameters (params);
    juce::dsp::ProcessContextReplacing<float> context (block);
    reverb.process (context);
}

void FxRack::processConvolution (juce::dsp::AudioBlock<float>& block, const float* p) noexcept
{
    // The dry copy has two channels, so any further ones get no blend.
    const int channels = std::min (2, (int) block.getNumChannels());
    // process never sends more than the prepared capacity, which is the copy's length, so this
    // covers the whole chunk.
    const int n = std::min (dryCopy.getNumSamples(), (int) block.getNumSamples());
    // Saved first because the convolution overwrites the block with its wet signal, and the blend
    // below needs both.
    for (int c = 0; c < channels; ++c)
        dryCopy.copyFrom (c, 0, block.getChannelPointer ((size_t) c), n);

    juce::dsp::ProcessContextReplacing<float> context (block);
    convolution.process (context);

    const float wetShare = p[fxParam::convMix];
    for (int c = 0; c < channels; ++c)
    {
        auto* out = block.getChannelPointer ((size_t) c);
        const auto* dry = dryCopy.getReadPointer (c);
        for (int i = 0; i < n; ++i)
            out[i] = (1.0f - wetShare) * dry[i] + wetShare * out[i];
    }
}

void FxRack::processTape (juce::dsp::AudioBlock<float>& block, const float* p) noexcept
{
    // There is always a channel 0, since process returns early without one. A mono mix passes a
    // null second pointer together with a count of 1.
    float* chans[2] { block.getChannelPointer (0),
                      block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr };
    tape.process (chans, (int32_t) std::min ((size_t) 2, block.getNumChannels()),
                  (int32_t) block.getNumSamples(), p[fxParam::tapeNoise], p[fxParam::tapeSat],
                  p[fxParam::tapeWow], p[fxParam::tapeLofi]);
}

} // namespace murmel
