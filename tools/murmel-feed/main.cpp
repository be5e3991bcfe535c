// Plays a test signal into a running JACK client in real time, as a microphone would:
// the real-application tests feed the app's input with it. It opens a JACK client
// "murmel-feed" with one output port "out", waits until the target input port exists
// (the app registers "Murmel MIDI:in_1" once its audio device runs), connects to it,
// prints "connected <port>" and plays; at the end it prints "done" and quits, unless
// --loop or --hold keep it running until SIGINT or SIGTERM.
//
//   murmel-feed [options] SIGNAL
//
// SIGNAL, one of (a list is comma separated, a GAP is silence after a note, default 0.15 s):
//   --melody HZ:SECONDS[:GAP],...   sung-like notes (the tests' voice: glottal pulses, formants, vibrato)
//   --notes NOTE:SECONDS[:GAP],...  the same, by MIDI note number, tuned to --a4
//   --sine HZ:SECONDS[:GAP],...     plain sine tones with short fades
//   --wav FILE                      an audio file (any format the framework reads), mixed to mono
//   --noise LEVEL                   white noise of that peak level; alone it is the whole signal
//                                   (--seconds long), with another signal it is added to it
// Options:
//   --to PORT        the input to connect to, default "Murmel MIDI:in_1"; may be given more than once
//   --server NAME    the JACK server (default: $JACK_DEFAULT_SERVER, else the default server)
//   --wait SECONDS   how long to wait for the target port, default 30
//   --a4 HZ          tuning of --notes, default 432 (the app's default)
//   --cents C        moves every pitch of --melody, --notes and --sine by C cents
//   --vibrato C      vibrato depth of the sung notes either side, in cents (default 30; 0 for a steady pitch)
//   --level L        peak level of the notes, default 0.25
//   --lead SECONDS   silence before the first note, default 0.2
//   --seconds S      length of a noise-only signal, default 2
//   --gain G         scales a --wav file, default 1
//   --loop           play the signal again and again
//   --hold           after the signal, stay connected and silent
//
// Examples:
//   murmel-feed --notes 57:1:0.3,60:1:0.3,64:1:0.3       (216, 256.87, 323.63 Hz at A4 = 432)
//   murmel-feed --melody 256.87:30 --vibrato 0 --hold     (a steady C3 for the compass and strip)
//   murmel-feed --noise 0.05 --seconds 3
//   murmel-feed --wav phrase.wav --loop
//
// Exit codes: 0 played, 1 bad arguments, 2 no JACK server, 3 the target never appeared
// or would not connect, 4 the file could not be read.

#include "common/TestVoice.h"
#include "sound/files/SaneAudioHeader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <jack/jack.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

namespace
{
struct Tone
{
    double pitch = 0.0; // Hz, or a MIDI note for --notes
    double seconds = 0.0;
    double gap = 0.15;
};

enum class Kind { none, melody, notes, sine, wav };

struct Options
{
    Kind kind = Kind::none;
    std::vector<Tone> tones;
    juce::File wav;
    std::optional<double> noise;
    juce::StringArray targets;
    juce::String server;
    double waitSeconds = 30.0, a4 = 432.0, cents = 0.0, vibrato = 30.0, level = 0.25, lead = 0.2;
    double seconds = 2.0, gain = 1.0;
    bool loop = false, hold = false;
};

const char* usage = "usage: murmel-feed [--to PORT] [--server NAME] [--wait S] [--a4 HZ] [--cents C] [--vibrato C]\n"
                    "                   [--level L] [--lead S] [--seconds S] [--gain G] [--loop] [--hold]\n"
                    "                   (--melody HZ:S[:GAP],... | --notes N:S[:GAP],... | --sine HZ:S[:GAP],...\n"
                    "                    | --wav FILE | --noise LEVEL)";

std::optional<std::vector<Tone>> parseTones (const juce::String& text)
{
    std::vector<Tone> tones;
    for (auto& item : juce::StringArray::fromTokens (text, ",", {}))
    {
        auto fields = juce::StringArray::fromTokens (item.trim(), ":", {});
        if (fields.size() < 2 || fields.size() > 3)
            return std::nullopt;
        Tone tone { fields[0].getDoubleValue(), fields[1].getDoubleValue(),
                    fields.size() == 3 ? fields[2].getDoubleValue() : 0.15 };
        if (tone.pitch <= 0.0 || tone.seconds <= 0.0 || tone.gap < 0.0)
            return std::nullopt;
        tones.push_back (tone);
    }
    if (tones.empty())
        return std::nullopt;
    return tones;
}

/** The empty text, or what is wrong with the arguments. */
juce::String parseArguments (const juce::StringArray& args, Options& o)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (arg == "--loop" || arg == "--hold")
        {
            (arg == "--loop" ? o.loop : o.hold) = true;
            continue;
        }
        if (i + 1 >= args.size())
            return arg + " needs a value";
        const auto value = args[++i];

