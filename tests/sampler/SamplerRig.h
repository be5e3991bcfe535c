#pragma once

#include "sound/sampler/MurmelSampler.h"
#include "sound/sampler/ZoneFitting.h"
#include "sound/sampler/ZoneVoice.h"

#include <cmath>
#include <memory>
#include <vector>

namespace murmel::test
{

using Audio = std::shared_ptr<const juce::AudioBuffer<float>>;

inline Audio constantAudio (int channels, int frames, float value)
{
    auto b = std::make_shared<juce::AudioBuffer<float>> (channels, frames);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (b->getWritePointer (c), value, frames);
    return b;
}

inline Audio sineAudio (double hz, double rate, int frames, float level = 0.5f)
{
    auto b = std::make_shared<juce::AudioBuffer<float>> (1, frames);
    for (int i = 0; i < frames; ++i)
        b->setSample (0, i, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
    return b;
}

/** A zone with its audio, fitted the way the loader fits it. */
inline LoadedZone loadedZone (SampleZone z, Audio audio, double sourceRate = 48000.0)
{
    if (audio != nullptr)
        fitZoneToAudio (z, audio->getNumSamples());
    return { z, std::move (audio), sourceRate };
}

/** A prepared sampler with a flat envelope (no attack or decay, sustain 1, short
    release) so levels can be read straight off the output. */
struct SamplerRig
{
    explicit SamplerRig (double rate = 48000.0, int block = 512)
        : blockSize (block)
    {
        sampler.prepare (rate, block);
        sampler.adsr = { 0.0f, 0.0f, 1.0f, 0.01f };
        mix.setSize (2, block);
    }

    /** Installs a map and lets the audio side take it (as the first chunk would). */
    void install (std::vector<LoadedZone> zones)
    {
        SampleMap m;
        m.zones = std::move (zones);
        sampler.installMap (m);
        sampler.handOver();
    }

    void noteOn (int note, float velocity, int channel = 1) { queue (juce::MidiMessage::noteOn (channel, note, velocity)); }
    void noteOff (int note, float velocity = 0.0f, int channel = 1) { queue (juce::MidiMessage::noteOff (channel, note, velocity)); }
    void controller (int number, int value, int channel = 1) { queue (juce::MidiMessage::controllerEvent (channel, number, value)); }
    void queue (const juce::MidiMessage& m) { pending.addEvent (m, 0); }

    /** Renders numSamples in chunks of the block size, the queued MIDI at the
        start of the first chunk; appends the output to left and right. */
    void render (int numSamples)
    {
        while (numSamples > 0)
        {
            const auto n = std::min (numSamples, blockSize);
            mix.clear();
            sampler.renderChunk (n, mix, pending);
            pending.clear();
            left.insert (left.end(), mix.getReadPointer (0), mix.getReadPointer (0) + n);
            right.insert (right.end(), mix.getReadPointer (1), mix.getReadPointer (1) + n);
            numSamples -= n;
        }
    }

    int activeVoices() const
    {
        int count = 0;
        for (int i = 0; i < sampler.getNumVoices(); ++i)
            if (sampler.getVoice (i)->isVoiceActive())
                ++count;
        return count;
    }

    /** The zone the only (or first) active voice plays, or null. */
    const LoadedZone* soundingZone() const
    {
        for (int i = 0; i < sampler.getNumVoices(); ++i)
            if (auto* v = dynamic_cast<ZoneVoice*> (sampler.getVoice (i)); v != nullptr && v->isVoiceActive())
                return v->playingZone();
        return nullptr;
    }

    int blockSize;
    MurmelSampler sampler;
    juce::AudioBuffer<float> mix;
    juce::MidiBuffer pending;
    std::vector<float> left, right;
};

} // namespace murmel::test
