#pragma once

// What the saved-state tests share: reading one attribute of a saved state, and
// (from common) waiting for the zone loads that a state or setZones starts.
#include "common/ZoneLoads.h"
#include "processor/MurmelProcessor.h"

#include <gtest/gtest.h>

namespace murmel::test
{

/** One attribute of the state's top element; empty when the block is no state. */
inline juce::String attribute (const juce::MemoryBlock& block, const char* name)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    return xml == nullptr ? juce::String() : xml->getStringAttribute (name);
}

} // namespace murmel::test
