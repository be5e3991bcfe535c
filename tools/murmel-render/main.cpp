// Offline renderer: pushes an audio file through the processor block by block and
// prints every MIDI event it makes, one per line, as "<sample> <hex bytes>".
//
//   murmel-render IN.wav [--rate HZ] [--block N] [--wav OUT.wav] [--mid OUT.mid] [id=value ...]

#include "processor/MurmelProcessor.h"
#include "processor/SetPlainValue.h"
#include "sound/files/SaneAudioHeader.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <iostream>
#include <optional>

namespace
{
struct Options
{
    juce::File input;
    std::optional<double> rate;
    int block = 512;
    juce::File wavOut, midOut;
    std::vector<std::pair<juce::String, double>> settings;
};

constexpr double minRate = 8000.0, maxRate = 384000.0;
constexpr juce::int64 maxSamples = (juce::int64) 48000 * 60 * 30;
// The longest silence pushed after the file to let its last notes end.
constexpr double maxTailSeconds = 5.0;

const char* usage = "usage: murmel-render IN.wav [--rate HZ] [--block N] [--wav OUT.wav] [--mid OUT.mid] [id=value ...]";

juce::String parseArguments (const juce::StringArray& args, Options& options)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        auto needsValue = [&] () -> std::optional<juce::String>
        {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };

        if (arg == "--rate" || arg == "--block" || arg == "--wav" || arg == "--mid")
        {
            auto value = needsValue();
            if (! value)
                return arg + " needs a value";
            if (arg == "--rate")
                options.rate = value->getDoubleValue();
            else if (arg == "--block")
                options.block = value->getIntValue();
            else if (arg == "--wav")
                options.wavOut = juce::File::getCurrentWorkingDirectory().getChildFile (*value);
            else
                options.midOut = juce::File::getCurrentWorkingDirectory().getChildFile (*value);
        }
        else if (arg.contains ("="))
        {
            // A NaN or an infinity passes the parameter's clamp and would render NaN
            // or a deaf engine rather than anything the app can be set to.
            const auto value = arg.fromFirstOccurrenceOf ("=", false, false).getDoubleValue();
            if (! std::isfinite (value))
                return arg + ": the value must be a finite number";
            options.settings.emplace_back (arg.upToFirstOccurrenceOf ("=", false, false), value);
        }
        else if (options.input == juce::File())
        {
            options.input = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        }
        else
        {
            return "unexpected argument: " + arg;
        }
    }

    if (options.input == juce::File())
        return usage;
    if (options.rate && ! (*options.rate >= minRate && *options.rate <= maxRate))
        return "--rate must be between 8000 and 384000";
    if (options.block < 1 || options.block > 65536)
        return "--block must be between 1 and 65536";
    return {};
}

/** How many of the frames the reader's header declares the file really holds. An
    uncompressed file tells by where its data starts and how far the file goes; a header
    that cannot be mapped is bounded by the file's size. The decoders of compressed
    formats find the end of their stream themselves, so their length stands. */
juce::int64 framesHeld (juce::AudioFormatManager& formats, const juce::File& file, const juce::AudioFormatReader& reader)
{
    const auto declared = reader.lengthInSamples;
    for (auto* format : formats)
    {
        if (format->getFormatName() != reader.getFormatName())
            continue;
        std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format->createMemoryMappedReader (file));
        if (mapped == nullptr)
            return declared;
        if (mapped->mapEntireFile())
            return juce::jmin (declared, mapped->getMappedSection().getEnd());
        const auto bytesPerFrame = (juce::int64) reader.numChannels * (reader.bitsPerSample / 8);
        return bytesPerFrame > 0 ? juce::jmin (declared, file.getSize() / bytesPerFrame) : declared;
    }
    return declared;
}

void warn (const juce::String& message)
{
    std::cerr << "murmel-render: warning: " << message << std::endl;
}

juce::String readInput (const juce::File& file, juce::AudioBuffer<float>& audio, double& rate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return "cannot read audio file: " + file.getFullPathName();
    if (const auto header = murmel::saneAudioHeader (*reader, file); header.failed())
        return "cannot read audio file: " + file.getFullPathName() + ": " + header.getErrorMessage();

    // A header can declare any length: read only what the file holds, or a small file
    // claiming half an hour would render half an hour of silence.
    const auto frames = framesHeld (formats, file, *reader);
    if (frames < reader->lengthInSamples)
    {
        auto length = [&reader] (juce::int64 n)
        { return juce::String (n) + " frames (" + juce::String ((double) n / reader->sampleRate, 1) + " s)"; };
        warn ("the header of " + file.getFullPathName() + " declares " + length (reader->lengthInSamples)
              + " but the file holds " + length (frames) + "; only those are rendered");
    }
    if (frames > maxSamples)
        return "audio file is too long: " + file.getFullPathName();

    audio.setSize (1, (int) frames);
    audio.clear();
    // The voice is the average of all the file's channels.
    juce::AudioBuffer<float> all ((int) reader->numChannels, (int) frames);
    reader->read (&all, 0, (int) frames, 0, true, true);
    for (int ch = 0; ch < all.getNumChannels(); ++ch)
        audio.addFrom (0, 0, all, ch, 0, all.getNumSamples(), 1.0f / (float) all.getNumChannels());
    rate = reader->sampleRate;
    return {};
}

juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& in, double fromRate, double toRate)
{
    if (fromRate == toRate)
        return in;
    auto ratio = fromRate / toRate;
    auto outLength = (int) std::floor ((double) in.getNumSamples() / ratio);
    juce::AudioBuffer<float> out (1, juce::jmax (0, outLength));
    juce::LagrangeInterpolator interpolator;
    interpolator.process (ratio, in.getReadPointer (0), out.getWritePointer (0), out.getNumSamples(),
                          in.getNumSamples(), 0);
    return out;
}

juce::String applySettings (murmel::Processor& processor, const Options& options)
{
    for (auto& [id, value] : options.settings)
    {
        if (! murmel::setPlainValue (processor.apvts, id, (float) value))
            return "unknown parameter: " + id;
    }
    return {};
}

juce::String hexBytes (const juce::uint8* data, int numBytes)
{
    juce::String text;
    for (int i = 0; i < numBytes; ++i)
        text << " " << juce::String::toHexString ((int) data[i]).paddedLeft ('0', 2);
    return text;
}

/** Prints every event of a block as it comes, keeps it for the MIDI file and
    follows which notes it leaves sounding. */
class EventLog
{
public:
    explicit EventLog (double rate) : ticksPerSample (960.0 * 2.0 / rate) {} // 120 BPM

    void add (const juce::MidiBuffer& midi, juce::int64 blockStart)
    {
        for (const auto m : midi)
        {
            auto position = blockStart + m.samplePosition;
            std::cout << position << hexBytes (m.data, m.numBytes) << "\n";
            juce::MidiMessage message (m.data, m.numBytes, (double) position * ticksPerSample);
            if (message.isNoteOn())
                sounding[(size_t) message.getChannel() - 1].set ((size_t) message.getNoteNumber());
            else if (message.isNoteOff())
                sounding[(size_t) message.getChannel() - 1].reset ((size_t) message.getNoteNumber());
            sequence.addEvent (message);
        }
    }

    bool anyNoteSounding() const
    {
        return std::any_of (sounding.begin(), sounding.end(), [] (const auto& notes) { return notes.any(); });
    }

    juce::MidiMessageSequence sequence;

private:
    double ticksPerSample;
    std::array<std::bitset<128>, 16> sounding;
};

int fail (const juce::String& message)
{
    std::cerr << "murmel-render: " << message << std::endl;
    return 1;
}

juce::String writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return "cannot write " + file.getFullPathName();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) audio.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
        return "cannot write " + file.getFullPathName();
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()) ? juce::String()
                                                                                : "cannot write " + file.getFullPathName();
}

juce::String writeMidi (const juce::File& file, const juce::MidiMessageSequence& events)
{
    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (960);
    midiFile.addTrack (events);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (! stream.openedOk() || ! midiFile.writeTo (stream))
        return "cannot write " + file.getFullPathName();
    return {};
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options options;
    if (auto error = parseArguments (args, options); error.isNotEmpty())
        return fail (error);

    juce::AudioBuffer<float> input;
    double fileRate = 0.0;
    if (auto error = readInput (options.input, input, fileRate); error.isNotEmpty())
        return fail (error);
    // The file's own rate is checked like --rate: the processor is only built for
    // device rates, and its effects fail at rates far beyond them.
    auto rate = options.rate.value_or (fileRate);
    if (! (rate >= minRate && rate <= maxRate))
        return fail ("the file's sample rate is outside 8000 to 384000 Hz; choose one with --rate");
    if (! (fileRate > 0.0))
        return fail ("cannot read audio file: " + options.input.getFullPathName());
    if ((double) input.getNumSamples() * rate / fileRate > (double) maxSamples)
        return fail ("audio file is too long: " + options.input.getFullPathName());
    input = resample (input, fileRate, rate);

    murmel::Processor processor;
    if (auto error = applySettings (processor, options); error.isNotEmpty())
        return fail (error);
    processor.setRateAndBufferSizeDetails (rate, options.block);
    processor.prepareToPlay (rate, options.block);

    juce::AudioBuffer<float> output (2, input.getNumSamples());
    juce::AudioBuffer<float> block (2, options.block);
    juce::MidiBuffer midi;
    EventLog events (rate);

    juce::int64 position = 0;
    for (; position < input.getNumSamples(); position += options.block)
    {
        auto n = (int) juce::jmin ((juce::int64) options.block, input.getNumSamples() - position);
        block.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, 0, (int) position, n);
        midi.clear();
        processor.processBlock (block, midi);
        events.add (midi, position);
        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, (int) position, block, ch, 0, n);
    }
    position = input.getNumSamples();

    // A performance ends with every note released, so the file is followed by
    // silence in the same blocks until its last note has ended; only the file's
    // own length is written as audio.
    const auto tailEnd = position + (juce::int64) (maxTailSeconds * rate);
    for (; events.anyNoteSounding() && position < tailEnd; position += options.block)
    {
        block.setSize (2, options.block, false, false, true);
        block.clear();
        midi.clear();
        processor.processBlock (block, midi);
        events.add (midi, position);
    }
    std::cout.flush();

    if (options.wavOut != juce::File())
        if (auto error = writeWav (options.wavOut, output, rate); error.isNotEmpty())
            return fail (error);
    if (options.midOut != juce::File())
    {
        events.sequence.updateMatchedPairs();
        if (auto error = writeMidi (options.midOut, events.sequence); error.isNotEmpty())
            return fail (error);
    }
    return 0;
}
