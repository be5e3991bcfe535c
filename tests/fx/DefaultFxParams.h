#pragma once

#include "sound/fx/FxRack.h"

#include <array>

namespace murmel::test
{

/** The effect parameters' defaults, already scaled as the processor hands them over. */
inline std::array<float, numFxParams> defaultFxParams()
{
    return { 0.0f, 0.0f, 0.0f, 0.0f, -18.0f, 3.0f, 6.0f, 0.5f, 0.8f, 0.4f, 0.4f, 0.4f, 0.6f, 0.5f,
             330.0f, 0.35f, 0.25f, 0.6f, 0.4f, 0.25f, 0.3f, 0.15f, 0.35f, 0.3f, 9000.0f };
}

} // namespace murmel::test
