#include "processor/voice/ScopeFeed.h"

#include <algorithm>

namespace murmel
{

ScopeSpan scopeSpan (int32_t write, int32_t read, int32_t ringSize, int32_t maxCount)
{
    // The indices only grow and wrap as unsigned numbers; the ring size is a power of two.
    const auto arrived = (int32_t) (((uint32_t) write - (uint32_t) read) & (uint32_t) (ringSize - 1));
    const auto count = std::min (arrived, maxCount);
    const auto start = arrived <= maxCount ? read : (int32_t) ((uint32_t) write - (uint32_t) maxCount);
    return { start, count };
}

} // namespace murmel
