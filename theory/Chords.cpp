/*
 * Builds a chord in three stages: collect the notes of the chord type, sort them and drop
 * duplicates, then move some by octaves for the voicing. The stages share a NoteSet of fixed
 * capacity, so nothing is allocated. The voicing step addresses notes by rank, so it needs the
 * sorted set and at least three notes.
 */
#include "theory/Chords.h"
#include "theory/ScaleSnap.h"

#include <algorithm>
#include <initializer_list>

namespace murmel
{

namespace
{

// The values are the positions of the "chord" parameter's choices, so the order must match that
// list.
enum ChordType : int32_t
{
    single, power, major, minor, diatonicTriad, diatonic7th, sus2, sus4,
    maj7, min7, dom7, add9, lofi9th, customChord
};

enum Voicing : int32_t { closeVoicing, openVoicing, drop2, firstInversion, secondInversion, wide };

/** A small ascending set of notes with room for any chord. */
struct NoteSet
{
    int32_t notes[maxChordNotes] {};
    int32_t count = 0;

    void addIfValid (int32_t note) noexcept
    {
        // Notes outside the MIDI range are dropped, not clamped, and notes beyond the capacity are
        // ignored, so count stays a valid index bound.
        if (note >= 0 && note <= 127 && count < maxChordNotes)
            notes[count++] = note;
    }

    void sortUnique() noexcept
    {
        // std::unique only removes neighbours that are equal, so the sort has to come first.
        std::sort (notes, notes + count);
        count = (int32_t) (std::unique (notes, notes + count) - notes);
    }
};

/** The k-th note above root whose pitch class is in the scale (127 when the walk
    reaches the top first; the root itself when there is no room to walk). */
int32_t scaleToneAbove (int32_t root, int k, int32_t keyRoot, uint16_t mask) noexcept
{
    if (root > 126)
        return root;

    int found = 0;
    // In C major from 60, k = 2, 4, 6 and 8 give 64, 67, 71 and 74: third, fifth, seventh and
    // ninth. Scales without seven notes give other intervals.
    for (int32_t n = root + 1; n <= 127; ++n)
        if (isInScale (n, keyRoot, mask) && ++found == k)
            return n;

    return 127;
}

void addDiatonic (NoteSet& set, int32_t r, int32_t type, int32_t keyRoot, uint16_t mask) noexcept
{
    set.addIfValid (r);

    // A root outside the scale has no scale degree to stack on, so it gets a plain fifth whatever
    // the type. With two notes it also skips the voicing.
    if (! isInScale (r, keyRoot, mask))
    {
        set.addIfValid (r + 7);
        return;
    }

    set.addIfValid (scaleToneAbove (r, 2, keyRoot, mask));
    set.addIfValid (scaleToneAbove (r, 4, keyRoot, mask));

    if (type == diatonic7th || type == lofi9th)
        set.addIfValid (scaleToneAbove (r, 6, keyRoot, mask));

    if (type == lofi9th)
        set.addIfValid (scaleToneAbove (r, 8, keyRoot, mask));
}

void addIntervals (NoteSet& set, int32_t r, std::initializer_list<int32_t> intervals) noexcept
{
    for (auto interval : intervals)
        set.addIfValid (r + interval);
}

void collectNotes (NoteSet& set, int32_t r, int32_t type, int32_t keyRoot, uint16_t mask, const int32_t* custom) noexcept
{
    switch (type)
    {
        case power:    addIntervals (set, r, { 0, 7, 12 }); break;
        case major:    addIntervals (set, r, { 0, 4, 7 }); break;
        case minor:    addIntervals (set, r, { 0, 3, 7 }); break;
        case sus2:     addIntervals (set, r, { 0, 2, 7 }); break;
        case sus4:     addIntervals (set, r, { 0, 5, 7 }); break;
        case maj7:     addIntervals (set, r, { 0, 4, 7, 11 }); break;
        case min7:     addIntervals (set, r, { 0, 3, 7, 10 }); break;
        case dom7:     addIntervals (set, r, { 0, 4, 7, 10 }); break;
        case add9:     addIntervals (set, r, { 0, 4, 7, 14 }); break;

        case diatonicTriad:
        case diatonic7th:
        case lofi9th:
            addDiatonic (set, r, type, keyRoot, mask);
            break;

        case customChord:
            set.addIfValid (r);
            // An interval of 0 marks an unused slot. Negative intervals work too, because the set
            // is sorted afterwards.
            for (int k = 0; custom != nullptr && k < 3; ++k)
                if (custom[k] != 0)
                    set.addIfValid (r + custom[k]);
            break;

        default:
            set.addIfValid (r);
            break;
    }
}

void applyVoicing (NoteSet& set, int32_t voicing) noexcept
{
    auto* n = set.notes;
    const auto count = set.count;

    switch (voicing)
    {
        case openVoicing:     n[1] += 12; break;
        // Lowers the second highest note an octave: 60 64 67 71 becomes 55 60 64 71 once sorted.
        case drop2:           n[count - 2] -= 12; break;
        case firstInversion:  n[0] += 12; break;
        case secondInversion: n[0] += 12; n[1] += 12; break;
        case wide:
            n[0] -= 12;
            // A three-note chord only has its lowest note dropped; larger ones also have the top
            // raised, so 60 64 67 71 becomes 48 64 67 83.
            if (count != 3)
                n[count - 1] += 12;
            break;
        default: break;
    }

    // Shifted notes are clamped, which can make them collide: open voicing turns 120 124 127 into
    // 120 136 127, and after clamping and merging 120 127 remain.
    for (int k = 0; k < count; ++k)
        n[k] = std::clamp (n[k], 0, 127);

    set.sortUnique();
}

} // namespace

int32_t buildChord (int32_t root, int32_t type, int32_t voicing, int32_t keyRoot,
                    uint16_t mask, const int32_t* custom, int32_t* out) noexcept
{
    NoteSet set;
    collectNotes (set, root, type, keyRoot, mask, custom);
    set.sortUnique();

    // Two-note sets stay as they are, for example a power chord on 120, whose octave 132 was
    // dropped.
    if (set.count >= 3)
        applyVoicing (set, voicing);

    std::copy (set.notes, set.notes + set.count, out);
    return set.count;
}

} // namespace murmel
