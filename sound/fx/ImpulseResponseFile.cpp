#include "sound/fx/ImpulseResponseFile.h"

#include "quento/dsp/SaneSamples.h"
#include "sound/files/RegularFile.h"
#include "sound/files/SaneAudioHeader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace murmel
{
namespace
{
constexpr int framesPerRead = 1 << 16;
constexpr int maxChannels = 2;
} // namespace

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

    const auto channels = std::min ((int) reader->numChannels, maxChannels);
    const auto limit = (juce::int64) std::floor (reader->sampleRate * maxSeconds);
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

    for (int done = 0; done < frames; done += framesPerRead)
    {
        if (shouldStop && shouldStop())
            return result;

        float* dest[maxChannels] {};
        for (int c = 0; c < channels; ++c)
            dest[c] = audio.getWritePointer (c, done);

        const auto count = std::min (framesPerRead, frames - done);
        if (! reader->read (dest, channels, done, count))
            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::clear (dest[c], count); // what cannot be read stays silent
        for (int c = 0; c < channels; ++c)
            quento::dsp::makeSamplesSane (dest[c], count);
    }

    result.buffer = std::move (audio);
    result.sampleRate = reader->sampleRate;
    return result;
}

} // namespace murmel
