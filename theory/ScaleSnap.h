#pragma once

#include <cstdint>

namespace murmel
{

/** Pitch class of note relative to keyRoot, in 0..11 (negative notes included). */
int32_t pitchClass (int32_t note, int32_t keyRoot) noexcept;

/** True when note's pitch class relative to keyRoot is set in the 12-bit mask. */
bool isInScale (int32_t note, int32_t keyRoot, uint16_t mask) noexcept;

/** The in-scale note nearest to a fractional target: its rounding if that is in
    the scale, else the nearer neighbour at the smallest distance (the lower on a
    tie), searched up to 6 semitones away; clamped to 0..127. */
int32_t snapToScale (double target, int32_t keyRoot, uint16_t mask) noexcept;

} // namespace murmel
