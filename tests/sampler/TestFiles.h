#pragma once

#include "common/TempFolder.h"
#include "sound/sampler/MurmelSampler.h"
#include "sound/sampler/ZoneLoader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace murmel::test
{

/** Channel c holds a sine of 100 * (c + 1) Hz at level 0.5, so channels can be told apart. */
inline juce::AudioBuffer<float> toneChannels (int channels, int frames, double rate)
{
    juce::AudioBuffer<float> b (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            b.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * (c + 1) * i / rate));
    return b;
}

/** Writes audio with the framework's writer chosen by the file's extension. */
inline bool writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, int bits = 16)
{
    std::unique_ptr<juce::AudioFormat> format;
    const auto ext = file.getFileExtension().toLowerCase();
    if (ext == ".wav")
        format = std::make_unique<juce::WavAudioFormat>();
    else if (ext == ".aif" || ext == ".aiff")
        format = std::make_unique<juce::AiffAudioFormat>();
    else if (ext == ".flac")
        format = std::make_unique<juce::FlacAudioFormat>();
    else if (ext == ".ogg")
        format = std::make_unique<juce::OggVorbisAudioFormat>();
    if (format == nullptr)
        return false;

    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (
        format->createWriterFor (stream.get(), rate, (unsigned int) audio.getNumChannels(), bits, {}, 8));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    return audio.getNumSamples() == 0 || writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

inline juce::File toneFile (const juce::File& file, int channels, int frames, double rate, int bits = 16)
{
    writeAudioFile (file, toneChannels (channels, frames, rate), rate, bits);
    return file;
}

/** A 16-bit PCM WAV written byte by byte, so the header can say anything. */
inline juce::File rawWav (const juce::File& file, juce::uint32 rate, juce::uint16 channels, juce::uint32 frames)
{
    juce::MemoryOutputStream out;
    const juce::uint32 dataBytes = frames * channels * 2;
    out.write ("RIFF", 4);
    out.writeInt ((int) (36 + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort ((short) channels);
    out.writeInt ((int) rate);
    out.writeInt ((int) (rate * channels * 2));
    out.writeShort ((short) (channels * 2));
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    for (juce::uint32 i = 0; i < frames * channels; ++i)
        out.writeShort (8000);
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

/** The members a zone load uses, in the order and with the shutdown the processor has. */
struct LoaderRig
{
    LoaderRig()
    {
        formatManager.registerBasicFormats();
        sampler.prepare (48000.0, 512);
    }

    ~LoaderRig()
    {
        alive->store (false);
        ZoneLoader::finishJobs (loaderPool);
    }

    /** Runs the message loop until every requested load has completed. */
    bool waitForLoads()
    {
        for (int i = 0; i < 3000 && pendingLoads.load() > 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // the change message
        return pendingLoads.load() == 0;
    }

    MurmelSampler sampler;
    juce::AudioFormatManager formatManager;
    juce::ChangeBroadcaster zonesChanged;
    std::atomic<int32_t> pendingLoads { 0 };
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<int32_t> loadGeneration { 0 };
    juce::ThreadPool loaderPool { 1 };
    ZoneLoader loader { formatManager, loaderPool, sampler, zonesChanged, pendingLoads, loadGeneration, alive };
};

/** Counts the change messages of a broadcaster. */
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

} // namespace murmel::test
