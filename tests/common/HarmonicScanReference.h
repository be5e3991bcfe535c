#pragma once

#include "cadenzo/KeyDetector.h"

#include <cmath>
#include <vector>

namespace murmel::test
{

/** The plain scan of every lower peak that the key finder's windowed search
    replaced: the reference its results must equal, and the cost it saves. */
inline void fullHarmonicScan (std::vector<cadenzo::KeyDetector::Peak>& peaks)
{
    for (size_t p = 0; p < peaks.size(); ++p)
        for (size_t q = 0; q < p && peaks[q].freq < peaks[p].freq; ++q)
            for (double h : { 3.0, 5.0, 6.0 })
                if (std::abs (peaks[p].freq / (h * peaks[q].freq) - 1.0) < 0.012
                    && peaks[q].weight > 0.3 * peaks[p].weight)
                {
                    peaks[p].weight *= 0.35;
                    break;
                }
}

} // namespace murmel::test
