#pragma once

#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"

#include <array>
#include <atomic>
#include <cmath>
#include <functional>

// Shared by the processor's own files only.
namespace murmel
{

/** One parameter's raw value as the block reads it, with the parameter's default to
    stand in for a value that is not a number. The framework clamps a normalised
    value into its range but lets NaN through, and one NaN would poison the filters
    it reaches until the device restarts. */
struct RawValue
{
    const std::atomic<float>* value = nullptr;
    float fallback = 0.0f;
};

/** Raw values of the parameters the block reads, looked up once so that the audio
    thread never searches the tree. */
struct Processor::RawParameters
{
    explicit RawParameters (juce::AudioProcessorValueTreeState& tree)
        : get ([&tree] (const juce::String& id)
               {
                   auto* value = tree.getRawParameterValue (id);
                   auto* parameter = tree.getParameter (id);
                   jassert (value != nullptr && parameter != nullptr);
                   return RawValue { value, parameter->convertFrom0to1 (parameter->getDefaultValue()) };
               })
    {
    }

    std::function<RawValue (const juce::String&)> get;

    RawValue mode = get (ids::mode);
    RawValue bend = get (ids::bend);
    RawValue snap = get (ids::snap);
    RawValue stick = get (ids::stick);
    RawValue glide = get (ids::glide);
    RawValue range = get (ids::range);
    RawValue a4 = get (ids::a4);
    RawValue gate = get (ids::gate);
    RawValue sens = get (ids::sens);
    RawValue ghost = get (ids::ghost);
    RawValue hp = get (ids::hp);
    RawValue root = get (ids::root);
    RawValue scale = get (ids::scale);
    RawValue octave = get (ids::octave);
    RawValue channel = get (ids::channel);
    RawValue chordOn = get (ids::chordOn);
    RawValue chord = get (ids::chord);
    RawValue voicing = get (ids::voicing);
    std::array<RawValue, 3> custom { get (ids::cust1), get (ids::cust2), get (ids::cust3) };
    RawValue resOn = get (ids::resOn);
    std::array<RawValue, 5> res { get (ids::res (0)), get (ids::res (1)), get (ids::res (2)), get (ids::res (3)), get (ids::res (4)) };
    RawValue vowelOn = get (ids::vowelOn);
    RawValue ccX = get (ids::ccX);
    RawValue ccY = get (ids::ccY);
    RawValue ccEnv = get (ids::ccEnv);
    RawValue ccVowel = get (ids::ccVowel);
    RawValue response = get (ids::response);
    RawValue synth = get (ids::synth);
    RawValue synthVol = get (ids::synthVol);
    RawValue voice = get (ids::voice);
    RawValue input = get (ids::input);
    RawValue source = get (ids::source);
    RawValue smpVol = get (ids::smpVol);
    RawValue smpAtk = get (ids::smpAtk);
    RawValue smpDec = get (ids::smpDec);
    RawValue smpSus = get (ids::smpSus);
    RawValue smpRel = get (ids::smpRel);
    RawValue smpCut = get (ids::smpCut);
    RawValue smpRes = get (ids::smpRes);
    RawValue lfoShape = get (ids::lfoShape);
    RawValue lfoRate = get (ids::lfoRate);
    RawValue lfoDepth = get (ids::lfoDepth);
    RawValue lfoTarget = get (ids::lfoTarget);

    // The effect parameters in the order the rack reads them, with their scale.
    struct Scaled
    {
        RawValue value;
        float scale;
    };
    std::array<Scaled, 25> fx { {
        { get (ids::fxGain), 1.0f },   { get (ids::eqLow), 1.0f },     { get (ids::eqMid), 1.0f },
        { get (ids::eqHigh), 1.0f },   { get (ids::compThr), 1.0f },   { get (ids::compRatio), 1.0f },
        { get (ids::drive), 1.0f },    { get (ids::driveMix), 0.01f }, { get (ids::choRate), 1.0f },
        { get (ids::choDepth), 0.01f }, { get (ids::choMix), 0.01f },  { get (ids::phRate), 1.0f },
        { get (ids::phDepth), 0.01f }, { get (ids::phMix), 0.01f },    { get (ids::dlyTime), 1.0f },
        { get (ids::dlyFb), 0.01f },   { get (ids::dlyMix), 0.01f },   { get (ids::rvbSize), 0.01f },
        { get (ids::rvbDamp), 0.01f }, { get (ids::rvbMix), 0.01f },   { get (ids::convMix), 0.01f },
        { get (ids::tapeNoise), 0.01f }, { get (ids::tapeSat), 0.01f }, { get (ids::tapeWow), 0.01f },
        { get (ids::tapeLofi), 1.0f },
    } };
};

/** Reading the parameters' raw values on the audio thread. */
namespace rawValue
{
inline float toFloat (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed); }
inline int toInt (const std::atomic<float>* value) noexcept { return (int) toFloat (value); }

inline float toFloat (const RawValue& raw) noexcept
{
    const auto v = toFloat (raw.value);
    return std::isfinite (v) ? v : raw.fallback;
}
inline int toInt (const RawValue& raw) noexcept { return (int) toFloat (raw); }
inline bool isOn (const RawValue& raw) noexcept { return toFloat (raw) > 0.5f; }

inline int controllerOrOff (const RawValue& value) noexcept
{
    // One read, so a value changing under the block can never turn "off" into controller 0.
    const auto v = toFloat (value);
    return v < 0.5f ? -1 : (int) v;
}
} // namespace rawValue

} // namespace murmel
