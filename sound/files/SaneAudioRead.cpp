/*
 * Fills a buffer from an audio reader in chunks, cleaning each one before the next is read.
 */
#include "sound/files/SaneAudioRead.h"

#include "quento/dsp/SaneSamples.h"

#include <algorithm>

namespace murmel
{

namespace
{
constexpr int framesPerRead = 1 << 16;
} // namespace

bool readSaneAudio (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& audio, int frames,
                    const std::function<bool()>& shouldStop)
{
    const auto channels = std::min (audio.getNumChannels(), maxSaneAudioChannels);
    for (int done = 0; done < frames; done += framesPerRead)
    {
        if (shouldStop && shouldStop())
            return false;

        float* dest[maxSaneAudioChannels] {};
        for (int c = 0; c < channels; ++c)
            dest[c] = audio.getWritePointer (c, done);

        // The last chunk may be shorter: 100000 frames are read as 65536 and then 34464.
        const auto count = std::min (framesPerRead, frames - done);
        const auto readOk = reader.read (dest, channels, done, count);
        // Cleaned even after a failed read, since the chunk stays in the buffer and the result is
        // still true.
        for (int c = 0; c < channels; ++c)
            quento::dsp::makeSamplesSane (dest[c], count);
        if (! readOk)
            break;
    }
    return true;
}

} // namespace murmel
