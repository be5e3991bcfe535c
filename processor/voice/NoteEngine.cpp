#include "processor/voice/Engine.h"
#include "theory/Chords.h"
#include "processor/voice/PitchBend.h"
#include "processor/voice/Resonance.h"
#include "theory/Scales.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

namespace
{

bool contains (const int32_t* notes, int32_t count, int32_t note) noexcept
{
    return std::find (notes, notes + count, note) != notes + count;
}

constexpr uint8_t noteOnStatus (int32_t channel) noexcept  { return (uint8_t) (0x90 | (channel & 15)); }
constexpr uint8_t noteOffStatus (int32_t channel) noexcept { return (uint8_t) (0x80 | (channel & 15)); }
constexpr uint8_t bendStatus (int32_t channel) noexcept    { return (uint8_t) (0xE0 | (channel & 15)); }

} // namespace

void Engine::startNote (int32_t sampleOffset, EventList& list, int32_t note, int32_t velocity) noexcept
{
    followChannel (sampleOffset, list);

    const int32_t c = noteChannel;
    const int32_t c2 = (c + 1) & 15;

    int32_t chordNotes[maxChordNotes] {};
    int32_t chordCount = 1;
    chordNotes[0] = note;

    if (chordOn)
        chordCount = buildChord (note, chord, voicing, keyRoot, scaleAt (scale).mask, custom.data(), chordNotes);

    chordCount = std::min (chordCount, (int32_t) maxHeldNotes);

    int32_t resNotes[numResonanceSlots] {};
    float resLevel[numResonanceSlots] {};
    int32_t resCount = 0;

    if (resOn)
    {
        for (int slot = 0; slot < numResonanceSlots; ++slot)
        {
            const auto n = note + resonanceOffsets()[(size_t) slot];
            if (resLevels[(size_t) slot] > 0.02f && n >= 0 && n <= 127)
            {
                resNotes[resCount] = n;
                resLevel[resCount] = resLevels[(size_t) slot];
                ++resCount;
            }
        }
    }

    // A fresh phrase starts from an unbent pitch.
    if (lastBend != bendCentre && heldCount == 0)
    {
        list.add (sampleOffset, bendStatus (c), 0x00, 0x40);
        lastBend = bendCentre;
    }

    const auto vel = (uint8_t) std::clamp (velocity, 1, 127);

    for (int k = 0; k < chordCount; ++k)
    {
        list.add (sampleOffset, noteOnStatus (c), (uint8_t) chordNotes[k], vel);
        setNoteBit (chordNotes[k]);
    }

    for (int k = 0; k < resCount; ++k)
    {
        const auto resVel = std::clamp ((int) std::lroundf (resLevel[k] * (float) vel), 1, 127);
        list.add (sampleOffset, noteOnStatus (c2), (uint8_t) resNotes[k], (uint8_t) resVel);
        setNoteBit (resNotes[k]);
    }

    // Dropped notes go off after the new ones are on, so the receiver plays legato.
    // A note that still sounds in the other list keeps its bit.
    for (int k = 0; k < heldCount; ++k)
    {
        const auto n = heldNotes[(size_t) k];
        if (! contains (chordNotes, chordCount, n))
        {
            list.add (sampleOffset, noteOffStatus (c), (uint8_t) n, 0);
            if (! contains (resNotes, resCount, n))
                clearNoteBit (n);
        }
    }

    for (int k = 0; k < resonanceCount; ++k)
    {
        const auto n = resonanceHeld[(size_t) k];
        if (! contains (resNotes, resCount, n))
        {
            list.add (sampleOffset, noteOffStatus (c2), (uint8_t) n, 0);
            if (! contains (chordNotes, chordCount, n))
                clearNoteBit (n);
        }
    }

    std::copy (chordNotes, chordNotes + chordCount, heldNotes.begin());
    heldCount = chordCount;
    std::copy (resNotes, resNotes + resCount, resonanceHeld.begin());
    resonanceCount = resCount;

    activeNote = note;
    snapEngaged = false;
    soundingNote.exchange (note);
}

void Engine::releaseAll (int32_t sampleOffset, EventList& list) noexcept
{
    const int32_t c = noteChannel;
    const int32_t c2 = (c + 1) & 15;

    for (int k = 0; k < heldCount; ++k)
    {
        list.add (sampleOffset, noteOffStatus (c), (uint8_t) heldNotes[(size_t) k], 0);
        clearNoteBit (heldNotes[(size_t) k]);
    }

    for (int k = 0; k < resonanceCount; ++k)
    {
        list.add (sampleOffset, noteOffStatus (c2), (uint8_t) resonanceHeld[(size_t) k], 0);
        clearNoteBit (resonanceHeld[(size_t) k]);
    }

    heldCount = 0;
    resonanceCount = 0;

    if (activeNote >= 0 || releasePending)
    {
        if (lastBend != bendCentre)
        {
            list.add (sampleOffset, bendStatus (c), 0x00, 0x40);
            lastBend = bendCentre;
        }

        if (lastBendSecond >= 0 && lastBendSecond != bendCentre)
        {
            list.add (sampleOffset, bendStatus (c2), 0x00, 0x40);
            lastBendSecond = bendCentre;
        }
    }

    activeNote = -1;
    releasePending = false;
    smoothedBend = 0.0;
    snapEngaged = false;
    soundingNote.exchange (-1);
    bendSemitones.exchange (0.0f);
    bending.exchange (false);
}

void Engine::followChannel (int32_t sampleOffset, EventList& list) noexcept
{
    if (channelIndex == noteChannel)
        return;

    // Whatever sounds on the old channel ends there, unbent, before the engine
    // moves on; every channel it leaves is therefore centred, so the bend memory
    // stays valid for the new one.
    releaseAll (sampleOffset, list);
    noteChannel = channelIndex & 15;
}

void Engine::prepareNoteDecision()
{
    // A device restart cuts the audio, not the receivers: notes that sounded then
    // are still held on the port and the MIDI output. Their lists, channel and
    // bend memory stay so that the next hop can end them.
    releasePending = heldCount > 0 || resonanceCount > 0;

    if (! releasePending)
    {
        lastBend = -1;
        lastBendSecond = -1;
        noteChannel = channelIndex & 15;
    }

    activeNote = -1;
    candidateNote = -1;
    candidateTime = 0.0;
    candidatePeak = -180.0;
    unvoicedTime = 1.0;
    smoothedBend = 0.0;
    snapEngaged = false;
    lastEnv = -1;
    hopTarget = 0.0;
    hopStartNote = -1;
    soundingNote.exchange (-1);
    bendSemitones.exchange (0.0f);
    bending.exchange (false);
}

} // namespace murmel
