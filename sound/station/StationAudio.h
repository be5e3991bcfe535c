#pragma once

#include "sound/station/Deck.h"
#include "sound/fx/NoiseDraw.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace murmel
{

/** Who owns the one-shot sound buffer: the user interface while idle, the audio
    thread while playing; stopRequested asks the audio thread to hand it back. */
enum class SoundState : int32_t
{
    idle = 0,
    playing = 1,
    stopRequested = 2,
};

/** The audio-thread half of the Station page, run on the mix after the effects
    rack: the touch-plate echo, the one-shot sound and the three tape decks. */
class StationAudio
{
public:
    /** Sizes the echo memory, the sound buffer and the decks. Never during a block. */
    void prepare (double newSampleRate);

    /** One chunk of the two-channel mix, in place: the plate effect, then the
        one-shot sound, then the playing decks, then the others. */
    void process (float* const* channels, int32_t numSamples) noexcept;

    std::atomic<float> plateActive { 0.0f };
    std::atomic<float> plateStatic { 0.0f };
    std::atomic<float> plateFilterHz { 8000.0f };
    std::atomic<float> platePulseRate { 3.0f };
    std::atomic<float> plateFeedback { 0.3f };
    double sampleRate = 48000.0;
    std::vector<float> echoRing; // left in the first half, right in the second
    int32_t echoSize = 1;
    int32_t echoWrite = 0;
    float fade = 0.0f;
    float lfoAngle = 0.0f;
    float lowpassL = 0.0f, lowpassR = 0.0f;
    uint32_t noiseState = noiseSeed;
    juce::AudioBuffer<float> sound;
    std::atomic<int32_t> soundState { (int32_t) SoundState::idle };
    std::atomic<int32_t> soundLength { 0 };
    std::atomic<int32_t> soundPosition { 0 };
    std::array<Deck, 3> decks;

private:
    void processPlate (float* const* channels, int32_t numSamples) noexcept;
    void processSound (float* const* channels, int32_t numSamples) noexcept;
    void processDecks (float* const* channels, int32_t numSamples) noexcept;
};

} // namespace murmel
