#include "sound/sampler/ZoneAudio.h"

#include "sound/files/RegularFile.h"
#include "sound/files/SaneAudioHeader.h"
#include "sound/files/SaneAudioRead.h"

#include <cmath>
#include <new>

namespace murmel
{
namespace
{
// Beyond the fastest rates any recorder writes: a header claiming more is damaged.
constexpr double highestSampleRate = 768000.0;

// Frames to load, in 64 bits: the rate comes from the file and rate x 60 does not
// fit an int for every header.
juce::int64 framesToLoad (const juce::AudioFormatReader& reader)
{
    const auto limit = (juce::int64) std::floor (reader.sampleRate * ZoneAudio::maxSeconds);
    return std::min (reader.lengthInSamples, limit);
}
} // namespace

juce::int64 ZoneAudio::bytesFor (int channels, juce::int64 frames) noexcept
{
    return (juce::int64) channels * std::max (frames, (juce::int64) 1) * (juce::int64) sizeof (float);
}

ZoneAudio ZoneAudio::decode (juce::AudioFormatManager& formats, const juce::String& path,
                             const std::function<bool()>& shouldStop, juce::int64 maxBytes)
{
    ZoneAudio result;
    if (! juce::File::isAbsolutePath (path))
        return result;

    const juce::File file (path);
    if (! isRegularFile (file))
        return result;

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || saneAudioHeader (*reader, file).failed() || reader->sampleRate > highestSampleRate)
        return result;

    // A file of more channels plays its first two.
    const auto channels = std::min ((int) reader->numChannels, maxChannels);
    const auto frames = (int) framesToLoad (*reader);
    // The buffer is sized from the header, which a few bytes of file can fill with
    // any length: the caller's budget is checked before anything is allocated.
    if (bytesFor (channels, frames) > maxBytes)
        return result;

    std::shared_ptr<juce::AudioBuffer<float>> audio;
    try
    {
        audio = std::make_shared<juce::AudioBuffer<float>> (channels, std::max (frames, 1));
    }
    catch (const std::bad_alloc&)
    {
        return result;
    }
    audio->clear();

    if (! readSaneAudio (*reader, *audio, frames, shouldStop))
        return result;

    result.buffer = std::move (audio);
    result.sampleRate = reader->sampleRate;
    return result;
}

} // namespace murmel
