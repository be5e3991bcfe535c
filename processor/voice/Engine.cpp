/*
 * Drives the voice analysis: analyseChunk passes each sample through the input stage and then the
 * pitch detector, and whenever a hop is due analysisHop runs the slower steps in a fixed order.
 * The steps hand results on through the engine's fields, so their order matters. prepare has to
 * come before the first chunk. The note mask is changed by atomic operations, one word per 32
 * notes.
 */
#include "processor/voice/Engine.h"

#include "processor/voice/LevelDb.h"

namespace murmel
{

void Engine::prepare (double newSampleRate)
{
    // Set first, because prepareInputStage designs its filters from it.
    sampleRate = newSampleRate;
    prepareInputStage();
    preparePitchDetector();
    prepareLiveKey();
    prepareVowels();
    prepareNoteDecision();
    clearNoteMask();
}

void Engine::analyseChunk (const float* input, int numSamples, EventList& out) noexcept
{
    beginInputChunk();

    for (int i = 0; i < numSamples; ++i)
    {
        const double y = inputSample (input[i], (int32_t) i, out);

        if (pitchSample (y))
            analysisHop ((int32_t) i, out);
    }

    levelDb.store ((float) levelToDb (slowEnv), std::memory_order_relaxed);
}

void Engine::analysisHop (int32_t sampleOffset, EventList& out) noexcept
{
    ++hopCount;
    hopLevelDb = levelToDb (slowEnv);
    roomMeasureHop();

    // The interface waits for this acknowledgement before it reads the statistics.
    hopSprinkleState = sprinkleState.load (std::memory_order_acquire);
    if (hopSprinkleState == 2)
        sprinkleState.store (3, std::memory_order_release);

    if (beatbox)
        unvoicedHop (0.0f);
    else
        pitchHop();

    liveKeyHop();

    if (voiced.load (std::memory_order_relaxed) && hopCount % 2 == 0)
        vowelHop (sampleOffset, out);

    // Runs in beatbox mode too, so that notes left from singing end there.
    decideNoteHop (sampleOffset, out);

    sprinkleAndEnvelopeHop (sampleOffset, out);
    // Cleared only after the last step, so an onset on any sample since the previous hop is
    // visible to the whole hop.
    onsetFlag = false;
}

void Engine::addCalibrationMeasure (double a, double b) noexcept
{
    calibSumA += a;
    calibSumB += b;
    calibN += 1;
    calibMeanA.exchange ((float) (calibSumA / calibN));
    calibMeanB.exchange ((float) (calibSumB / calibN));
    // The count goes out last, after the means it belongs to.
    calibCount.exchange (calibN);
}

void Engine::releaseEverything (int32_t sampleOffset, EventList& out) noexcept
{
    releaseAll (sampleOffset, out);
    releaseDrumNote (sampleOffset, out);
}

void Engine::setNoteBit (int note) noexcept
{
    // Note 60 is bit 28 of word 1. The range test lets -1, the value for no note, pass without
    // effect.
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
