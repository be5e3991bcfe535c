#pragma once

#include "quento/dsp/Biquad.h"
#include "midi/MidiEvent.h"
#include "quento/dsp/FFT.h"

#include <array>
#include <complex>
#include <atomic>
#include <cstdint>

namespace murmel
{

/** The voice-to-MIDI engine: the per-block copies of the parameters, the detector
    and note state, and the values it publishes to the pages. Only the published
    values and the command words are atomics; everything else belongs to the audio
    thread. The processor fills the settings once per block. */
struct Engine
{
    // Per-block parameter copies --------------------------------------------
    int32_t mode = 0;          // 0 Melody, 1 Beatbox
    int32_t bendMode = 1;      // 0 Glide, 1 Snap, 2 Notes
    float snap = 30.0f;        // cents
    float stick = 20.0f;       // cents
    float glide = 30.0f;       // ms
    float bendRange = 2.0f;    // semitones
    float a4 = 432.0f;         // Hz
    float gate = -48.0f;       // dB
    float sens = 0.5f;         // 0..1
    float ghost = 35.0f;       // ms
    float hp = 80.0f;          // Hz
    int32_t keyRoot = 0;
    int32_t scale = 0;
    int32_t octave = 0;
    int32_t channelIndex = 0;  // 0..14; resonance notes use channelIndex + 1
    bool chordOn = false;
    int32_t chord = 4;
    int32_t voicing = 0;
    std::array<int32_t, 3> custom { 4, 7, 11 };
    bool resOn = false;
    std::array<float, 5> resLevels { 0.0f, 0.0f, 0.6f, 0.3f, 0.4f };
    bool vowelOn = false;
    int32_t ccX = 74, ccY = 71, ccEnv = 11, ccVowel = 20; // -1 switches an output off
    bool snappy = false;
    std::array<float, 5> calibF1 {}, calibF2 {};
    std::array<float, 3> calibLow {}, calibHigh {};

    // Commands written by the interface ---------------------------------------
    std::atomic<int32_t> calibStep { -1 };     // -1 off, 0 room, 1..5 vowels, 6..8 drums
    std::atomic<int32_t> sprinkleState { 0 };  // 0 idle, 1 collecting, 2 stop asked, 3 acknowledged

    // Published values --------------------------------------------------------
    std::atomic<float> levelDb { -180.0f };
    std::atomic<int32_t> soundingNote { -1 };
    std::array<std::atomic<uint32_t>, 4> noteMask {}; // bit n % 32 of word n / 32: note n sounds

    std::atomic<float> clarity { 0.0f };      // 0..1, 0 on hops rejected before the clarity test
    std::atomic<bool> voiced { false };       // the current hop is voiced
    std::atomic<float> pitchHz { 0.0f };      // last voiced frequency
    std::atomic<float> pitchNote { 0.0f };    // last voiced median note (fractional MIDI note, tuned to a4)
    std::atomic<int32_t> lastDrum { -1 };     // 0 kick, 1 snare, 2 hat
    std::atomic<int32_t> drumHits { 0 };
    std::atomic<float> calibMeanA { 0.0f };   // running means of the current calibration step
    std::atomic<float> calibMeanB { 0.0f };
    std::atomic<int32_t> calibCount { 0 };

    // Sample rate the detectors were prepared for.
    double sampleRate = 48000.0;

    // Input stage -------------------------------------------------------------
    quento::dsp::Biquad lowCut;
    int32_t lowCutDesignedHz = -1;            // integer frequency the low cut was designed for
    double slowEnv = 0.0, fastEnv = 0.0, backgroundEnv = 0.0;
    double slowAttack = 0.0, slowRelease = 0.0, fastAttack = 0.0, fastRelease = 0.0;
    double backgroundRise = 0.0;              // the background falls with the fast envelope at once
    int32_t refractory = 0;                   // samples left in which no onset may start
    bool onsetFlag = false;                   // an onset happened since the last hop
    bool beatbox = false;                     // beatbox mode for this chunk (off during a vowel capture)
    bool drumWindowAllowed = false;           // this chunk opens feature windows on onsets
    int32_t featureWindow = -1;               // samples left in the feature window (0 or -1 idle)
    std::array<double, 3> bandSums {};        // low band, high band, total energy of the window
    double bandPeak = 0.0;
    quento::dsp::Biquad lowBand, highBand;
    int32_t drumNote = -1;                    // the drum note sounding, -1 none
    int32_t drumOffCountdown = 0;
    static constexpr std::array<int32_t, 3> drumNotes { 36, 38, 42 };
    double calibSumA = 0.0, calibSumB = 0.0;
    int32_t calibN = 0;
    int32_t lastCalibStep = -2;               // calibStep as read for the current chunk
    double hopLevelDb = -180.0;               // slow envelope in dB at the current hop's sample

