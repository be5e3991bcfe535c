#pragma once

#include <cstdint>

namespace murmel
{

constexpr int32_t bendCentre = 8192;

/** Bend mode values of the per-block "bend" copy. */
enum BendMode : int32_t { glideBend = 0, snapBend = 1, notesBend = 2 };

/** The 14-bit pitch-bend value (1..16383, centre 8192) for a bend in semitones
    over a bend range, saturating at the range. */
int32_t bendWord (double semitones, float bendRange) noexcept;

/** Whether a bend value differs enough from the last one sent to be worth
    sending; a return to the exact centre is always sent. */
bool shouldSendBend (int32_t word, int32_t lastSent) noexcept;

/** The deviation (semitones) that the bend follows in the given mode; Snap mode
    updates its engaged state with hysteresis (engages above snapCents, lets go
    below half of it). */
double bendDeviation (double deviation, int32_t mode, float snapCents, bool& snapEngaged) noexcept;

} // namespace murmel
