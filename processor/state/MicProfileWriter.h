#pragma once

#include "processor/state/MicProfile.h"

#include <juce_core/juce_core.h>

namespace murmel
{

/** The time of a measurement as "when" holds it: local time in the framework's
    compact ISO 8601 form, with the offset from UTC or "Z". */
juce::String micProfileWhen (juce::Time);

/** Saves the profile under its slot in "mic-profiles.json", keeping every other slot.
    The file is written whole into a temporary file and moved into place, so a failed
    write leaves the old file as it was. Every other slot reads afterwards as it did
    before. A file that is there but unreadable (not JSON, or not an object) is kept
    under the first free backup name ("mic-profiles.json.bak", then
    "mic-profiles.json(2).bak" and so on) before a new one holding only this slot
    replaces it. Message thread. */
juce::Result saveMicProfile (int32_t slot, const MicProfile&);

} // namespace murmel
