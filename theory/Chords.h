#pragma once

#include <cstdint>

namespace murmel
{

/** Room that buildChord's output needs. */
constexpr int maxChordNotes = 8;

/** Writes the notes of a chord on root (chord type and voicing as the "chord" and
    "voicing" choices number them) into out, ascending and without duplicates, and
    returns how many. keyRoot and mask give the scale the diatonic types walk;
    custom holds the three intervals of the Custom type (may be null). Notes
    outside 0..127 are never produced. */
int32_t buildChord (int32_t root, int32_t type, int32_t voicing, int32_t keyRoot,
                    uint16_t mask, const int32_t* custom, int32_t* out) noexcept;

} // namespace murmel
