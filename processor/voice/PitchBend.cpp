/*
 * Turns the distance between the sung pitch and the sounding note into MIDI pitch-bend messages.
 * On each hop updatePitchBend lets the bend mode choose a target, smooths towards it, scales the
 * result to a 14-bit word and sends it only if it differs enough from lastBend.
 */
#include "processor/voice/PitchBend.h"
#include "processor/voice/Engine.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

int32_t bendWord (double semitones, float bendRange) noexcept
{
    const double q = std::clamp (semitones / std::max ((double) bendRange, 1.0), -1.0, 1.0);
    // One semitone over a range of 2 gives q = 0.5 and the word 12288.
    return (int32_t) std::lround (q * 8191.0) + bendCentre;
}

bool shouldSendBend (int32_t word, int32_t lastSent) noexcept
{
    return std::abs (word - lastSent) > 1 || (word == bendCentre && lastSent != bendCentre);
}

double bendDeviation (double deviation, int32_t mode, float snapCents, bool& snapEngaged) noexcept
{
    if (mode == glideBend)
        return deviation;

    if (mode != snapBend)
        return 0.0;

    const double cents = std::abs (deviation) * 100.0;

    // With snapCents 40, bending starts above 40 cents and stops below 20, so a pitch hovering
    // around 40 does not chatter.
    if (! snapEngaged)
    {
        if (cents > (double) snapCents)
        {
            snapEngaged = true;
            return deviation;
        }
        return 0.0;
    }

    if (cents < (double) snapCents * 0.5)
    {
        snapEngaged = false;
        return 0.0;
    }
    return deviation;
}

//==============================================================================
void Engine::updatePitchBend (int32_t sampleOffset, EventList& out, double h) noexcept
{
    const double v = bendDeviation (hopTarget - activeNote, bendMode, snap, snapEngaged);

    // Exponential approach to v with glide as time constant in milliseconds: at glide 50, a 5.8 ms
    // hop leaves about 89% of the gap.
    smoothedBend = (smoothedBend - v) * std::exp (-h / std::max ((double) glide * 0.001, 0.001)) + v;

    bending.store (bendMode == glideBend || (bendMode == snapBend && snapEngaged));
    bendSemitones.store ((float) smoothedBend);

    const auto w = bendWord (smoothedBend, bendRange);

    if (! shouldSendBend (w, lastBend))
        return;

    // MIDI carries seven bits per data byte: 12288 splits into 0 and 96.
    const auto lsb = (uint8_t) (w & 127);
    const auto msb = (uint8_t) (w >> 7);

    out.add (sampleOffset, (uint8_t) (0xE0 | noteChannel), lsb, msb);
    lastBend = w;

    // Resonance notes sound on the next channel and must bend with the voice.
    if (resonanceCount > 0)
    {
        out.add (sampleOffset, (uint8_t) (0xE0 | ((noteChannel + 1) & 15)), lsb, msb);
        lastBendSecond = w;
    }
}

} // namespace murmel
