/*
 * Turns a pad number, key, scale and chord shape into notes for the three chord pads, and into the
 * text line that names them. The pad's step count is walked up the scale mask to a degree note, on
 * which buildChord stacks the chord. chordLine takes the same route, so the names shown match the
 * notes played.
 */
#include "sound/station/ChordPads.h"

#include "theory/Chords.h"
#include "theory/NoteNames.h"
#include "theory/Scales.h"

namespace murmel
{
namespace
{
/** The chord types of the note engine that the shapes stand for. */
int32_t chordType (ChordShape shape)
{
    switch (shape)
    {
        case ChordShape::major:     return 2;
        case ChordShape::minor:     return 3;
        case ChordShape::seventh:   return 5;
        case ChordShape::automatic: break;
    }
    // Reached by the automatic shape and by values outside the enum.
    return 4;
}

/** The note reached after the given number of scale steps up from the key note in
    octave 3, or -1 when the walk would pass note 127. */
int32_t degreeNote (int32_t root, uint16_t mask, int32_t steps)
{
    int32_t count = 0;
    // The key note itself is not counted. In C major two steps give 62 then 64, so pad 0 stands on
    // E.
    for (int32_t note = root + 60; note < 127;)
    {
        ++note;
        if ((mask >> ((note - root) % 12)) & 1)
            if (++count == steps)
                return note;
    }
    return -1;
}
} // namespace

int32_t chordPadNotes (int32_t pad, int32_t root, int32_t scale, ChordShape shape, int32_t* out)
{
    static constexpr int32_t steps[numChordPads] { 2, 5, 8 };
    if (pad < 0 || pad >= numChordPads)
        return 0;

    root = juce::jlimit (0, 11, (int) root);
    const auto mask = scaleAt (scale).mask;
    const auto degree = degreeNote (root, mask, steps[pad]);
    if (degree < 0)
        return 0;
    return buildChord (degree, chordType (shape), 0, root, mask, nullptr, out);
}

int32_t chordPadChannel (float channelValue)
{
    // The fraction is dropped, then 0 and 1 both give channel 0, while 16 and above give 15.
    const auto v = (int32_t) channelValue;
    return v <= 0 ? 0 : std::min (v, (int32_t) 16) - 1;
}

juce::String chordLine (int32_t root, int32_t scale, ChordShape shape)
{
    root = juce::jlimit (0, 11, (int) root);
    juce::String text;
    text << "In " << noteNames[(size_t) root] << " " << scaleAt (scale).name << ":  ";
    for (int32_t pad = 0; pad < numChordPads; ++pad)
    {
        int32_t notes[maxChordNotes] {};
        const auto count = chordPadNotes (pad, root, scale, shape, notes);
        if (pad > 0)
            text << ",  ";
        // The chord is ascending, so notes[0] is its lowest note.
        text << chordPadDegrees[pad] << " = " << (count > 0 ? noteNames[(size_t) (notes[0] % 12)] : "-");
    }
    return text + "\nHold a pad to play its chord (it plays the sounds and sends MIDI).";
}

} // namespace murmel
