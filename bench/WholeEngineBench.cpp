#include "RealtimeCounter.h"
#include "common/TestVoice.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/SetPlainValue.h"
#include "processor/UiMidi.h"
#include "sound/fx/FxModule.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>
#include <thread>

// The whole engine under its heaviest steady load at once: the voice analysis and the
// note engine following a sung melody, all twelve synthesiser voices and all
// twenty-four sampler voices held, every effect on (the convolution with its 1.8 s
// response), and a Station deck playing back what it recorded.
namespace
{
constexpr double rate = 48000.0;

/** A two-second stereo tone for the sampler's one looping zone. */
juce::File writeZoneFile (const juce::File& folder)
{
    const auto file = folder.getChildFile ("zone.wav");
    juce::AudioBuffer<float> audio (2, 2 * (int) rate);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * (c + 1) * i / rate));

    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), rate, 2, 16, {}, 0));
    if (writer == nullptr)
        return {};
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}

/** Runs the message loop (the zone loader reports there) until done or ten seconds pass. */
bool pumpUntil (const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (! done() && std::chrono::steady_clock::now() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return done();
}

/** Feeds the sung melody round and round, one block at a time. */
struct SungInput
{
    SungInput()
    {
        std::vector<murmel::test::SungNote> melody;
        for (auto note : { 57, 60, 64, 62, 59, 57, 64, 67 })
            melody.push_back ({ murmel::test::hzOfNote (note, 432.0), 0.35, 0.1 });
        samples = murmel::test::renderTestVoice (melody).samples;
    }

    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto s = samples[position];
            position = (position + 1) % samples.size();
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, s);
        }
    }

    std::vector<float> samples;
    size_t position = 0;
};

int soundingSynthVoices (const murmel::Processor& p)
{
    int n = 0;
    for (const auto& v : p.candySynth.voices)
        n += v.note >= 0 ? 1 : 0;
    return n;
}

int soundingSamplerVoices (murmel::Processor& p)
{
    int n = 0;
    for (int i = 0; i < p.sampler.getNumVoices(); ++i)
        n += p.sampler.getVoice (i)->isVoiceActive() ? 1 : 0;
    return n;
}

void wholeEngine (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const auto folder = juce::File::createTempFile ("murmel-bench");
    folder.createDirectory();

    {
        murmel::Processor processor;
        processor.prepareToPlay (rate, blockSize);
        auto& tree = processor.apvts;
        murmel::setPlainValue (tree, murmel::ids::source, 2.0f); // both engines
        murmel::setPlainValue (tree, murmel::ids::smpSus, 100.0f);
        for (int i = 0; i < murmel::numFxModules; ++i)
            murmel::setPlainValue (tree, murmel::ids::fxOn (i), 1.0f);

        murmel::SampleZone zone;
        zone.file = writeZoneFile (folder).getFullPathName();
        zone.mode = murmel::PlayMode::loop;
        processor.setZones ({ zone });
        if (! pumpUntil ([&] { return processor.pendingLoads.load() == 0; }))
            state.SkipWithError ("the sampler's zone did not load");

        SungInput voice;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (8192);
        auto run = [&] (double seconds)
        {
            for (int i = 0; i < (int) (seconds * rate) / blockSize + 1; ++i)
            {
                voice.fill (buffer);
                midi.clear();
                processor.processBlock (buffer, midi);
            }
        };

        // The convolution builds its response on a loader thread and fades it in.
        run (0.2);
        pumpUntil ([&] { run (0.02); return processor.rack.convolution.getCurrentIRSize() > (int) rate; });
        run (0.2);

        // Twenty-four held notes: the sampler plays them all, the synthesiser its twelve.
        for (int note = 36; note < 60; ++note)
            murmel::pushUiMidi (processor, 0x90, note, 100);
        run (0.1);

        auto& deck = processor.station.decks[0];
        deck.command.store ((int32_t) murmel::DeckCommand::record);
        run (1.0);
        deck.command.store ((int32_t) murmel::DeckCommand::play);
        run (0.1);

        if (soundingSynthVoices (processor) != murmel::CandySynth::numVoices)
            state.SkipWithError ("not every synthesiser voice sounds");
        if (soundingSamplerVoices (processor) != murmel::MurmelSampler::numVoices)
            state.SkipWithError ("not every sampler voice sounds");
        if (deck.state.load() != (int32_t) murmel::DeckState::playing)
            state.SkipWithError ("the deck is not playing");

        for (auto _ : state)
        {
            voice.fill (buffer);
            midi.clear();
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        reportRealtime (state, blockSize, rate);
        processor.releaseResources();
    }
    folder.deleteRecursively();
}
BENCHMARK (wholeEngine)->Arg (64)->Arg (256)->Arg (512)->Unit (benchmark::kMillisecond);
} // namespace
