#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace murmel
{

/** The channel count, bit depth, frame size, rate and length a reader of an audio file
    may be trusted with. The framework's readers take a header's numbers as they come:
    a WAV or AIFF header declaring 32768 channels or more reads as over four billion,
    a frame size of 0 divides by zero, and one over a few kilobytes never advances.

    Sane means: 1 to maxChannels channels; a finite rate of 1 Hz or more (how fast a
    rate each user takes is its own choice); a length of 0 or more; 1 to 32 bits. The
    byte-packed formats (WAV, AIFF) also need 8, 16, 24 or 32 bits, 32 for float data;
    a WAV's own format chunk must agree with the reader (channels and bits, read
    unsigned) and its block align must be channels x bits / 8, or where each frame
    starts is anyone's guess.

    Returns the reason a header fails, for a message; file is the file the reader
    reads. Any thread; reads the start of a WAV file. */
juce::Result saneAudioHeader (const juce::AudioFormatReader& reader, const juce::File& file);

namespace audioHeader
{
/** The most channels a file may have: the largest layouts the framework names
    (seventh-order ambisonics). */
constexpr unsigned int maxChannels = 64;
} // namespace audioHeader

} // namespace murmel
