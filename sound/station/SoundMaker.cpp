/*
 * Derives a display name, overview bars and a sampler key from a recipe or its finished sound. The
 * methods keep no state, and a kind outside the known range is clamped before it selects a name or
 * key.
 */
#include "sound/station/SoundMaker.h"

#include <cmath>

namespace murmel
{

juce::String SoundMaker::fileName (const SoundSpec& spec)
{
    const auto kind = juce::jlimit (0, numSoundKinds - 1, (int) spec.kind);
    juce::String name (soundKindNames()[(size_t) kind]);
    if (isTonal (kind))
        name << " " << juce::String (spec.freq, 0) << "Hz";
    return name;
}

std::vector<float> SoundMaker::overview (const juce::AudioBuffer<float>& sound)
{
    std::vector<float> bars ((size_t) numBars, 0.0f);
    const int length = sound.getNumSamples();
    if (length <= 0 || sound.getNumChannels() < 1)
        return bars;

    const int step = std::max (1, length / numBars);
    for (int b = 0; b < numBars; ++b)
    {
        // A sound shorter than 120 samples has a step of 1, and the bars past its end repeat the
        // last sample.
        const int start = std::min (b * step, length - 1);
        bars[(size_t) b] = sound.getMagnitude (0, start, std::min (length - start, step));
    }
    return bars;
}

int SoundMaker::rootNote (const SoundSpec& spec, double a4)
{
    switch (static_cast<SoundKind> (juce::jlimit (0, numSoundKinds - 1, (int) spec.kind)))
    {
        case SoundKind::kick:     return 36;
        case SoundKind::snare:    return 38;
        case SoundKind::hat:      return 42;
        case SoundKind::tapeHiss: return 60;
        case SoundKind::tone:
        case SoundKind::pluck:
        case SoundKind::bell:
        case SoundKind::pad:      break;
    }
    // 369 Hz with a4 at 440 gives about 65.95, so note 66. A zero or negative pitch has no finite
    // logarithm and falls back to 69.
    const auto note = std::round (std::log2 (spec.freq / a4) * 12.0 + 69.0);
    return std::isfinite (note) ? juce::jlimit (0, 127, (int) note) : 69;
}

} // namespace murmel
