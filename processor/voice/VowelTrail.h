#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace murmel
{

/** The recent vowel positions of the voice, newest last in a ring: one point is
    added on each voiced tick, and on each unvoiced tick the oldest drops out. */
struct VowelTrail
{
    static constexpr int32_t capacity = 24;

    std::array<std::pair<float, float>, capacity> recentPoints {};
    int32_t recentNext = 0;  // the slot the next point goes to
    int32_t recentCount = 0; // points shown, 0..capacity

    void follow (bool voiced, float x, float y);

    /** The j-th newest point (j = 0 is the newest); j below recentCount. */
    std::pair<float, float> newest (int32_t j) const;

    void clear() { recentCount = 0; }
};

} // namespace murmel
