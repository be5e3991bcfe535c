#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace murmel
{

/** An impulse response read from a file as the convolution is to get it: the file's
    first two channels (one for a mono file), its whole length up to maxSeconds, read
    as the framework's own file loading reads it, so an honest file sounds as it did
    when the framework read it. What the file holds is made sane first (NaN,
    infinities and denormals become 0, the rest is limited to +-4): a single NaN in
    a response makes every sample the convolution puts out NaN, however little of the
    wet signal is mixed in. */
struct ImpulseResponseFile
{
    /** Far longer than any room rings; a header declaring more is not believed. */
    static constexpr double maxSeconds = 60.0;

    juce::AudioBuffer<float> buffer; // no channels when the file cannot be read
    double sampleRate = 0.0;

    bool readable() const noexcept { return buffer.getNumChannels() > 0; }

    /** Reads file with the first basic format that opens its content. Anything but a
        regular file, a header that fails saneAudioHeader, or audio too large to hold
        is unreadable, and so is everything when shouldStop says yes between reads.
        Not on the audio thread, and best not on the message thread: a long file
        takes a while. */
    static ImpulseResponseFile read (const juce::File& file, const std::function<bool()>& shouldStop = {});
};

} // namespace murmel
