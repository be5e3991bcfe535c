#pragma once

#include <array>
#include <cstdint>

namespace murmel
{

/** Effect module ids: the value stored in the rack order, the suffix of the
    module's switch parameter and the index into fxNames(). */
enum class FxModule : int32_t
{
    gain = 0,
    eq,
    compressor,
    distortion,
    chorus,
    phaser,
    delay,
    reverb,
    convolution,
    tape,
};

constexpr int numFxModules = 10;

const std::array<const char*, numFxModules>& fxNames();

} // namespace murmel
