#pragma once

#include <array>
#include <cstdint>

namespace murmel
{

/** One scale: bit k of mask is set when the semitone k above the key root belongs to it. */
struct ScaleInfo
{
    const char* name;
    uint16_t mask;
};

constexpr int numScales = 20;

/** The twenty scales, in the order of the "scale" parameter's choices. */
const std::array<ScaleInfo, numScales>& scales();

/** The row for a possibly out-of-range index, clamped into the table. */
const ScaleInfo& scaleAt (int index);

} // namespace murmel
