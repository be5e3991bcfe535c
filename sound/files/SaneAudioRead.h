#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace murmel
{

/** The most channels readSaneAudio reads: the sampler and the convolution are stereo. */
constexpr int maxSaneAudioChannels = 2;

/** Reads frames 0 to frames - 1 of the reader's first channels into audio (sized to
    at most maxSaneAudioChannels channels and at least that many frames, and cleared),
    a chunk at a time. A float file can hold NaN, infinities or levels no recording
    has; played as they are they poison the filters and effects after them, or drive
    the output hundreds of dB over full scale, so every sample is made sane as it
    arrives. What cannot be read stays silent and ends the reading. shouldStop is asked
    before each chunk; false when it said stop. Not on the audio thread. */
bool readSaneAudio (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& audio, int frames,
                    const std::function<bool()>& shouldStop);

} // namespace murmel
