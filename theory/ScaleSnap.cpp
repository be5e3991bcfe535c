/*
 * Tests scale membership through a 12-bit mask relative to the key root, and moves fractional
 * pitches to the closest note that passes.
 */
#include "theory/ScaleSnap.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

int32_t pitchClass (int32_t note, int32_t keyRoot) noexcept
{
    // In C++ the remainder of a negative number is negative: 59 against root 60 gives -1, which
    // the added 12 turns into 11.
    return ((note - keyRoot) % 12 + 12) % 12;
}

bool isInScale (int32_t note, int32_t keyRoot, uint16_t mask) noexcept
{
    return (mask & (1u << pitchClass (note, keyRoot))) != 0;
}

int32_t snapToScale (double target, int32_t keyRoot, uint16_t mask) noexcept
{
    // Keep absurd targets inside int range before rounding; the clamp below
    // brings them to the MIDI range anyway.
    auto n = (int32_t) std::lround (std::clamp (target, -1000.0, 1000.0));

    if (! isInScale (n, keyRoot, mask))
    {
        // Six steps both ways reach all twelve pitch classes, so only an empty mask leaves n
        // unchanged.
        for (int32_t d = 1; d <= 6; ++d)
        {
            const bool below = isInScale (n - d, keyRoot, mask);
            const bool above = isInScale (n + d, keyRoot, mask);

            if (below && above)
            {
                n = (target - (n - d) <= (n + d) - target) ? n - d : n + d;
                break;
            }

            if (below || above)
            {
                n = below ? n - d : n + d;
                break;
            }
        }
    }

    return std::clamp (n, 0, 127);
}

} // namespace murmel
