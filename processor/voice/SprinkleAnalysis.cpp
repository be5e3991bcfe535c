#include "processor/voice/SprinkleAnalysis.h"

#include "processor/voice/Engine.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

namespace
{
/** The first bin whose running count reaches the fraction f of the total; -1 for an
    empty histogram, the bin count when none reaches it. */
template <size_t n>
int percentileBin (const std::array<int32_t, n>& hist, double f)
{
    int64_t total = 0;
    for (auto count : hist)
        total += count;
    if (total <= 0)
        return -1;

    const double needed = f * (double) total;
    int64_t running = 0;
    for (size_t i = 0; i < n; ++i)
    {
        running += hist[i];
        if ((double) running >= needed)
            return (int) i;
    }
    return (int) n;
}

double levelPercentile (const std::array<int32_t, 100>& hist, double f)
{
    const int bin = percentileBin (hist, f);
    return bin < 0 ? -100.0 : bin + 0.5 - 100.0;
}

double deviationPercentile (const std::array<int32_t, 60>& hist, double f)
{
    const int bin = percentileBin (hist, f);
    if (bin < 0)
        return 0.0;
    if (bin >= (int) hist.size())
        return 120.0;
    return (bin + 0.5) * 2.0;
}

/** The sensitivity at which a voiced level at p95 plays at 0.94 of the velocity range,
    given the note engine's curve: level fraction raised to 2^((0.5 - s) * 3). */
double sensitivityFor (double p95, double gate)
{
    const double x = std::clamp ((p95 - gate) / std::max (-6.0 - gate, 6.0), 0.05, 0.99);
    const double e = std::log (0.94) / std::log (x);
    const double s = std::clamp (0.5 - std::log2 (std::max (e, 0.001)) / 3.0, 0.0, 1.0);
    return 100.0 * s;
}

juce::String keyPiece (const cadenzo::KeyResult& key)
{
    return key.name() + " (CADENZO " + juce::String ((int) std::lround (key.probability * 100.0)) + "%)";
}
} // namespace

SprinkleStatistics SprinkleStatistics::of (const Engine& engine)
{
    SprinkleStatistics s;
    s.voicedLevelHist = engine.voicedLevelHist;
    s.noiseLevelHist = engine.noiseLevelHist;
    s.deviationHist = engine.deviationHist;
    s.noteChanges = engine.noteChanges;
    s.voicedHops = engine.voicedHops.load (std::memory_order_relaxed);
    s.allHops = engine.allHops;
    s.hopSeconds = engine.hopSeconds.load (std::memory_order_relaxed);
    return s;
}

SprinkleSetup analyseSprinkle (const SprinkleStatistics& stats, const cadenzo::KeyResult& key, double tuningCents)
{
    SprinkleSetup setup;
    setup.root = ((key.root % 12) + 12) % 12;
    setup.scale = key.minor ? 1 : 0;
    setup.a4 = std::clamp (440.0 * std::pow (2.0, tuningCents / 1200.0), 415.0, 466.0);

    const double p05 = levelPercentile (stats.voicedLevelHist, 0.05);
    const double p95 = levelPercentile (stats.voicedLevelHist, 0.95);
    const double noise80 = levelPercentile (stats.noiseLevelHist, 0.8);
    // 6 dB below the quiet end of the singing, but at least 6 dB above most of the room.
    setup.gate = std::clamp (std::max (p05 - 6.0, noise80 + 6.0), -72.0, -24.0);
    setup.sens = sensitivityFor (p95, setup.gate);

    const double p90 = deviationPercentile (stats.deviationHist, 0.9);
    const double p75 = deviationPercentile (stats.deviationHist, 0.75);
    setup.snap = std::clamp (1.25 * p90, 15.0, 80.0);
    setup.stick = std::clamp (0.6 * p75, 5.0, 40.0);

    // More than six note changes per second of singing: short notes want a short filter.
    const bool shortNotes = stats.noteChanges >= 1 && stats.voicedSeconds() / stats.noteChanges < 0.15;
    setup.ghost = shortNotes ? 25.0 : 40.0;

    setup.text = "Sprinkled: " + keyPiece (key)
               + ", A4 = " + juce::String (setup.a4, 1) + " Hz"
               + ", velocity " + juce::String ((int) p05) + " to " + juce::String ((int) p95) + " dB"
               + ", snap " + juce::String ((int) setup.snap) + " cents.";
    return setup;
}

} // namespace murmel
