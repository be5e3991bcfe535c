#pragma once

#include "processor/voice/SprinkleAnalysis.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace murmel
{

class Processor;

/** The SPRINKLE set-up as the Voice page runs it, on the message thread: the button's
    click and the step its timer runs while the pass listens. The page keeps the
    state (the button's listening flag and fill, and when the pass began) and passes
    it in; times are milliseconds of the high-resolution counter.

    The statistics are plain integers shared with the audio thread through the note
    engine's sprinkleState: they are zeroed while it is 0 and published by storing 1,
    and read, like a cancelled pass is left, only after the audio thread has
    acknowledged a stop request (2, answered with 3 at its next hop). */

/** Cancels a running pass, or starts one. Returns the page's new status text. */
juce::String clickSprinkle (Processor&, bool& listening, float& progress, double& startMs, double nowMs);

/** Updates the fill from the voiced time heard so far; after six voiced seconds or
    twenty seconds in all it ends the pass and returns the status text: the result,
    or why nothing was set. Parameters change only when the pass succeeds. */
std::optional<juce::String> stepSprinkle (Processor&, bool& listening, float& progress, double startMs, double nowMs);

/** Writes the set-up's eight parameters, in order, notifying the host and listeners;
    a parameter missing from the tree is skipped. */
void applySprinkleSetup (Processor&, const SprinkleSetup&);

} // namespace murmel
