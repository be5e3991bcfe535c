#pragma once

#include <cstdint>

namespace murmel
{

/** The sampler LFO's waveform, as the "lfoShape" choice stores it. */
enum class LfoShape : int32_t
{
    sine = 0,
    triangle = 1,
    square = 2,
    random = 3,
};

/** What the sampler LFO moves, as the "lfoTarget" choice stores it. */
enum class LfoTarget : int32_t
{
    filter = 0,
    pitch = 1,
    amp = 2,
    pan = 3,
};

} // namespace murmel