    // Pitch detector ----------------------------------------------------------
    static constexpr int32_t pitchRingSize = 4096;
    static constexpr int32_t hopLength = 128;  // decimated samples per analysis hop
    static constexpr int32_t maxKeyMaxima = 64;
    int32_t decimation = 2;
    double analysisRate = 24000.0;
    std::array<quento::dsp::Biquad, 2> antiAlias;
    int32_t decimCounter = 0;
    std::array<float, pitchRingSize> pitchRing {};
    int32_t pitchRingWrite = 0;               // next write position of pitchRing
    int32_t hopFill = 0;
    int32_t hopCount = 0;                     // hops since preparation
    int32_t hopSprinkleState = 0;             // sprinkleState as read at the start of the hop
    std::array<double, 1024> frame {};
    std::array<std::complex<double>, 2048> spectrum {};
    std::array<double, 2048> nsdf {};
    std::array<int32_t, maxKeyMaxima> keyMaxima {};
    quento::dsp::FFT fftSteady, fftSnappy;
    std::array<double, 3> noteHistory { -1.0, -1.0, -1.0 }; // oldest first, -1 unvoiced
    double prevNote = -1.0;                   // median note of the last voiced hop, -1 none

    // Note decision and pitch bend --------------------------------------------
    double unvoicedTime = 1.0;       // seconds since the last voiced hop (the pitch detector reads it too)
    int32_t activeNote = -1;         // root of the sounding chord, -1 none
    int32_t candidateNote = -1;      // note waiting to pass the ghost filter
    double candidateTime = 0.0;      // seconds
    double candidatePeak = -180.0;   // dB
    double smoothedBend = 0.0;       // semitones
    bool snapEngaged = false;
    int32_t lastBend = -1;           // 14-bit value last sent on the main channel, -1 none yet
    int32_t lastBendSecond = -1;     // the same for the next channel
    int32_t lastEnv = -1;            // envelope controller value last sent, -1 none yet
    double hopTarget = 0.0;          // octave-shifted sung note of the current voiced hop
    int32_t hopStartNote = -1;       // activeNote when the current hop began
    std::atomic<float> bendSemitones { 0.0f };
    std::atomic<bool> bending { false };

    // Note engine ---------------------------------------------------------------
    static constexpr int maxHeldNotes = 6;
    std::array<int32_t, maxHeldNotes> heldNotes {};
    int32_t heldCount = 0;
    std::array<int32_t, 5> resonanceHeld {};
    int32_t resonanceCount = 0;
    // Channel the held notes and the bend memory belong to; resonance notes use
    // the one after it. Notes end on the channel they started on.
    int32_t noteChannel = 0;
    // Notes held across a new preparation, still to be ended on the next hop.
    bool releasePending = false;

    // SPRINKLE statistics, zeroed by the interface before it starts collecting.
    // voicedHops and hopSeconds are atomics because the interface shows progress
    // from them while collecting.
    std::array<int32_t, 100> voicedLevelHist {};
    std::array<int32_t, 100> noiseLevelHist {};
    std::array<int32_t, 60> deviationHist {};
    int32_t noteChanges = 0;
    std::atomic<int32_t> voicedHops { 0 };
    int32_t allHops = 0;
    std::atomic<double> hopSeconds { 0.0 };
    static_assert (std::atomic<double>::is_always_lock_free && std::atomic<float>::is_always_lock_free
                       && std::atomic<bool>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free
                       && std::atomic<uint32_t>::is_always_lock_free,
                   "the audio thread publishes through atomics and must never take a lock for them");

    // Live key estimate ---------------------------------------------------------
    std::array<double, 12> liveChroma {};     // weight per pitch class, 0 = C (a4 as reference)
    std::atomic<int32_t> heardKey { -1 };     // 0..11, -1 without an estimate
    std::atomic<bool> heardMinor { false };
    std::atomic<float> heardConfidence { 0.0f };

    // Vowel analysis ----------------------------------------------------------
    static constexpr int32_t lpcLength = 512;
    static constexpr int32_t lpcOrder = 22;
    static constexpr int32_t maxEnvelopePoints = 163; // 150 Hz up to 3390 Hz in 20 Hz steps
    std::array<double, lpcLength> lpcWindow {};
    std::array<double, lpcLength> lpcFrame {};
    std::array<double, lpcOrder + 1> lpcR {}, lpcA {};
    int32_t envelopePoints = 0;               // envelope frequencies below the limit for analysisRate
    std::array<std::array<double, lpcOrder + 1>, maxEnvelopePoints> envelopeCos {}, envelopeSin {};
    std::array<double, maxEnvelopePoints> envelope {};
    std::array<double, 2> smoothedFormants {}; // F1, F2 in Hz, 0 before the first estimate
    int32_t lastPadXCc = -1, lastPadYCc = -1;
    std::array<int32_t, 5> lastVowelCc { -1, -1, -1, -1, -1 };
    std::atomic<float> formant1 { 0.0f }, formant2 { 0.0f };
    std::atomic<float> padX { 0.5f }, padY { 0.5f };
    std::array<std::atomic<float>, 5> vowelWeights { { 0.2f, 0.2f, 0.2f, 0.2f, 0.2f } }; // A E I O U

