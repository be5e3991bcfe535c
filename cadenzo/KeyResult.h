#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace cadenzo
{

/** One scored key candidate of the key finder. */
struct KeyResult
{
    int32_t root = 0;          // 0..11, C = 0
    bool minor = false;
    double score = 0.0;        // mean of three profile correlations, -1..1
    double probability = 0.0;  // softmax share among the 24 candidates

    /** The key as text, e.g. "Eb major" or "G# minor": major keys are spelled
        with the flats a musician reads, minor keys with the sharps. */
    juce::String name() const;
};

} // namespace cadenzo
