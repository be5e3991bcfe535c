/*
 * Decides hop by hop when a note starts, changes or ends. A pitch snapped to the scale first
 * becomes a candidate and must persist over successive voiced hops before startNote plays it; an
 * unvoiced hop discards the candidate, and a long enough gap releases the sounding note.
 */
#include "theory/ScaleSnap.h"
#include "processor/voice/Engine.h"
#include "theory/Scales.h"
#include "processor/voice/VelocityCurve.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

void Engine::decideUnvoicedHop (int32_t sampleOffset, EventList& out, double h) noexcept
{
    unvoicedTime += h;
    candidateNote = -1;
    candidateTime = 0.0;
    candidatePeak = -180.0;

    // A short gap between syllables keeps the note; only a real silence ends it.
    if (activeNote >= 0 && unvoicedTime > 0.045)
        releaseAll (sampleOffset, out);
}

void Engine::decideVoicedHop (int32_t sampleOffset, EventList& out, double h, double medianNote) noexcept
{
    unvoicedTime = 0.0;
    const double t = octave * 12 + medianNote;
    hopTarget = t;

    const auto s = snapToScale (t, keyRoot, scaleAt (scale).mask);
    // Milliseconds to seconds, at least 5 ms. With ghost 40 and hops of 5.8 ms, a first note
    // starts on its seventh hop.
    const double g = std::max ((double) ghost * 0.001, 0.005);

    if (activeNote < 0)
    {
        if (s == candidateNote)
        {
            candidatePeak = std::max (candidatePeak, hopLevelDb);
        }
        else
        {
            candidateNote = s;
            candidateTime = 0.0;
            candidatePeak = hopLevelDb;
        }

        candidateTime += h;

        if (candidateTime >= g)
        {
            startNote (sampleOffset, out, s, velocityFromLevel (candidatePeak, gate, sens));
            candidateNote = -1;
            candidateTime = 0.0;
        }
        return;
    }

    const auto a = activeNote;

    // The note holds within half a semitone plus stick cents: with stick 20, note 60 survives up
    // to 60.7, so vibrato near the midpoint does not flip it.
    if (std::abs (t - a) <= (double) stick / 100.0 + 0.5 || s == a)
    {
        candidateNote = -1;
        candidateTime = 0.0;

        // An onset well above the gate strikes the held note again, so repeated syllables on one
        // pitch stay separate notes.
        if (onsetFlag && hopLevelDb > (double) gate + 12.0)
            startNote (sampleOffset, out, a, velocityFromLevel (hopLevelDb, gate, sens));
        return;
    }

    if (s != candidateNote)
    {
        candidateNote = s;
        candidateTime = 0.0;
        candidatePeak = hopLevelDb;
    }

    candidateTime += h;

    // A change of note while one sounds needs only half the ghost time.
    if (candidateTime >= std::max (0.5 * g, 0.012))
    {
        startNote (sampleOffset, out, s, velocityFromLevel (std::max (hopLevelDb, candidatePeak), gate, sens));
        candidateNote = -1;
        candidateTime = 0.0;
    }
}

} // namespace murmel
