/*
 * Keeps recent points in a ring, where a lower count hides the oldest without erasing it.
 */
#include "processor/voice/VowelTrail.h"

#include <algorithm>

namespace murmel
{

void VowelTrail::follow (bool voiced, float x, float y)
{
    if (! voiced)
    {
        recentCount = std::max (recentCount - 1, 0);
        return;
    }
    recentPoints[(size_t) recentNext] = { x, y };
    recentNext = (recentNext + 1) % capacity;
    recentCount = std::min (recentCount + 1, capacity);
}

std::pair<float, float> VowelTrail::newest (int32_t j) const
{
    // C++ remainders can be negative: recentNext 0 and j 0 give -1, which becomes slot 23.
    return recentPoints[(size_t) (((recentNext - 1 - j) % capacity + capacity) % capacity)];
}

} // namespace murmel
