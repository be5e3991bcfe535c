#pragma once

#include "processor/MurmelProcessor.h"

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
        : get ([&tree] (const char* id)
               {
                   auto* value = tree.getRawParameterValue (id);
                   jassert (value != nullptr);
                   return value;
               })
    {
    }

    std::function<std::atomic<float>* (const char*)> get;

    std::atomic<float>* mode = get ("mode");
    std::atomic<float>* bend = get ("bend");
    std::atomic<float>* snap = get ("snap");
    std::atomic<float>* stick = get ("stick");
    std::atomic<float>* glide = get ("glide");
    std::atomic<float>* range = get ("range");
    std::atomic<float>* a4 = get ("a4");
    std::atomic<float>* gate = get ("gate");
    std::atomic<float>* sens = get ("sens");
    std::atomic<float>* ghost = get ("ghost");
    std::atomic<float>* hp = get ("hp");
    std::atomic<float>* root = get ("root");
    std::atomic<float>* scale = get ("scale");
    std::atomic<float>* octave = get ("octave");
    std::atomic<float>* channel = get ("channel");
    std::atomic<float>* chordOn = get ("chordOn");
    std::atomic<float>* chord = get ("chord");
    std::atomic<float>* voicing = get ("voicing");
    std::array<std::atomic<float>*, 3> custom { get ("cust1"), get ("cust2"), get ("cust3") };
    std::atomic<float>* resOn = get ("resOn");
    std::array<std::atomic<float>*, 5> res { get ("res0"), get ("res1"), get ("res2"), get ("res3"), get ("res4") };
    std::atomic<float>* vowelOn = get ("vowelOn");
    std::atomic<float>* ccX = get ("ccX");
    std::atomic<float>* ccY = get ("ccY");
    std::atomic<float>* ccEnv = get ("ccEnv");
    std::atomic<float>* ccVowel = get ("ccVowel");
    std::atomic<float>* response = get ("response");
    std::atomic<float>* synth = get ("synth");
    std::atomic<float>* synthVol = get ("synthVol");
    std::atomic<float>* voice = get ("voice");
    std::atomic<float>* input = get ("input");
    std::atomic<float>* source = get ("source");
    std::atomic<float>* smpVol = get ("smpVol");
    std::atomic<float>* smpAtk = get ("smpAtk");
    std::atomic<float>* smpDec = get ("smpDec");
    std::atomic<float>* smpSus = get ("smpSus");
    std::atomic<float>* smpRel = get ("smpRel");
    std::atomic<float>* smpCut = get ("smpCut");
    std::atomic<float>* smpRes = get ("smpRes");
    std::atomic<float>* lfoShape = get ("lfoShape");
    std::atomic<float>* lfoRate = get ("lfoRate");
    std::atomic<float>* lfoDepth = get ("lfoDepth");
    std::atomic<float>* lfoTarget = get ("lfoTarget");

    // The effect parameters in the order the rack reads them, with their scale.
    struct Scaled
    {
        std::atomic<float>* value;
        float scale;
    };
    std::array<Scaled, 25> fx { {
        { get ("fxGain"), 1.0f },   { get ("eqLow"), 1.0f },     { get ("eqMid"), 1.0f },
        { get ("eqHigh"), 1.0f },   { get ("compThr"), 1.0f },   { get ("compRatio"), 1.0f },
        { get ("drive"), 1.0f },    { get ("driveMix"), 0.01f }, { get ("choRate"), 1.0f },
        { get ("choDepth"), 0.01f }, { get ("choMix"), 0.01f },  { get ("phRate"), 1.0f },
        { get ("phDepth"), 0.01f }, { get ("phMix"), 0.01f },    { get ("dlyTime"), 1.0f },
        { get ("dlyFb"), 0.01f },   { get ("dlyMix"), 0.01f },   { get ("rvbSize"), 0.01f },
        { get ("rvbDamp"), 0.01f }, { get ("rvbMix"), 0.01f },   { get ("convMix"), 0.01f },
        { get ("tapeNoise"), 0.01f }, { get ("tapeSat"), 0.01f }, { get ("tapeWow"), 0.01f },
        { get ("tapeLofi"), 1.0f },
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
