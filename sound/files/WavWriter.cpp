#include "sound/files/WavWriter.h"

#include "sound/files/WholeFileWrite.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <memory>

namespace murmel
{

namespace
{
constexpr int blockFrames = 65536;

bool writeFrames (juce::AudioFormatWriter& writer, const juce::AudioBuffer<float>& buffer)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockFrames)
        if (! writer.writeFromAudioSampleBuffer (buffer, start, std::min (blockFrames, buffer.getNumSamples() - start)))
            return false;
    return true;
}

bool writeTo (WholeFileWrite& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // The framework's writer divides by the channel count; a WAV file needs one anyway.
    if (buffer.getNumChannels() < 1 || ! file.openedOk())
        return false;
    auto stream = file.createStream();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    const bool framesOk = writeFrames (*writer, buffer);
    // Deleting the writer writes the header's final sizes; those bytes are checked
    // with all the others when the file is finished.
    writer.reset();
    return framesOk;
}
} // namespace

juce::Result writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    const auto failure = juce::Result::fail ("Couldn't write " + file.getFileName());
    file.getParentDirectory().createDirectory();

    WholeFileWrite whole (file);
    if (! writeTo (whole, buffer, sampleRate) || ! whole.finish())
        return failure;
    return juce::Result::ok();
}

} // namespace murmel
