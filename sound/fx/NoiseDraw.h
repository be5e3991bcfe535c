#pragma once

#include <cstdint>

namespace murmel
{

/** The cheap white-noise source shared by the tape colouring and the touch
    plates: one 32-bit xorshift step, then the low 24 bits mapped to [-1, 1).
    Deterministic from a seed, so a fresh instance always sounds the same. */
inline float nextNoise (uint32_t& state) noexcept
{
    auto x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return static_cast<float> (x & 0xFFFFFFu) * (1.0f / 8388608.0f) - 1.0f;
}

constexpr uint32_t noiseSeed = 0x8b2dfc99u;

} // namespace murmel
