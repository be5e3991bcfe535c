/*
 * Estimates the musical key of the singing as it goes on. Voiced hops add weight to one of twelve
 * pitch-class bins in liveChroma, and the bins fade on every hop, sung or silent. At regular hop
 * counts the bins are correlated with a major and a minor profile at each root, and the best match
 * goes out through heardKey, heardMinor and heardConfidence.
 */
#include "processor/voice/Engine.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

namespace
{
// Krumhansl-Kessler probe-tone profiles, tonic first.
constexpr std::array<double, 12> majorProfile { 6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88 };
constexpr std::array<double, 12> minorProfile { 6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17 };

constexpr double chromaDecayPerHop = 0.9997; // half the weight gone after about 12 s
constexpr int32_t hopsPerEstimate = 32;
constexpr double minimumTotal = 0.5;
constexpr double flatChromaFloor = 1.0e-12; // variance relative to the chroma's energy

/** A profile centred on its mean, with its sum of squared deviations. */
struct CentredProfile
{
    std::array<double, 12> values {};
    double norm = 0.0;
};

constexpr CentredProfile centre (const std::array<double, 12>& profile)
{
    double mean = 0.0;
    for (auto v : profile)
        mean += v;
    mean /= 12.0;

    CentredProfile centred;
    for (size_t i = 0; i < 12; ++i)
    {
        centred.values[i] = profile[i] - mean;
        centred.norm += centred.values[i] * centred.values[i];
    }
    return centred;
}

constexpr CentredProfile major = centre (majorProfile);
constexpr CentredProfile minor = centre (minorProfile);
} // namespace

void Engine::prepareLiveKey()
{
    liveChroma.fill (0.0);
}

void Engine::liveKeyHop() noexcept
{
    if (voiced.load (std::memory_order_relaxed))
    {
        // The second modulo keeps the index in 0..11 for negative notes too: 69 gives 9, and -1
        // gives 11 instead of -1.
        const auto pitchClass = (size_t) (((std::lround (prevNote) % 12) + 12) % 12);
        // Louder singing weighs more: 30 dB above the gate adds 0.3, so two such hops already pass
        // minimumTotal.
        liveChroma[pitchClass] += std::max (hopLevelDb - (double) gate, 0.0) * 0.01;
    }

    for (auto& bin : liveChroma)
        bin *= chromaDecayPerHop;

    if (hopCount % hopsPerEstimate == 0)
        estimateLiveKey();
}

void Engine::estimateLiveKey() noexcept
{
    double total = 0.0;
    for (auto bin : liveChroma)
        total += bin;

    if (total < minimumTotal)
    {
        // Only the root is withdrawn; heardMinor and heardConfidence keep their last values and
        // mean nothing while heardKey is -1.
        heardKey.exchange (-1);
        return;
    }

    double best = -2.0, second = -2.0;
    int32_t bestRoot = 0;
    bool bestMinor = false;
    const auto consider = [&] (double score, int32_t root, bool isMinor)
    {
        // Strictly greater only, so a tie keeps the earlier candidate.
        if (score > best)
        {
            second = best;
            best = score;
            bestRoot = root;
            bestMinor = isMinor;
        }
        else if (score > second)
        {
            second = score;
        }
    };

    for (int32_t root = 0; root < 12; ++root)
    {
        std::array<double, 12> c {};
        double mean = 0.0, squares = 0.0;
        for (size_t k = 0; k < 12; ++k)
        {
            // Rotates the chroma so that the root under test lands on index 0, where the profiles
            // have their tonic: root 9 with k = 3 reads bin 0.
            c[k] = liveChroma[(size_t) (root + (int32_t) k) % 12];
            mean += c[k];
            squares += c[k] * c[k];
        }
        mean /= 12.0;

        double s = 0.0, majorSum = 0.0, minorSum = 0.0;
        for (size_t k = 0; k < 12; ++k)
        {
            c[k] -= mean;
            s += c[k] * c[k];
            majorSum += c[k] * major.values[k];
            minorSum += c[k] * minor.values[k];
        }

        // An evenly filled chroma has no variance; what rounding leaves of it
        // would otherwise correlate as strongly as a real key.
        const bool flat = s <= flatChromaFloor * squares;
        // This is the Pearson correlation, -1 to 1. A flat chroma scores 0 throughout, which
        // leaves root 0 major with confidence 0.
        consider (flat ? 0.0 : majorSum / std::sqrt (s * major.norm), root, false);
        consider (flat ? 0.0 : minorSum / std::sqrt (s * minor.norm), root, true);
    }

    heardKey.exchange (bestRoot);
    heardMinor.exchange (bestMinor);
    // The lead over the runner-up counts ten times as much as the fit itself: best 0.8 and second
    // 0.7 give 0.5 + 0.4 = 0.9.
    heardConfidence.exchange ((float) std::clamp ((best - second) * 5.0 + std::max (best, 0.0) * 0.5, 0.0, 1.0));
}

} // namespace murmel
