/*
 * Filters the input, follows its level and detects onsets, sample by sample. In beatbox mode an
 * onset opens a short window that gathers band energies; when it closes, the hit is classed
 * against the calibrated drums and sent as a note, which a countdown later ends. During a drum
 * calibration step the same window feeds the running means instead. beginInputChunk must run
 * before the samples of a chunk, since it sets the filter, the envelope coefficients and the mode
 * flags they use.
 */
#include "processor/voice/Engine.h"

#include "processor/voice/LevelDb.h"
#include "processor/voice/VelocityCurve.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

namespace
{
    double envelopeCoefficient (double seconds, double sampleRate) noexcept
    {
        // After the given time 1/e (about 37%) of the distance to the target is left. For 4 ms at
        // 48 kHz that is exp(-1/192), about 0.9948 per sample.
        return std::exp (-1.0 / (seconds * sampleRate));
    }

    void follow (double& envelope, double target, double rising, double falling) noexcept
    {
        const double c = envelope < target ? rising : falling;
        envelope = c * envelope + (1.0 - c) * target;
    }

    bool isVowelStep (int32_t step) noexcept { return step >= 1 && step <= 5; }
    bool isDrumStep (int32_t step) noexcept { return step >= 6 && step <= 8; }

    constexpr uint8_t drumNoteOn = 0x99, drumNoteOff = 0x89; // channel 10
}

void Engine::prepareInputStage()
{
    lowBand.designLowPass (180.0, sampleRate, 0.707);
    highBand.designHighPass (std::min (0.4 * sampleRate, 5000.0), sampleRate, 0.707);
    // The filter depends on the sample rate, so -1 makes the next chunk design it again even if hp
    // has not moved.
    lowCutDesignedHz = -1;
    lowCut.reset();
    lowBand.reset();
    highBand.reset();
    slowEnv = fastEnv = backgroundEnv = 0.0;
    refractory = 0;
    onsetFlag = false;
    featureWindow = -1;
    bandSums = {};
    bandPeak = 0.0;
    drumOffCountdown = 0;
    drumNote = -1;
    // Differs from -1 (off) too, so the first chunk treats its step as new and resets the
    // published count.
    lastCalibStep = -2;
    calibSumA = calibSumB = 0.0;
    calibN = 0;
    hopLevelDb = -180.0;
}

void Engine::beginInputChunk() noexcept
{
    // Compared in whole hertz: a move from 80.2 to 80.9 keeps the present filter.
    const auto designedHz = (int32_t) hp;
    if (designedHz != lowCutDesignedHz)
    {
        lowCut.designHighPass (std::max ((double) hp, 20.0), sampleRate, 0.707);
        lowCutDesignedHz = designedHz;
    }

    slowAttack = envelopeCoefficient (0.004, sampleRate);
    slowRelease = envelopeCoefficient (0.080, sampleRate);
    fastAttack = envelopeCoefficient (0.0005, sampleRate);
    fastRelease = envelopeCoefficient (0.015, sampleRate);
    backgroundRise = envelopeCoefficient (0.030, sampleRate);

    const auto step = calibStep.load (std::memory_order_relaxed);
    // A vowel capture must hear the voice as a voice, even in beatbox mode.
    beatbox = mode == 1 && ! isVowelStep (step);
    drumWindowAllowed = beatbox || isDrumStep (step);

    // Measurements of two steps must not mix in one mean. The published means keep their old
    // values until the first new measurement; the count of 0 marks that time.
    if (step != lastCalibStep)
    {
        lastCalibStep = step;
        calibSumA = calibSumB = 0.0;
        calibN = 0;
        calibCount.store (0);
    }
}

