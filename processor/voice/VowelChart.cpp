#include "processor/voice/VowelChart.h"

#include <algorithm>
#include <cmath>

namespace murmel
{
namespace
{
float logPosition (float hz, float low, float high)
{
    // A formant of 0 Hz or less (no calibration) sits at the low edge.
    const auto position = hz > 0.0f ? (std::log (hz) - std::log (low)) / (std::log (high) - std::log (low)) : 0.0f;
    return std::clamp (position, 0.0f, 1.0f);
}
} // namespace

std::pair<float, float> vowelChartPosition (float f1, float f2)
{
    return { logPosition (f2, 700.0f, 2600.0f), logPosition (f1, 250.0f, 900.0f) };
}

} // namespace murmel
