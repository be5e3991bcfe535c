#pragma once

#include "sound/fx/TapeSim.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace murmel
{

/** What a tape deck is doing; stored in Deck::state. */
enum class DeckState : int32_t
{
    idle = 0,
    recording = 1,
    playing = 2,
};

/** What a deck panel asks for; stored in Deck::command and taken by the audio
    thread with an exchange for none. */
enum class DeckCommand : int32_t
{
    none = 0,
    record = 1,
    play = 2,
    stop = 3,
};

/** The three deck names, by deck index; the index also picks the tape flavour. */
const std::array<const char*, 3>& deckNames();

/** One Station tape deck: records up to 20 seconds of the mix and plays it back
    once through its tape flavour. The tape changes owner through state: the
    audio thread writes it while recording, the message thread reads it through
    copyOut only while the deck is idle with no command pending. */
class Deck
{
public:
    /** Sizes the tape (keeping the take when the length is unchanged) and the
        tape colouring. Never during a block. */
    void prepare (double newSampleRate, int32_t newIndex);

    /** One chunk on the audio thread: takes the pending command, then records
        from or plays into the first two channels. */
    void process (float* const* channels, int32_t numSamples) noexcept;

    /** The take for the message thread, coloured like the playback; a single
        silent sample while the deck is busy, has a command pending or holds no
        take. Allocates. */
    juce::AudioBuffer<float> copyOut() const;

    double sampleRate = 48000.0;
    int32_t index = 0;
    int32_t position = 0;
    juce::AudioBuffer<float> tape;
    std::atomic<int32_t> state { (int32_t) DeckState::idle };
    std::atomic<int32_t> command { (int32_t) DeckCommand::none };
    std::atomic<int32_t> length { 0 };
    std::atomic<int32_t> playPosition { 0 };
    TapeSim tapeSim;
    float scratch[2][256] {};

private:
    void takeCommand() noexcept;
    void record (float* const* channels, int32_t numSamples) noexcept;
    void play (float* const* channels, int32_t numSamples) noexcept;
};

} // namespace murmel
