/*
 * Resets the note state, passes on the release of all notes, and keeps the sounding notes as 128
 * bits in four atomic words that other threads can read without a lock. Notes outside 0 to 127 are
 * ignored when written and read as not set.
 */
#include "Engine.h"

#include <juce_core/juce_core.h>

namespace murmel
{

void Engine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    clearNoteMask();
    resetNotes();
}

void Engine::analyseChunk (const float* input, int numSamples, EventList& out) noexcept
{
    // The slow envelope of the input stage drives levelDb; until the detectors
    // exist nothing else is analysed.
    juce::ignoreUnused (input, numSamples, out);
}

void Engine::releaseEverything (int32_t sampleOffset, EventList& out) noexcept
{
    releaseAll (sampleOffset, out);
}

void Engine::setNoteBit (int note) noexcept
{
    // Note 60 is bit 28 of word 1. The atomic OR leaves the word's other notes alone.
    if (note >= 0 && note < 128)
        noteMask[(size_t) (note >> 5)].fetch_or (1u << (note & 31));
}

void Engine::clearNoteBit (int note) noexcept
{
    if (note >= 0 && note < 128)
        noteMask[(size_t) (note >> 5)].fetch_and (~(1u << (note & 31)));
}

bool Engine::isNoteBitSet (int note) const noexcept
{
    return note >= 0 && note < 128 && (noteMask[(size_t) (note >> 5)].load() & (1u << (note & 31))) != 0;
}

void Engine::clearNoteMask() noexcept
{
    for (auto& word : noteMask)
        word.exchange (0);
}

} // namespace murmel
