/*
 * Turns an audio file into a bounded, sanitised buffer and its sample rate. Each check that fails
 * returns the still empty result, whose buffer has no channels, so readable() answers false;
 * buffer and rate are filled in together once the whole read has succeeded.
 */
#include "sound/fx/ImpulseResponseFile.h"

#include "sound/files/RegularFile.h"
#include "sound/files/SaneAudioHeader.h"
#include "sound/files/SaneAudioRead.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace murmel
{
ImpulseResponseFile ImpulseResponseFile::read (const juce::File& file, const std::function<bool()>& shouldStop)
{
    ImpulseResponseFile result;
    if (! isRegularFile (file))
        return result;

    // By content, as the framework's loading chooses the format, not by the name.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::make_unique<juce::FileInputStream> (file)));
    if (reader == nullptr || saneAudioHeader (*reader, file).failed())
        return result;

    const auto channels = std::min ((int) reader->numChannels, maxSaneAudioChannels);
    const auto limit = (juce::int64) std::floor (reader->sampleRate * maxSeconds);
    // Bounds the allocation by the rate as well as the declared length: at 48000 Hz at most
    // 2,880,000 frames. The int maximum keeps the cast in range.
    const auto frames = (int) std::min ({ reader->lengthInSamples, limit, (juce::int64) std::numeric_limits<int>::max() });

    juce::AudioBuffer<float> audio;
    try
    {
        audio.setSize (channels, frames);
    }
    catch (const std::bad_alloc&)
    {
        return result;
    }
    audio.clear();

    if (! readSaneAudio (*reader, audio, frames, shouldStop))
        return result;

    result.buffer = std::move (audio);
    result.sampleRate = reader->sampleRate;
    return result;
}

} // namespace murmel
