#pragma once

#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"

#include <array>
#include <atomic>
#include <functional>

// Shared by the processor's own files only.
namespace murmel
{

/** Raw values of the parameters the block reads, looked up once so that the audio
    thread never searches the tree. */
struct Processor::RawParameters
{
    explicit RawParameters (juce::AudioProcessorValueTreeState& tree)
        : get ([&tree] (const juce::String& id)
               {
                   auto* value = tree.getRawParameterValue (id);
                   jassert (value != nullptr);
                   return value;
               })
    {
    }

    std::function<std::atomic<float>* (const juce::String&)> get;

    std::atomic<float>* mode = get (ids::mode);
    std::atomic<float>* bend = get (ids::bend);
    std::atomic<float>* snap = get (ids::snap);
    std::atomic<float>* stick = get (ids::stick);
    std::atomic<float>* glide = get (ids::glide);
    std::atomic<float>* range = get (ids::range);
    std::atomic<float>* a4 = get (ids::a4);
    std::atomic<float>* gate = get (ids::gate);
    std::atomic<float>* sens = get (ids::sens);
    std::atomic<float>* ghost = get (ids::ghost);
    std::atomic<float>* hp = get (ids::hp);
    std::atomic<float>* root = get (ids::root);
    std::atomic<float>* scale = get (ids::scale);
    std::atomic<float>* octave = get (ids::octave);
    std::atomic<float>* channel = get (ids::channel);
    std::atomic<float>* chordOn = get (ids::chordOn);
    std::atomic<float>* chord = get (ids::chord);
    std::atomic<float>* voicing = get (ids::voicing);
    std::array<std::atomic<float>*, 3> custom { get (ids::cust1), get (ids::cust2), get (ids::cust3) };
    std::atomic<float>* resOn = get (ids::resOn);
    std::array<std::atomic<float>*, 5> res { get (ids::res (0)), get (ids::res (1)), get (ids::res (2)), get (ids::res (3)), get (ids::res (4)) };
    std::atomic<float>* vowelOn = get (ids::vowelOn);
    std::atomic<float>* ccX = get (ids::ccX);
    std::atomic<float>* ccY = get (ids::ccY);
    std::atomic<float>* ccEnv = get (ids::ccEnv);
    std::atomic<float>* ccVowel = get (ids::ccVowel);
    std::atomic<float>* response = get (ids::response);
    std::atomic<float>* synth = get (ids::synth);
    std::atomic<float>* synthVol = get (ids::synthVol);
    std::atomic<float>* voice = get (ids::voice);
    std::atomic<float>* input = get (ids::input);
    std::atomic<float>* source = get (ids::source);
    std::atomic<float>* smpVol = get (ids::smpVol);
    std::atomic<float>* smpAtk = get (ids::smpAtk);
    std::atomic<float>* smpDec = get (ids::smpDec);
    std::atomic<float>* smpSus = get (ids::smpSus);
    std::atomic<float>* smpRel = get (ids::smpRel);
    std::atomic<float>* smpCut = get (ids::smpCut);
    std::atomic<float>* smpRes = get (ids::smpRes);
    std::atomic<float>* lfoShape = get (ids::lfoShape);
    std::atomic<float>* lfoRate = get (ids::lfoRate);
    std::atomic<float>* lfoDepth = get (ids::lfoDepth);
    std::atomic<float>* lfoTarget = get (ids::lfoTarget);

    // The effect parameters in the order the rack reads them, with their scale.
    struct Scaled
    {
        std::atomic<float>* value;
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
inline int toInt (const std::atomic<float>* value) noexcept { return (int) value->load (std::memory_order_relaxed); }
inline float toFloat (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed); }
inline bool isOn (const std::atomic<float>* value) noexcept { return toFloat (value) > 0.5f; }

inline int controllerOrOff (const std::atomic<float>* value) noexcept
{
    // One read, so a value changing under the block can never turn "off" into controller 0.
    const auto v = toFloat (value);
    return v < 0.5f ? -1 : (int) v;
}
} // namespace rawValue

} // namespace murmel
