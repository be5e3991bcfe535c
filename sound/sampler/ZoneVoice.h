#pragma once

#include "sound/sampler/SampleMap.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

namespace murmel
{

class MurmelSampler;

/** One sampler voice: plays a zone of the map that was current when it started,
    through a low-pass on the mid signal, an envelope and the pan law. */
class ZoneVoice final : public juce::SynthesiserVoice
{
public:
    explicit ZoneVoice (MurmelSampler& owner);
    ~ZoneVoice() override;

    bool canPlaySound (juce::SynthesiserSound*) override;
    void startNote (int midiNote, float velocity, juce::SynthesiserSound*, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int value) override;
    void controllerMoved (int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;

    /** Message thread, audio held off: device rate for the envelope and filter. */
    void prepare (double sampleRate);

    const LoadedZone* playingZone() const noexcept { return zone; }
    const SampleMap* playingMap() const noexcept { return map; }

private:
    MurmelSampler& owner;
    const LoadedZone* zone = nullptr;
    SampleMap* map = nullptr;
    double position = 0.0;
    double bend = 0.0;
    double amp = 0.0;
    double outputRate = 48000.0;
    int32_t note = 60;
    juce::ADSR envelope;
    juce::dsp::StateVariableTPTFilter<float> filter;
    int32_t counter = 0;

    void end() noexcept;
    void updateFilter (float lfo) noexcept;
    double pitchStep (float lfo) const noexcept;
};

} // namespace murmel