        if (arg == "--melody" || arg == "--notes" || arg == "--sine")
        {
            auto tones = parseTones (value);
            if (! tones)
                return "bad list for " + arg + ": " + value;
            o.tones = *tones;
            o.kind = arg == "--melody" ? Kind::melody : arg == "--notes" ? Kind::notes : Kind::sine;
        }
        else if (arg == "--wav")
        {
            o.wav = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            o.kind = Kind::wav;
        }
        else if (arg == "--noise")       o.noise = value.getDoubleValue();
        else if (arg == "--to")          o.targets.add (value);
        else if (arg == "--server")      o.server = value;
        else if (arg == "--wait")        o.waitSeconds = value.getDoubleValue();
        else if (arg == "--a4")          o.a4 = value.getDoubleValue();
        else if (arg == "--cents")       o.cents = value.getDoubleValue();
        else if (arg == "--vibrato")     o.vibrato = value.getDoubleValue();
        else if (arg == "--level")       o.level = value.getDoubleValue();
        else if (arg == "--lead")        o.lead = value.getDoubleValue();
        else if (arg == "--seconds")     o.seconds = value.getDoubleValue();
        else if (arg == "--gain")        o.gain = value.getDoubleValue();
        else
            return "unknown option " + arg;
    }
    if (o.kind == Kind::none && ! o.noise)
        return "no signal given";
    if (o.a4 <= 0.0 || o.seconds <= 0.0 || o.lead < 0.0)
        return "--a4 and --seconds must be positive, --lead not negative";
    if (o.targets.isEmpty())
        o.targets.add ("Murmel MIDI:in_1");
    return {};
}

double pitchInHz (const Options& o, const Tone& tone)
{
    const auto hz = o.kind == Kind::notes ? murmel::test::hzOfNote (tone.pitch, o.a4) : tone.pitch;
    return hz * std::pow (2.0, o.cents / 1200.0);
}

std::vector<float> renderSung (const Options& o, double rate)
{
    std::vector<murmel::test::SungNote> melody;
    for (auto& tone : o.tones)
        melody.push_back ({ pitchInHz (o, tone), tone.seconds, tone.gap });
    murmel::test::TestVoiceStyle style;
    style.sampleRate = rate;
    style.level = o.level;
    style.vibratoCents = o.vibrato;
    style.leadInSeconds = o.lead;
    return murmel::test::renderTestVoice (melody, style).samples;
}

std::vector<float> renderSines (const Options& o, double rate)
{
    std::vector<float> out ((size_t) std::lround (o.lead * rate), 0.0f);
    const auto fade = 0.01 * rate;
    for (auto& tone : o.tones)
    {
        const auto length = (int64_t) std::lround (tone.seconds * rate);
        const auto step = 2.0 * juce::MathConstants<double>::pi * pitchInHz (o, tone) / rate;
        for (int64_t i = 0; i < length; ++i)
        {
            const auto edge = std::min (1.0, std::min ((double) i, (double) (length - 1 - i)) / fade);
            out.push_back ((float) (o.level * edge * std::sin (step * (double) i)));
        }
        out.resize (out.size() + (size_t) std::lround (tone.gap * rate), 0.0f);
    }
    return out;
}

/** The file mixed to mono at the server's rate, or nothing when it cannot be read. */
std::optional<std::vector<float>> readWav (const Options& o, double rate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (o.wav));
    if (reader == nullptr || reader->lengthInSamples <= 0 || murmel::saneAudioHeader (*reader, o.wav).failed())
        return std::nullopt;

    juce::AudioBuffer<float> file ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&file, 0, file.getNumSamples(), 0, true, true);
    std::vector<float> mono ((size_t) file.getNumSamples());
    for (int c = 0; c < file.getNumChannels(); ++c)
        for (int i = 0; i < file.getNumSamples(); ++i)
            mono[(size_t) i] += (float) o.gain * file.getSample (c, i) / (float) file.getNumChannels();

    if (std::abs (reader->sampleRate - rate) < 0.5)
        return mono;
    // Linear interpolation is plenty for a test signal.
    const auto ratio = reader->sampleRate / rate;
    std::vector<float> out ((size_t) std::floor ((double) (mono.size() - 1) / ratio) + 1);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto at = (double) i * ratio;
        const auto k = (size_t) at;
        const auto next = std::min (k + 1, mono.size() - 1);
        out[i] = (float) (mono[k] + (at - (double) k) * (mono[next] - mono[k]));
    }
    return out;
}

