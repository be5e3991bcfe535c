#include "processor/voice/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

/** A clean tone in the pitch ring, analysed by one hop of the detector. */
struct DetectedTone
{
    std::unique_ptr<murmel::Engine> engine = std::make_unique<murmel::Engine>();
    murmel::EventList out;

    DetectedTone()
    {
        auto& e = *engine;
        e.prepare (48000.0);
        e.ghost = 0.0f;   // the first voiced hop starts the note
        e.bendMode = 2;   // Notes
        e.ccEnv = -1;
        e.hopLevelDb = -20.0;
        fill (330.0);
    }

    void fill (double hz)
    {
        for (int i = 0; i < murmel::Engine::pitchRingSize; ++i)
            engine->pitchRing[(size_t) i] = (float) (0.3 * std::sin (2.0 * M_PI * hz * i / engine->analysisRate));
    }

    /** One detector hop on a ring full of the given tone, keeping the history. */
    float hopOn (double hz)
    {
        fill (hz);
        engine->pitchHop();
        return engine->pitchNote.load();
    }

    /** Runs the detector afresh (no history) and returns its median note. */
    double detect (float a4)
    {
        engine->a4 = a4;
        engine->noteHistory = { -1.0, -1.0, -1.0 };
        engine->prevNote = -1.0;
        engine->pitchHop();
        return engine->prevNote;
    }
};

// The published note is a float; the note decision must use the detector's own
// median, or a voice a hair below a half semitone rounds up to the next note.
TEST (DetectedNote, aVoiceJustBelowAHalfSemitoneSoundsTheLowerNote)
{
    struct Case { double half; int expected; };
    // Key C major: 64.5 lies between E and F, 59.5 between B and C.
    const Case cases[] { { 64.5, 64 }, { 59.5, 59 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.half);
        DetectedTone tone;
        const double at440 = tone.detect (440.0f);
        ASSERT_TRUE (tone.engine->voiced.load());

        // Retune so that the same tone reads 2e-6 semitones below the half.
        const double wanted = c.half - 2.0e-6;
        const double note = tone.detect ((float) (440.0 * std::pow (2.0, (at440 - wanted) / 12.0)));
        ASSERT_TRUE (tone.engine->voiced.load());
        ASSERT_LT (note, c.half);
        ASSERT_EQ (tone.engine->pitchNote.load(), (float) c.half); // the float copy sits on the half

        tone.engine->decideNoteHop (0, tone.out);
        EXPECT_EQ (tone.engine->activeNote, c.expected);
        const auto noteOn = std::find_if (tone.out.begin(), tone.out.end(),
                                          [] (const murmel::MidiEvent& e) { return e.status == 0x90; });
        ASSERT_NE (noteOn, tone.out.end());
        EXPECT_EQ (noteOn->data1, c.expected);
    }
}

TEST (DetectedNote, theMedianOfThreeRemovesAnIsolatedJumpButNotAFreshStart)
{
    DetectedTone tone;
    const auto at220 = tone.hopOn (220.0);
    const auto at147 = tone.hopOn (147.0); // only one note before it: used as sung
    EXPECT_GT (at220 - at147, 6.5f);

    tone.hopOn (220.0);
    tone.hopOn (220.0);
    // A one-hop slip to a fifth below between two hops on the same note.
    EXPECT_NEAR (tone.hopOn (147.0), at220, 1.0e-4);
    EXPECT_NEAR (tone.hopOn (220.0), at220, 1.0e-4);

    // Silence empties the history, so the next voiced hop is taken as it is.
    tone.engine->hopLevelDb = -180.0;
    tone.engine->pitchHop();
    ASSERT_FALSE (tone.engine->voiced.load());
    tone.engine->hopLevelDb = -20.0;
    EXPECT_NEAR (tone.hopOn (147.0), at147, 1.0e-4);
}

} // namespace
