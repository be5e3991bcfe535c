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

    /** Sizes and clears the detectors for a new sample rate (never during a block). */
    void prepare (double newSampleRate);

    /** Runs the voice analysis over one chunk of the chosen mono input; events are
        written to out with their position inside the chunk. */
    void analyseChunk (const float* input, int numSamples, EventList& out) noexcept;

    /** Ends every sounding note (held notes, resonance notes, a beatbox hit) at
        the given position and centres the bend. Used when the processor is bypassed. */
    void releaseEverything (int32_t sampleOffset, EventList& out) noexcept;

    void setNoteBit (int note) noexcept;
    void clearNoteBit (int note) noexcept;
    bool isNoteBitSet (int note) const noexcept;
    void clearNoteMask() noexcept;
};

} // namespace murmel
