/*
 * Adds the Station's plate effect, made sound and tape decks to the mix, in that order. The plate
 * therefore shapes only the incoming audio, while a recording deck also captures the made sound.
 * Controls arrive through atomics that are read once per chunk, and the echo, filter and fade
 * carry over between chunks. prepare has to size the buffers before processing.
 */
#include "sound/station/StationAudio.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

namespace
{
constexpr float twoPi = 6.283185307179586f;

int32_t powerOfTwoAtLeast (int32_t wanted)
{
    int32_t size = 1;
    while (size < wanted)
        size <<= 1;
    return size;
}
} // namespace

void StationAudio::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // A power of two lets positions wrap with a bit mask. At 48000 Hz, 19200 samples become 32768.
    echoSize = powerOfTwoAtLeast ((int32_t) (0.4 * newSampleRate));
    echoRing.assign ((size_t) (2 * echoSize), 0.0f);
    echoWrite = 0;
    fade = lfoAngle = lowpassL = lowpassR = 0.0f;
    sound.setSize (2, (int) (10.0 * newSampleRate));
    sound.clear();
    soundState.store ((int32_t) SoundState::idle);
    for (int32_t i = 0; i < (int32_t) decks.size(); ++i)
        decks[(size_t) i].prepare (newSampleRate, i);
}

void StationAudio::process (float* const* channels, int32_t numSamples) noexcept
{
    processPlate (channels, numSamples);
    processSound (channels, numSamples);
    processDecks (channels, numSamples);
}

void StationAudio::processPlate (float* const* channels, int32_t numSamples) noexcept
{
    if (echoSize <= 1)
        return;
    const float activeValue = plateActive.load();
    const bool active = activeValue > 0.5f;
    // The effect keeps running after release until the fade has reached zero, then costs nothing
    // more.
    if (activeValue < 0.5f && fade < 0.0001f)
    {
        fade = 0.0f;
        return;
    }

    const auto sr = (float) sampleRate;
    const float amount = plateStatic.load();
    const float rate = juce::jlimit (1.0f, 12.0f, platePulseRate.load());
    // Staying below 1 makes the repeats die away.
    const float feedback = juce::jlimit (0.0f, 0.84f, plateFeedback.load());
    const float filterHz = plateFilterHz.load();
    const float fc = filterHz < 200.0f ? 200.0f : std::min (filterHz, 18000.0f);
    const float a = std::exp (-twoPi * fc / sr);
    // The echo sits half a pulse period back, so repeats fall between pulses.
    const int32_t echoDelay = juce::jlimit (1, echoSize - 1, (int32_t) (0.5 * sampleRate / rate));
    // A full fade takes 15 ms, 720 samples at 48000 Hz, which avoids clicks on press and release.
    const float fadeStep = (active ? 1.0f : -1.0f) / (0.015f * sr);
    const float angleStep = twoPi * rate / sr;
    const int32_t mask = echoSize - 1;

    float* halves[2] { echoRing.data(), echoRing.data() + echoSize };
    float* lowpass[2] { &lowpassL, &lowpassR };

    for (int32_t i = 0; i < numSamples; ++i)
    {
        fade = juce::jlimit (0.0f, 1.0f, fade + fadeStep);
        lfoAngle += angleStep;
        if (lfoAngle > twoPi)
            lfoAngle -= twoPi;
        // The tanh flattens the sine into a square-like pulse with soft edges.
        const float pulse = std::tanh (4.0f * std::sin (lfoAngle));
        // At full fade the gain swings between about 0.2 and 1; at zero fade it is 1.
        const float trem = 1.0f - 0.8f * fade * (1.0f - (0.5f * pulse + 0.5f));
        const float hiss = nextNoise (noiseState) * amount * 0.05f * fade;

        for (int c = 0; c < 2; ++c)
        {
            float* ring = halves[c];
            float& lp = *lowpass[c];
            const float x = channels[c][i];
            // The mask also wraps negative positions: 10 - 5333 becomes 27445 in a ring of 32768.
            // The echo is read before the write below adds to the ring.
            const float e = ring[(echoWrite - echoDelay) & mask];
            ring[echoWrite] = feedback * e * fade + x;
            const float w = x + 0.4f * fade * e;
            lp += (w - lp) * (1.0f - a);
            // With fade at 0 this is exactly the input, so the effect enters and leaves without a
            // jump.
            channels[c][i] = (w + (lp - w) * fade + hiss) * trem;
        }
        // Both channels share the write position, so it moves only after both are done.
        echoWrite = (echoWrite + 1) & mask;
    }
}

void StationAudio::processSound (float* const* channels, int32_t numSamples) noexcept
{
    const auto now = static_cast<SoundState> (soundState.load());
    if (now == SoundState::stopRequested)
    {
        soundState.exchange ((int32_t) SoundState::idle);
        return;
    }
    if (now != SoundState::playing)
        return;

    // A length beyond the buffer, or a position before it, would read outside it;
    // the buffer is the limit at both ends.
    const int32_t end = std::min (soundLength.load(), (int32_t) sound.getNumSamples());
    const int32_t from = std::max (0, soundPosition.load());
    // A start at or past the end gives 0, and the sound then goes idle below.
    const int32_t c = std::max (0, std::min (end - from, numSamples));
    if (c > 0)
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::add (channels[ch], sound.getReadPointer (ch, from), c);
    soundPosition.store (from + c);
    if (from + c >= end)
        soundState.exchange ((int32_t) SoundState::idle);
}

void StationAudio::processDecks (float* const* channels, int32_t numSamples) noexcept
{
    // Processing can change a deck's state. Without this snapshot, a deck that finishes playing in
    // the first loop would be processed again in the second.
    std::array<bool, 3> wasPlaying {};
    for (size_t d = 0; d < decks.size(); ++d)
        wasPlaying[d] = decks[d].state.load() == (int32_t) DeckState::playing;

    // Playing decks first, so a deck that records hears them in the same chunk.
    for (size_t d = 0; d < decks.size(); ++d)
        if (wasPlaying[d])
            decks[d].process (channels, numSamples);
    for (size_t d = 0; d < decks.size(); ++d)
        if (! wasPlaying[d])
            decks[d].process (channels, numSamples);
}

} // namespace murmel
