#pragma once

// Waiting for the zone loads that a state or setZones starts, so a test never goes
// on with a half-loaded sampler.
#include "processor/MurmelProcessor.h"

#include <gtest/gtest.h>

namespace murmel::test
{

/** Pumps the message loop (the reload, the load's completion, the timer that frees
    retired maps) until no load is pending; fails after 15 s. */
[[nodiscard]] inline ::testing::AssertionResult settle (Processor& p)
{
    for (int i = 0; i < 3000; ++i)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        if (p.pendingLoads.load() == 0 && i > 2)
            return ::testing::AssertionSuccess();
    }
    // What follows would check a half-loaded sampler, or pass by chance.
    return ::testing::AssertionFailure() << p.pendingLoads.load() << " zone loads still pending after 15 s";
}

} // namespace murmel::test
