#include "processor/voice/StripKeys.h"

#include <array>

namespace murmel
{

std::optional<StripKey> stripKey (int32_t note)
{
    if (note < stripLowest || note > stripHighest)
        return std::nullopt;

    // White keys below each pitch class within an octave, and which classes are black.
    static constexpr std::array<int32_t, 12> whitesBelow { 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6 };
    static constexpr std::array<bool, 12> isBlack { false, true, false, true, false, false,
                                                    true, false, true, false, true, false };
    const auto octave = (note - stripLowest) / 12, pitchClass = note % 12;
    return StripKey { isBlack[(size_t) pitchClass], octave * 7 + whitesBelow[(size_t) pitchClass] };
}

} // namespace murmel
