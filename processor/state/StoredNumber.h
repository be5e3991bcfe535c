#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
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

} // namespace murmel
