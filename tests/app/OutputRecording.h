#pragma once

// The application's output as JACK records it: jack_rec on "Murmel MIDI:out_1", and
// where the recording sounds.
#include "RealApp.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace murmel::test
{

/** JACK's own recorder on the app's first output; it runs for seconds. */
inline std::unique_ptr<Subprocess> recordOutput (const juce::File& file, int seconds)
{
    Subprocess::Options options;
    options.arguments = { "jack_rec", "-f", file.getFullPathName(), "-d", juce::String (seconds), "Murmel MIDI:out_1" };
    options.environment = { { "JACK_DEFAULT_SERVER", servers.jackName } };
    options.output = servers.logs.getChildFile ("jack-rec.log");
    return std::make_unique<Subprocess> (options);
}

inline bool outputIsRecorded()
{
    const auto connections = Subprocess::run ({ "jack_lsp", "-c", "Murmel MIDI:out_1" },
                                              { { "JACK_DEFAULT_SERVER", servers.jackName } });
    return connections.contains ("jackrec");
}

/** A finished recording's first channel, with its rate; no samples if it cannot be read. */
inline juce::AudioBuffer<float> readRecording (const juce::File& file, double& rate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    rate = reader->sampleRate;
    juce::AudioBuffer<float> audio (1, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, false);
    return audio;
}

/** Where the output sounds: spans of 10 ms windows above a quiet floor, in seconds
    from the recording's start; silences shorter than 100 ms do not split a span. */
struct Span
{
    double start = 0.0, end = 0.0;
};

inline std::vector<Span> soundingSpans (const juce::AudioBuffer<float>& audio, double rate)
{
    constexpr float floor = 0.002f; // about -54 dB: the chords play at about 0.05
    const auto window = (int) (rate / 100.0);
    std::vector<Span> spans;
    for (int from = 0; window > 0 && from + window <= audio.getNumSamples(); from += window)
    {
        if (audio.getRMSLevel (0, from, window) < floor)
            continue;
        const auto start = from / rate, end = (from + window) / rate;
        if (! spans.empty() && start - spans.back().end < 0.1)
            spans.back().end = end;
        else
            spans.push_back ({ start, end });
    }
    return spans;
}

inline juce::String describe (const std::vector<Span>& spans)
{
    juce::String text;
    for (auto& s : spans)
        text << juce::String (s.start, 2) << ".." << juce::String (s.end, 2) << " s  ";
    return text;
}

/** A recording of the app's first output into an artefact, for a fixed time: started
    and connected by recordOutputFor, read once it has ended. */
struct RecordedOutput
{
    juce::File file;
    int seconds = 0;
    std::unique_ptr<Subprocess> recorder;
    juce::String problem;     // what went wrong with the recording; empty while nothing has
    double connectedMs = 0.0; // the millisecond counter once the recorder was seen connected

    /** Waits for the recording's end and reads it: where it sounds. None, with the
        problem said, when it did not end in time or cannot be read. */
    std::vector<Span> finish()
    {
        double rate = 0.0;
        juce::AudioBuffer<float> audio;
        if (recorder != nullptr && recorder->waitForExit ((seconds + 10) * 1000).has_value())
            audio = readRecording (file, rate);
        if (audio.getNumSamples() == 0)
        {
            problem = "no finished recording in " + file.getFullPathName();
            return {};
        }
        return soundingSpans (audio, rate);
    }
};

/** jack_rec started on out_1 for seconds into the artefact named, once it is connected.
    It starts writing a moment before its connection shows. */
inline RecordedOutput recordOutputFor (const juce::String& fileName, int seconds)
{
    RecordedOutput output;
    output.file = artefactFolder().getChildFile (fileName);
    output.seconds = seconds;
    if (Subprocess::findProgram ("jack_rec") == juce::File())
    {
        output.problem = "jack_rec is missing (package jackd2)";
        return output;
    }
    output.file.deleteFile();
    output.recorder = recordOutput (output.file, seconds);
    if (! waitUntil (outputIsRecorded, startTimeoutMs))
        output.problem = "jack_rec did not connect to out_1";
    output.connectedMs = juce::Time::getMillisecondCounterHiRes();
    return output;
}

} // namespace murmel::test
