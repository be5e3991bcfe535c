/*
 * Holds two constant tables, names and semitone offsets, that share one slot order.
 */
#include "processor/voice/Resonance.h"

namespace murmel
{

const std::array<const char*, numResonanceSlots>& resonanceNames()
{
    static const std::array<const char*, numResonanceSlots> names { "Sub 1/2", "Sub 1/3", "3rd", "6th", "9th" };
    return names;
}

const std::array<int, numResonanceSlots>& resonanceOffsets()
{
    // Note 60 gives 48, 41, 79, 91 and 98.
    static const std::array<int, numResonanceSlots> offsets { -12, -19, 19, 31, 38 };
    return offsets;
}

} // namespace murmel
