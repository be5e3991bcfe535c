#pragma once

#include "processor/voice/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace murmel::test
{

/** Drives the engine's note hops directly, as the detectors would after each hop. */
struct NoteEngineFixture : ::testing::Test
{
    Engine engine;
    EventList out;

    NoteEngineFixture()
    {
        engine.prepare (48000.0);
        engine.analysisRate = 24000.0;
        engine.scale = 0;
        engine.keyRoot = 0;
    }

    static double noteOfHz (double hz, double a4) { return 12.0 * std::log2 (hz / a4) + 69.0; }

    /** One hop of the note path: decision and bend, then statistics and envelope. */
    void hop (bool isVoiced, double note = 60.0, double levelDb = -20.0, bool onset = false)
    {
        engine.beginInputChunk(); // takes up the mode as a block would
        ++engine.hopCount;
        engine.voiced = isVoiced && ! engine.beatbox; // the detector hears no pitch in beatbox mode
        if (isVoiced)
        {
            engine.prevNote = note;
            engine.pitchNote = (float) note;
        }
        engine.hopLevelDb = levelDb;
        engine.onsetFlag = onset;
        engine.hopSprinkleState = engine.sprinkleState.load();
        if (engine.hopSprinkleState == 2)
            engine.sprinkleState.store (3);
        engine.decideNoteHop (0, out);
        engine.sprinkleAndEnvelopeHop (0, out);
        engine.onsetFlag = false;
    }

    void hops (int count, bool isVoiced, double note = 60.0, double levelDb = -20.0)
    {
        for (int k = 0; k < count; ++k)
            hop (isVoiced, note, levelDb);
    }

    std::vector<MidiEvent> events (uint8_t typeNibble) const
    {
        std::vector<MidiEvent> found;
        for (const auto& e : out)
            if ((e.status & 0xF0) == typeNibble)
                found.push_back (e);
        return found;
    }

    std::vector<MidiEvent> noteOns() const  { return events (0x90); }
    std::vector<MidiEvent> noteOffs() const { return events (0x80); }
    std::vector<MidiEvent> bends() const    { return events (0xE0); }

    static int bendValueOf (const MidiEvent& e) { return e.data1 | (e.data2 << 7); }
};

} // namespace murmel::test