void addNoise (std::vector<float>& signal, double level, double rate, double seconds)
{
    if (signal.empty())
        signal.resize ((size_t) std::lround (seconds * rate), 0.0f);
    juce::Random random (369);
    for (auto& s : signal)
        s += (float) (level * (2.0 * random.nextDouble() - 1.0));
}

// Shared with the process callback: the signal is written before the client is
// activated and never changed after.
struct Player
{
    std::vector<float> signal;
    bool loop = false;
    jack_port_t* port = nullptr;
    std::atomic<bool> playing { false };
    std::atomic<bool> finished { false };
    size_t position = 0; // audio thread only
};

int process (jack_nframes_t frames, void* arg)
{
    auto& player = *static_cast<Player*> (arg);
    auto* out = static_cast<float*> (jack_port_get_buffer (player.port, frames));
    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        float sample = 0.0f;
        if (player.playing.load (std::memory_order_acquire) && ! player.finished.load (std::memory_order_relaxed))
        {
            sample = player.signal[player.position++];
            if (player.position >= player.signal.size())
            {
                player.position = 0;
                if (! player.loop)
                    player.finished.store (true, std::memory_order_release);
            }
        }
        out[i] = sample;
    }
    return 0;
}

volatile std::sig_atomic_t stopRequested = 0;
void requestStop (int) { stopRequested = 1; }

bool connectWhenThere (jack_client_t* client, const Player& player, const Options& o)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + o.waitSeconds * 1000.0;
    for (auto& target : o.targets)
    {
        while (jack_port_by_name (client, target.toRawUTF8()) == nullptr)
        {
            if (stopRequested || juce::Time::getMillisecondCounterHiRes() > deadline)
            {
                std::cerr << "murmel-feed: no port " << target << "\n";
                return false;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
        const auto result = jack_connect (client, jack_port_name (player.port), target.toRawUTF8());
        if (result != 0 && result != EEXIST)
        {
            std::cerr << "murmel-feed: cannot connect to " << target << "\n";
            return false;
        }
        std::cout << "connected " << target << std::endl;
    }
    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    Options options;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    if (auto error = parseArguments (args, options); error.isNotEmpty())
    {
        std::cerr << "murmel-feed: " << error << "\n" << usage << "\n";
        return 1;
    }

    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);

    jack_status_t status {};
    auto* client = options.server.isNotEmpty()
                       ? jack_client_open ("murmel-feed", (jack_options_t) (JackServerName | JackNoStartServer), &status,
                                           options.server.toRawUTF8())
                       : jack_client_open ("murmel-feed", JackNoStartServer, &status);
    if (client == nullptr)
    {
        std::cerr << "murmel-feed: no JACK server\n";
        return 2;
    }

    const auto rate = (double) jack_get_sample_rate (client);
    Player player;
    player.loop = options.loop;
    switch (options.kind)
    {
        case Kind::melody:
        case Kind::notes: player.signal = renderSung (options, rate); break;
        case Kind::sine:  player.signal = renderSines (options, rate); break;
        case Kind::wav:
            if (auto samples = readWav (options, rate))
                player.signal = std::move (*samples);
            else
            {
                std::cerr << "murmel-feed: cannot read " << options.wav.getFullPathName() << "\n";
                jack_client_close (client);
                return 4;
            }
            break;
        case Kind::none: break;
    }
    if (options.noise)
        addNoise (player.signal, *options.noise, rate, options.seconds);

    player.port = jack_port_register (client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (player.port == nullptr || jack_set_process_callback (client, process, &player) != 0 || jack_activate (client) != 0)
    {
        std::cerr << "murmel-feed: cannot start the JACK client\n";
        jack_client_close (client);
        return 2;
    }

    if (! connectWhenThere (client, player, options))
    {
        jack_client_close (client);
        return 3;
    }

    player.playing.store (true, std::memory_order_release);
    bool announced = false;
    while (! stopRequested)
    {
        if (player.finished.load (std::memory_order_acquire))
        {
            if (! announced)
                std::cout << "done" << std::endl;
            announced = true;
            if (! options.hold)
                break;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    jack_client_close (client);
    return 0;
}
