/*
 * Runs one tape deck as a small state machine driven by the audio thread. Another thread posts a
 * command, and process takes it, records or plays one chunk, then publishes the position. The
 * atomic state decides who may touch the tape, and length marks how much of it holds a take.
 * prepare must size the tape before a chunk is processed.
 */
#include "sound/station/Deck.h"

#include <algorithm>

namespace murmel
{

namespace
{
struct Flavour
{
    float noiseAmount, saturation, wow, lofiHz;
};

// Deck 0 plays back untouched; the others colour their playback.
constexpr Flavour flavours[3] { { 0.0f, 0.0f, 0.0f, 0.0f },
                                { 0.05f, 0.55f, 0.15f, 14000.0f },
                                { 0.35f, 0.25f, 0.45f, 3200.0f } };

bool isColoured (int32_t index) noexcept { return index == 1 || index == 2; }

void colour (TapeSim& sim, int32_t index, float* const* channels, int32_t numSamples) noexcept
{
    // There is no range check here, so callers ask isColoured first.
    const auto& f = flavours[index];
    sim.process (channels, 2, numSamples, f.noiseAmount, f.saturation, f.wow, f.lofiHz);
}
} // namespace

const std::array<const char*, 3>& deckNames()
{
    static const std::array<const char*, 3> names { "Silver", "Angled", "Flat" };
    return names;
}

void Deck::prepare (double newSampleRate, int32_t newIndex)
{
    sampleRate = newSampleRate;
    index = newIndex;
    const auto tapeLength = (int) (20.0 * newSampleRate);
    // At 48000 Hz the tape is 960000 samples. Only a changed length discards the take, because its
    // samples belong to the old rate.
    if (tapeLength != tape.getNumSamples())
    {
        tape.setSize (2, tapeLength);
        tape.clear();
        length.store (0);
    }
    state.store ((int32_t) DeckState::idle);
    command.store ((int32_t) DeckCommand::none);
    playPosition.store (0);
    tapeSim.prepare (newSampleRate);
}

void Deck::process (float* const* channels, int32_t numSamples) noexcept
{
    takeCommand();
    // Read after takeCommand, so a new command already acts on this chunk.
    const auto now = static_cast<DeckState> (state.load());
    if (now == DeckState::recording)
        record (channels, numSamples);
    else if (now == DeckState::playing)
        play (channels, numSamples);
    playPosition.store (position);
}

void Deck::takeCommand() noexcept
{
    // Reading and clearing in one atomic step keeps a command posted in between from being lost. A
    // command posted before the last one was taken replaces it.
    switch (static_cast<DeckCommand> (command.exchange ((int32_t) DeckCommand::none)))
    {
        case DeckCommand::stop:
            state.store ((int32_t) DeckState::idle);
            break;
        case DeckCommand::play:
            state.store ((int32_t) DeckState::playing);
            position = 0;
            tapeSim.reset();
            break;
        case DeckCommand::record:
            state.store ((int32_t) DeckState::recording);
            length.store (0);
            position = 0;
            break;
        case DeckCommand::none:
            break;
    }
}

void Deck::record (float* const* channels, int32_t numSamples) noexcept
{
    const int32_t tapeLength = tape.getNumSamples();
    // The chunk that reaches the end of the tape is cut to the room left, and its remaining
    // samples are not recorded.
    const int32_t c = std::min (numSamples, tapeLength - position);
    if (c > 0)
        for (int ch = 0; ch < 2; ++ch)
            tape.copyFrom (ch, position, channels[ch], c);
    position += std::max (c, 0);
    // Length follows every chunk, so a stop at any moment leaves a valid take.
    length.store (position);
    if (position >= tapeLength)
        state.store ((int32_t) DeckState::idle);
}

void Deck::play (float* const* channels, int32_t numSamples) noexcept
{
    // With an empty tape this is 0, and the deck goes back to idle in the same chunk.
    const int32_t c = std::max (0, std::min (length.load() - position, numSamples));
    // Pieces of at most 256 samples fit the scratch buffer. A chunk of 600 is handled as 256, 256
    // and 88.
    for (int32_t offset = 0; offset < c; offset += 256)
    {
        const int32_t piece = std::min (256, c - offset);
        float* pieces[2] { scratch[0], scratch[1] };
        // Colouring works in place, so it gets a copy and the tape keeps the plain recording.
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (tape.getReadPointer (ch, position + offset), piece, scratch[ch]);
        if (isColoured (index))
            colour (tapeSim, index, pieces, piece);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::add (channels[ch] + offset, scratch[ch], piece);
    }
    position += c;
    if (position >= length.load())
        state.store ((int32_t) DeckState::idle);
}

juce::AudioBuffer<float> Deck::copyOut() const
{
    // A command still waiting to be taken could start a recording over the tape
    // while it is being read, so a pending command counts as busy too.
    const bool settled = state.load() == (int32_t) DeckState::idle
                         && command.load() == (int32_t) DeckCommand::none;
    const int32_t c = settled ? std::min (length.load(), tape.getNumSamples()) : 0;

    // The buffer has at least one sample, so a caller without a take gets silence rather than an
    // empty buffer.
    juce::AudioBuffer<float> take (2, std::max (c, 1));
    take.clear();
    if (c <= 0)
        return take;

    for (int ch = 0; ch < 2; ++ch)
        take.copyFrom (ch, 0, tape, ch, 0, c);

    if (isColoured (index))
    {
        // A separate simulator leaves the state of the audio thread's tapeSim alone.
        TapeSim sim;
        sim.prepare (sampleRate);
        colour (sim, index, take.getArrayOfWritePointers(), c);
    }
    return take;
}

} // namespace murmel
