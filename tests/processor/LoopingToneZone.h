#pragma once

// One sampler zone that loops a stereo tone for as long as a test plays, so every
// block has the sampler sounding; loaded before the test's first block.
#include "processor/MurmelProcessor.h"
#include "sampler/TestFiles.h"

#include <gtest/gtest.h>

namespace murmel::test
{

/** Writes a tone of frames at 48 kHz to file, sets it as the processor's only zone,
    looping whole, and pumps the message loop until the load is done (10 s at most). */
[[nodiscard]] inline ::testing::AssertionResult loadLoopingTone (Processor& processor, const juce::File& file, int frames)
{
    SampleZone zone;
    zone.file = toneFile (file, 2, frames, 48000.0).getFullPathName();
    zone.mode = PlayMode::loop;
    zone.loopStart = 0;
    zone.loopEnd = frames;
    processor.setZones ({ zone });
    for (int i = 0; i < 2000 && processor.pendingLoads.load() > 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    if (processor.pendingLoads.load() == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << processor.pendingLoads.load() << " zone loads still pending";
}

} // namespace murmel::test
