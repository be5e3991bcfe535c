#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <limits>
#include <memory>

namespace murmel
{

/** A sample file's audio as the sampler holds it: its first two channels and at
    most its first minute. buffer is null when the file cannot be read. */
struct ZoneAudio
{
    static constexpr int maxChannels = 2;
    static constexpr double maxSeconds = 60.0;

    std::shared_ptr<const juce::AudioBuffer<float>> buffer;
    double sampleRate = 44100.0;

    /** Decodes path with the first format that opens it. A file with no frames gives
        one silent frame. NaN, infinities and denormals become 0 and other samples are
        limited to +-4 (+12 dBFS), so a damaged float file plays as a sane one. A
        header that fails saneAudioHeader (channels, bits, frame size, rate, length),
        or audio too large to hold, counts as unreadable, and so does audio whose
        buffer would take more than maxBytes. shouldStop is asked between reads; when it says yes the result
        has no audio. Loader thread. */
    static ZoneAudio decode (juce::AudioFormatManager& formats, const juce::String& path,
                             const std::function<bool()>& shouldStop = {},
                             juce::int64 maxBytes = std::numeric_limits<juce::int64>::max());

    /** The bytes a buffer of that many channels and frames takes. */
    static juce::int64 bytesFor (int channels, juce::int64 frames) noexcept;
};

} // namespace murmel
