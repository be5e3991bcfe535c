/*
 * Computes one sine cycle in double precision and shares it by reference.
 */
#include "sound/synth/SineTable.h"

namespace murmel
{

const std::array<float, sineTableSize + 1>& sineTable()
{
    static const std::array<float, sineTableSize + 1> table = []
    {
        constexpr double twoPi = 6.283185307179586476925286766559;
        std::array<float, sineTableSize + 1> t {};
        // The bound is inclusive because tableSine reads entry i + 1, up to 4096.
        for (int i = 0; i <= sineTableSize; ++i)
            t[(size_t) i] = (float) std::sin (twoPi * (double) i / (double) sineTableSize);
        return t;
    }();
    return table;
}

} // namespace murmel
