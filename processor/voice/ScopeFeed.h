#pragma once

#include <cstdint>

namespace murmel
{

/** Which input samples the scope takes on one tick: count samples of the input
    ring from start (an unmasked index), at most the newest maxCount of those
    written since read. The reader then moves its read index up to write. */
struct ScopeSpan
{
    int32_t start = 0;
    int32_t count = 0;
};

ScopeSpan scopeSpan (int32_t write, int32_t read, int32_t ringSize, int32_t maxCount);

} // namespace murmel
