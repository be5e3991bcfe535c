#pragma once

#include <cstdint>
#include <vector>

namespace murmel
{

/** Oscillator waveform of a preset. Every value from none up is silent; as
    osc2Wave, none switches oscillator 2 off. */
enum class Wave : int32_t
{
    sine = 0,
    triangle = 1,
    saw = 2,
    square = 3,
    pulseQuarter = 4,
    pulseEighth = 5,
    noise = 6,
    none = 7,
};

/** The synthesis engine a preset plays with. */
enum class SynthEngine : int32_t
{
    off = 0,
    subtractive = 1,
    fm = 2,
    organ = 3,
    pluck = 4,
    piano = 5,
    bass808 = 6,
};

/** One row of the synthesiser's fixed bank. Some fields mean something else for
    particular engines: for bass808 osc2Semitones is the depth of the pitch drop
    (0 meaning 12), for pluck fmIndex is the brightness of the excitation and
    modDecay the string's decay. */
struct Preset
{
    const char* name;
    const char* category;
    SynthEngine engine;
    Wave osc1Wave;
    Wave osc2Wave;
    float osc2Semitones;
    float osc2Cents;
    float osc2Level;
    int32_t unisonVoices;
    float unisonDetune;      // cents
    float fmRatio;
    float fmIndex;
    float modDecay;          // seconds
    float cutoff;            // Hz
    float resonance;
    float filterEnvAmount;   // Hz
    float keyTracking;
    float filterEnvDecay;    // seconds
    float attack;            // seconds
    float decay;             // seconds
    float sustain;
    float release;           // seconds
    float vibratoRate;       // Hz
    float vibratoDepth;      // semitones
    float glideTime;         // seconds
    bool mono;
    float drive;
    float gain;
    float noise;
    float filterLfoRate;     // Hz
    float filterLfoDepth;    // octaves
    float drawbars[7];       // partial ratios 0.5, 1, 2, 3, 4, 6, 8
    float pianoBrightness;
    float pianoDecay;
    float pianoDetune;       // cents
};

/** Size of the bank. A compile-time constant, so the parameter layout can use it
    whatever order static objects are initialised in; the bank's own table is
    checked against it when it is compiled. */
constexpr int32_t numPatches = 100;

/** The bank in order; index 0 is "Off". Built on the first call, thread-safely;
    read-only afterwards. */
const std::vector<Preset>& presets();

/** The rows' names in bank order, so a "synth" choice index is a bank index. */
const std::vector<const char*>& patchNames();

/** True when the preset runs its voices through the low-pass filter. */
constexpr bool usesFilter (const Preset& p) noexcept
{
    return ! (p.cutoff >= 17000.0f && p.filterEnvAmount <= 0.0f && p.filterLfoDepth <= 0.0f);
}

} // namespace murmel
