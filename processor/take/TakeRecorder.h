#pragma once

#include "midi/MidiEvent.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace murmel
{

class Processor;

/** Starts a take: empties take, discards what still waits in the take ring, sets the
    take clock to 0 and then lets the audio thread record. Message thread. */
void startTake (Processor&, std::vector<RecEvent>& take);

/** Ends a take and appends what was still queued to take. Message thread. */
void stopTake (Processor&, std::vector<RecEvent>& take);

/** How a take is cleaned when it is saved. */
struct TakeSettings
{
    double latency = 0.0;  // seconds the detector lags the voice
    double ghostMs = 0.0;  // the note decision's ghost time
    int32_t division = 0;  // 0 (no quantising), 8, 16 or 32
    double bpm = 120.0;
};

/** The settings of the processor as they are now. Message thread. */
TakeSettings takeSettings (Processor&);

/** What saving a take gave: the page's status text, and the file (none when the
    take was not saved). */
struct SavedTake
{
    juce::String status;
    juce::File file;
};

/** Cleans take and writes it as takeFileName (now) into folder, making the folder
    when missing; an empty take writes and makes nothing. */
SavedTake saveTake (const std::vector<RecEvent>& take, const TakeSettings&, const juce::File& folder, juce::Time now);

} // namespace murmel
