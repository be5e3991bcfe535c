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
    write leaves the old file as it was. A file that is there but unreadable (not
    JSON, or not an object) is kept as "mic-profiles.json.bak" before a new one
    holding only this slot replaces it. Message thread. */
juce::Result saveMicProfile (int32_t slot, const MicProfile&);

} // namespace murmel