double Engine::inputSample (float x, int32_t sampleOffset, EventList& out) noexcept
{
    const double y = lowCut.process ((double) x);
    const double r = std::abs (y);

    follow (slowEnv, r, slowAttack, slowRelease);
    follow (fastEnv, r, fastAttack, fastRelease);
    // The background rises slowly behind the fast envelope, so that an attack
    // stands out above it, but never stays above it: a hit is heard against what
    // still sounds when it comes, not against the tail of the hit before, which
    // a slowly falling background would remember for longer than it is heard.
    backgroundEnv = fastEnv > backgroundEnv ? backgroundRise * backgroundEnv + (1.0 - backgroundRise) * fastEnv
                                            : fastEnv;

    if (refractory > 0)
        --refractory;

    // The logarithms are only needed while an onset could start.
    if (refractory == 0)
    {
        const double fastDb = levelToDb (fastEnv);
        // Both tests must pass: with the gate at -48 dB and the background at -50 dB, the fast
        // envelope has to exceed -42 dB and also -41 dB.
        if (fastDb > gate + 6.0 && fastDb - levelToDb (backgroundEnv) > 9.0)
        {
            // 60 ms, or 2880 samples at 48 kHz. This outlasts the 12 ms feature window, so no new
            // onset restarts a window that is still filling.
            refractory = (int32_t) (sampleRate * 0.06);
            onsetFlag = true;

            if (drumWindowAllowed)
            {
                featureWindow = (int32_t) (sampleRate * 0.012);
                bandSums = {};
                bandPeak = 0.0;
            }
        }
    }

    // Run on every sample, not just inside a window, so the filter states are already settled on
    // the signal when a window opens.
    const double low = lowBand.process (y);
    const double high = highBand.process (y);

    if (featureWindow > 0)
    {
        bandSums[0] += low * low;
        bandSums[1] += high * high;
        bandSums[2] += y * y;
        bandPeak = std::max (bandPeak, r);

        if (--featureWindow == 0)
            endFeatureWindow (sampleOffset, out);
    }

    if (drumOffCountdown > 0 && --drumOffCountdown == 0)
        releaseDrumNote (sampleOffset, out);

    return y;
}

void Engine::endFeatureWindow (int32_t sampleOffset, EventList& out) noexcept
{
    const double total = bandSums[2];
    // Shares of the total energy make loud and soft hits comparable; a nearly silent window gives
    // 0 instead of dividing by almost nothing.
    const double rl = total > 1.0e-12 ? bandSums[0] / total : 0.0;
    const double rh = total > 1.0e-12 ? bandSums[1] / total : 0.0;

    if (isDrumStep (lastCalibStep))
    {
        addCalibrationMeasure (rl, rh);
        return;
    }

    auto distance = [&] (size_t k)
    {
        const double dl = rl - (double) calibLow[k], dh = rh - (double) calibHigh[k];
        return dl * dl + dh * dh;
    };

    const double dk = std::min (distance (0), 1.0e9);
    const double ds = distance (1);
    const double dh = distance (2);

    // The nearest calibrated point wins, and a later class must be strictly nearer. Squared
    // distances of 0.04, 0.01 and 0.02 choose 1, the snare.
    int32_t drumClass = ds < dk ? 1 : 0;
    if (dh < dk && dh < ds)
        drumClass = 2;

    const int velocity = velocityFromLevel (levelToDb (bandPeak), gate, sens);

    // Must come before drumNote is overwritten, or a hit still sounding would lose its note-off.
    releaseDrumNote (sampleOffset, out);
    drumNote = drumNotes[(size_t) drumClass];
    out.add (sampleOffset, drumNoteOn, (uint8_t) drumNote, (uint8_t) velocity);
    setNoteBit (drumNote);
    drumOffCountdown = (int32_t) (sampleRate * 0.05);
    lastDrum.exchange (drumClass);
    drumHits.fetch_add (1);
}

void Engine::releaseDrumNote (int32_t sampleOffset, EventList& out) noexcept
{
    if (drumNote < 0)
        return;

    out.add (sampleOffset, drumNoteOff, (uint8_t) drumNote, 0);
    clearNoteBit (drumNote);
    drumNote = -1;
    drumOffCountdown = 0;
}

void Engine::roomMeasureHop() noexcept
{
    if (lastCalibStep != 0)
        return;

    // Averages decibel values, one per hop. calibSumB gets nothing in this step, so the second
    // mean stays 0.
    calibSumA += hopLevelDb;
    calibN += 1;
    calibMeanA.exchange ((float) (calibSumA / calibN));
    calibMeanB.exchange ((float) (calibSumB / calibN));
    calibCount.exchange (calibN);
}

} // namespace murmel
