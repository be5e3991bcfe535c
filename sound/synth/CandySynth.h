#pragma once

#include "sound/synth/PresetBank.h"
#include "sound/synth/SineTable.h"
#include "midi/MidiEvent.h"

#include <array>
#include <cstdint>
#include <vector>

namespace murmel
{

enum class VoiceStage : int32_t
{
    idle = 0,
    attack = 1,
    decay = 2,
    sustain = 3,
    release = 4,
};

/** One of the synthesiser's twelve voices. Every engine keeps its state here;
    fields an engine does not use stay at their reset values. */
struct Voice
{
    static constexpr int maxUnison = 8;
    static constexpr int maxPartials = 10;

    int32_t note = -1;
    int32_t channel = 0;
    float velocity = 0.0f;
    std::array<double, maxUnison> phase {};
    std::array<double, maxUnison> phase2 {};
    double modPhase = 0.0;
    double ampEnv = 0.0;
    double filterEnv = 0.0;
    double fmEnv = 0.0;
    double pitchEnv = 0.0;
    double currentNote = -1.0;
    double time = 0.0;
    std::array<double, 2> svfState {};
    std::array<double, maxPartials> partialPhase {};
    std::array<double, maxPartials> partialPhaseB {};
    std::array<double, maxPartials> partialAmp {};
    std::array<double, maxPartials> partialEnv {};
    std::array<double, maxPartials> partialDecay {};
    std::array<double, maxPartials> partialRatio {};
    int32_t partialCount = 0;
    double stringDetune = 1.0;
    std::array<double, maxUnison> unisonRatio {};
    double osc2Ratio = 1.0;
    double unisonGain = 1.0;
    int32_t unisonCount = 1;
    double decayCoef = 0.0, releaseMul = 0.0, fmEnvMul = 0.0, pitchEnvMul = 0.0,
           filterEnvMul = 0.0, glideCoef = 0.0, attackInc = 1.0;
    std::vector<float> pluckLine; // sized once in prepare, never resized
    int32_t pluckLength = 0;
    int32_t pluckIndex = 0;
    float pluckLast = 0.0f;
    VoiceStage stage = VoiceStage::idle;
    int32_t stamp = 0;

    /** Clears the sound state of a note, keeping the string buffer's size. */
    void reset() noexcept;
};

/** A one-shot drum slot: 0 kick, 1 snare, 2 hat. */
struct DrumVoice
{
    int32_t kind = 0;
    double age = -1.0; // samples since the trigger, -1 when silent
    double phase = 0.0;
    double velocity = 0.0;
    double hatState = 0.0;
    double snareLow1 = 0.0, snareLow2 = 0.0;
};

/** The built-in synthesiser: twelve voices playing the selected bank preset and
    three drum voices answering channel 10. Audio thread only, apart from
    prepare; it allocates nothing after prepare. */
class CandySynth
{
public:
    static constexpr int numVoices = 12;
    static constexpr int numDrums = 4;
    static constexpr int drumChannel = 9;

    int32_t presetIndex = 1;
    float a4 = 432.0f;
    float bendRange = 2.0f;
    std::array<Voice, numVoices> voices {};
    std::array<DrumVoice, numDrums> drums {};
    std::array<double, 16> channelBend {};
    double sampleRate = 48000.0;
    double lfoPhase = 0.0;
    int32_t stampCounter = 0;
    uint32_t noiseState = 0x1234567;

    /** Sizes the strings for the rate and silences everything. Message thread,
        while the audio thread is held off. */
    void prepare (double newSampleRate);

    /** The bank row presetIndex selects, clamped into the bank. */
    const Preset& selectedPreset() const noexcept;

    /** Plays one chunk: applies the events at their offsets and adds the output
        to out[0 .. numSamples-1]. Events at or past numSamples apply after the
        last sample. */
    void render (const EventList& events, float* out, int numSamples) noexcept;

    void handle (const MidiEvent& event, const Preset& preset) noexcept;

    /** Advances one voice by one sample. */
    float voice (Voice& v, const Preset& preset) noexcept;

    /** One sample of an oscillator waveform at phase (0..1) with the given
        per-sample increment (for the band-limiting). */
    double wave (Wave w, double phase, double increment) noexcept;

    /** Next value of the synthesiser's random generator, in [-1, 1). */
    double random() noexcept
    {
        noiseState = noiseState * 1664525u + 1013904223u;
        return (double) (noiseState >> 9) * (1.0 / 4194304.0) - 1.0;
    }

private:
    void handleDrum (const MidiEvent& event) noexcept;
    void noteOn (int channel, int note, int velocity, const Preset& preset) noexcept;
    void noteOff (int channel, int note) noexcept;
    void releaseAll() noexcept;
    Voice& allocateVoice() noexcept;
    void startVoice (Voice& v, int channel, int note, int velocity, const Preset& preset) noexcept;
    void startPluck (Voice& v, const Preset& preset) noexcept;
    void startPiano (Voice& v, const Preset& preset) noexcept;
    void addDrums (float& sum) noexcept;

    // Per-engine oscillators of voice(); f receives the voice frequency for the filter.
    double bass808 (Voice& v, const Preset& p, double pitch, double& f) noexcept;
    double fmOsc (Voice& v, const Preset& p, double c) noexcept;
    double organOsc (Voice& v, const Preset& p, double c) noexcept;
    double pluckOsc (Voice& v, const Preset& p, double f) noexcept;
    double pianoOsc (Voice& v, const Preset& p, double c) noexcept;
    double subtractiveOsc (Voice& v, const Preset& p, double c) noexcept;
    double filter (Voice& v, const Preset& p, double x, double f) noexcept;
};

} // namespace murmel
