#pragma once

#include <cstdint>

namespace murmel
{

/** How a sample zone plays; the value is what the zone's JSON stores. */
enum class PlayMode : int32_t
{
    oneShot = 0,
    sustain = 1,
    loop = 2,
    crossfadeLoop = 3,
};

constexpr int32_t numPlayModes = 4;

/** The name the zone inspector shows for a mode; "Sustain" for a value out of range. */
const char* playModeText (PlayMode mode) noexcept;

} // namespace murmel
