#include "processor/voice/Engine.h"

namespace murmel
{

void Engine::decideNoteHop (int32_t sampleOffset, EventList& out) noexcept
{
    const double h = 128.0 / analysisRate;
    hopStartNote = activeNote;

    if (releasePending)
        releaseAll (sampleOffset, out);

    followChannel (sampleOffset, out);

    if (beatbox)
    {
        // Beatbox plays drums only: a note or chord left over from singing
        // must not hang on any outlet, so it ends as soon as the mode changes.
        decideUnvoicedHop (sampleOffset, out, h);
        if (activeNote >= 0 || heldCount > 0 || resonanceCount > 0)
            releaseAll (sampleOffset, out);
        return;
    }

    if (! voiced.load (std::memory_order_relaxed))
    {
        decideUnvoicedHop (sampleOffset, out, h);
        return;
    }

    // The detector's median in full precision (prevNote on a voiced hop), not the
    // float copy published for the pages: a voice a hair below a half semitone
    // must not be rounded up to the next note.
    decideVoicedHop (sampleOffset, out, h, prevNote);

    if (activeNote >= 0)
        updatePitchBend (sampleOffset, out, h);
}

void Engine::sprinkleAndEnvelopeHop (int32_t sampleOffset, EventList& out) noexcept
{
    const double h = 128.0 / analysisRate;

    if (hopSprinkleState == 1)
        collectSprinkleStatistics (h);

    sendEnvelopeController (sampleOffset, out);
}

} // namespace murmel