    /** Sizes and clears the detectors for a new sample rate (never during a block). */
    void prepare (double newSampleRate);

    /** Runs the voice analysis over one chunk of the chosen mono input; events are
        written to out with their position inside the chunk. The input must be sane
        (quento/dsp/SaneSamples.h), as the block pipeline makes it: a NaN or an
        infinity would stay in the filter states for good. */
    void analyseChunk (const float* input, int numSamples, EventList& out) noexcept;

    /** Ends every sounding note (held notes, resonance notes, a beatbox hit) at
        the given position and centres the bend. Used when the processor is bypassed. */
    void releaseEverything (int32_t sampleOffset, EventList& out) noexcept;

    // Analysis steps ------------------------------------------------------------
    void beginInputChunk() noexcept;
    /** Low cut, envelopes, onset test and drum window for one sample; returns the low-cut sample. */
    double inputSample (float x, int32_t sampleOffset, EventList& out) noexcept;
    void endFeatureWindow (int32_t sampleOffset, EventList& out) noexcept;
    void releaseDrumNote (int32_t sampleOffset, EventList& out) noexcept;
    void roomMeasureHop() noexcept;
    /** Adds one measurement to the running means of the current calibration step
        (band ratios of a drum step, formants of a vowel step) and publishes them. */
    void addCalibrationMeasure (double a, double b) noexcept;
    void prepareInputStage();

    /** Anti-alias filter, decimation and pitch ring; true when a hop is due. */
    bool pitchSample (double y) noexcept;
    void analysisHop (int32_t sampleOffset, EventList& out) noexcept;
    void pitchHop() noexcept;
    /** How closely the analysis frame matches itself one lag later, as the correlation
        of the two stretches compared, normalised by both their energies: unlike the
        difference function it stays 1 for a voice that swells or fades. */
    double periodicMatch (int32_t lag, int32_t window, double energy) const noexcept;
    /** The match at its peak around the lag, by a parabola through the lags beside it. */
    double periodicMatchPeak (int32_t lag, int32_t window, double energy) const noexcept;
    void unvoicedHop (float hopClarity) noexcept;
    void preparePitchDetector();

    // Steps of the other stages, run inside every hop.
    void liveKeyHop() noexcept;
    void vowelHop (int32_t sampleOffset, EventList& out) noexcept;
    void prepareLiveKey();
    void prepareVowels();
    void estimateLiveKey() noexcept;
    bool estimateFormants (double& f1, double& f2) noexcept;
    void updateVowelWeights() noexcept;
    void sendVowelControllers (int32_t sampleOffset, EventList& out) noexcept;

    /** One analysis hop of the note decision: snapping, ghost filter, stickiness,
        retrigger and release through startNote / releaseAll, then the pitch bend.
        Run on every hop; in beatbox mode it only ends what is still held. */
    void decideNoteHop (int32_t sampleOffset, EventList& out) noexcept;

    /** The SPRINKLE statistics and the envelope controller of one hop (every mode). */
    void sprinkleAndEnvelopeHop (int32_t sampleOffset, EventList& out) noexcept;

    /** Starts a note (velocity 1..127) as a chord or single note, with resonance
        notes on the next channel; notes that no longer belong are switched off
        after the new ones are on. */
    void startNote (int32_t sampleOffset, EventList& list, int32_t note, int32_t velocity) noexcept;

    /** Ends every held and resonance note and centres the bend. */
    void releaseAll (int32_t sampleOffset, EventList& list) noexcept;

    /** Clears the note decision, bend and note engine state for a new preparation. */
    void prepareNoteDecision();

    void decideUnvoicedHop (int32_t sampleOffset, EventList& out, double hopSeconds) noexcept;
    void decideVoicedHop (int32_t sampleOffset, EventList& out, double hopSeconds, double medianNote) noexcept;
    void updatePitchBend (int32_t sampleOffset, EventList& out, double hopSeconds) noexcept;
    void followChannel (int32_t sampleOffset, EventList& list) noexcept;
    void collectSprinkleStatistics (double hopSeconds) noexcept;
    void sendEnvelopeController (int32_t sampleOffset, EventList& out) noexcept;

    void setNoteBit (int note) noexcept;
    void clearNoteBit (int note) noexcept;
    bool isNoteBitSet (int note) const noexcept;
    void clearNoteMask() noexcept;
};

} // namespace murmel
