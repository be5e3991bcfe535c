#pragma once

#include "MidiEvent.h"

#include <array>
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

    // Sample rate the detectors were prepared for.
    double sampleRate = 48000.0;

    // Hop values of the input stage and the pitch detector read by the note decision.
    double analysisRate = 24000.0;
    int32_t hopCount = 0;
    double hopLevelDb = -180.0;
    bool onsetFlag = false;
    std::atomic<bool> voiced { false };
    std::atomic<float> pitchNote { 0.0f }; // median note of the latest voiced hop

    // Note decision and pitch bend --------------------------------------------
    int32_t activeNote = -1;         // root of the sounding chord, -1 none
    int32_t candidateNote = -1;      // note waiting to pass the ghost filter
    double candidateTime = 0.0;      // seconds
    double candidatePeak = -180.0;   // dB
    double unvoicedTime = 1.0;       // seconds since the last voiced hop
    double smoothedBend = 0.0;       // semitones
    bool snapEngaged = false;
    int32_t lastBend = -1;           // 14-bit value last sent on the main channel, -1 none yet
    int32_t lastBendSecond = -1;     // the same for the next channel
    int32_t lastEnv = -1;            // envelope controller value last sent, -1 none yet
    double hopTarget = 0.0;          // octave-shifted sung note of the current hop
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

    /** Sizes and clears the detectors for a new sample rate (never during a block). */
    void prepare (double newSampleRate);

    /** Runs the voice analysis over one chunk of the chosen mono input; events are
        written to out with their position inside the chunk. */
    void analyseChunk (const float* input, int numSamples, EventList& out) noexcept;

    /** Ends every sounding note (held notes, resonance notes, a beatbox hit) at
        the given position and centres the bend. Used when the processor is bypassed. */
    void releaseEverything (int32_t sampleOffset, EventList& out) noexcept;

    /** One analysis hop of the note decision: snapping, ghost filter, stickiness,
        retrigger and release through startNote / releaseAll, then the pitch bend.
        In beatbox mode it only releases what is still held. */
    void decideNoteHop (int32_t sampleOffset, EventList& out) noexcept;

    /** The SPRINKLE statistics and the envelope controller of one hop (every mode). */
    void sprinkleAndEnvelopeHop (int32_t sampleOffset, EventList& out) noexcept;

    /** Turns a pending SPRINKLE stop request (2) into its acknowledgement (3). */
    void acknowledgeSprinkleStop() noexcept;

    /** Starts a note (velocity 1..127) as a chord or single note, with resonance
        notes on the next channel; notes that no longer belong are switched off
        after the new ones are on. */
    void startNote (int32_t sampleOffset, EventList& list, int32_t note, int32_t velocity) noexcept;

    /** Ends every held and resonance note and centres the bend. */
    void releaseAll (int32_t sampleOffset, EventList& list) noexcept;

    /** Clears the note decision, bend and note engine state for a new preparation. */
    void resetNotes() noexcept;

    // Steps of the hop above, each in the unit of its concept.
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
