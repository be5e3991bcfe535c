#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace murmel
{

/** A number read from a file (a saved state, a mic profile) as the float it is kept
    in; nothing when it is no finite float: a NaN, an infinity, or a magnitude beyond
    the float range, which narrows to an infinity. Such a value passes every clamp
    (a NaN compares false with both ends) and would leave the engine deaf or its
    output NaN, so the caller keeps its default instead. */
inline std::optional<float> storedFloat (const juce::var& value)
{
    const auto narrowed = (float) (double) value;
    if (! std::isfinite (narrowed))
        return std::nullopt;
    return narrowed;
}

/** A whole number read from a file as the int32 it is kept in, its fraction dropped
    as the framework's conversion drops it; nothing when it is no finite number or lies
    beyond the int32 range, where a cast is undefined (1e999 came out as INT_MIN). */
inline std::optional<int32_t> storedInt (const juce::var& value)
{
    const auto number = (double) value;
    if (! std::isfinite (number) || number <= -2147483649.0 || number >= 2147483648.0)
        return std::nullopt;
    return (int32_t) number;
}

} // namespace murmel
