#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace murmel
{

/** What the sound maker builds; the index of SoundSpec::kind. */
enum class SoundKind : int32_t
{
    tone = 0,
    kick = 1,
    snare = 2,
    hat = 3,
    pluck = 4,
    bell = 5,
    pad = 6,
    tapeHiss = 7,
};

constexpr int32_t numSoundKinds = 8;

/** The sound maker's recipe: the same recipe always gives the same samples. */
struct SoundSpec
{
    int32_t kind = (int32_t) SoundKind::tone;
    double freq = 369.0;    // Hz, used by the tonal kinds
    double seconds = 2.0;
    float bright = 0.5f;    // 0..1, each kind reads it its own way
    float drive = 0.2f;     // 0..1, soft clipping
    float tape = 0.0f;      // 0..1, tape colouring
    int32_t seed = 369;
};

/** "Tone", "Kick", ... "Tape Hiss", by kind. */
const std::array<const char*, numSoundKinds>& soundKindNames();

/** The four Station pitches in Hz: 369, 396, 639 and 963. */
const std::array<double, 4>& stationTones();

/** Tone, Pluck, Bell and Pad have a pitch; the drums and the hiss do not. */
bool isTonal (int32_t kind);

} // namespace murmel
