#pragma once

#include <array>

namespace murmel
{

constexpr int numResonanceSlots = 5;

/** Names of the five resonance slots, in slot order. */
const std::array<const char*, numResonanceSlots>& resonanceNames();

/** Offsets in semitones from the sung note of the five resonance slots, in slot order. */
const std::array<int, numResonanceSlots>& resonanceOffsets();

} // namespace murmel
