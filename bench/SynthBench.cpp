// Twelve held voices of the heaviest preset and of the piano engine, measured
// as seconds of audio rendered per second of CPU time (xRealtime > 1 keeps up).

#include "sound/synth/CandySynth.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
using namespace murmel;

int presetIndexOf (const char* name)
{
    for (int i = 0; i < numPatches; ++i)
        if (std::strcmp (presets()[(size_t) i].name, name) == 0)
            return i;
    return 1;
}

void twelveVoices (benchmark::State& state, const char* presetName)
{
    constexpr double sampleRate = 48000.0;
    const int blockSize = (int) state.range (0);

    auto synth = std::make_unique<CandySynth>();
    synth->prepare (sampleRate);
    synth->presetIndex = presetIndexOf (presetName);

    auto events = std::make_unique<EventList>();
    for (int i = 0; i < CandySynth::numVoices; ++i)
        events->add (0, 0x90, (uint8_t) (48 + 2 * i), 100);
    std::vector<float> out ((size_t) blockSize, 0.0f);
    synth->render (*events, out.data(), blockSize);
    events->clear();

    // The processor renders with denormals flushed; measure the same way.
    juce::ScopedNoDenormals noDenormals;
    int64_t rendered = 0;
    for (auto _ : state)
    {
        synth->render (*events, out.data(), blockSize);
        benchmark::DoNotOptimize (out.data());
        rendered += blockSize;
    }

    // Held piano voices end after 20 s of audio; report how many still played.
    int sounding = 0;
    for (const auto& v : synth->voices)
        sounding += v.stage != VoiceStage::idle ? 1 : 0;
    state.counters["voices"] = sounding;
    state.counters["xRealtime"] = benchmark::Counter ((double) rendered / sampleRate, benchmark::Counter::kIsRate);
}

void supersawPad (benchmark::State& state) { twelveVoices (state, "Supersaw Pad"); }
void grandPiano (benchmark::State& state) { twelveVoices (state, "Grand Piano"); }
} // namespace

BENCHMARK (supersawPad)->Arg (64)->Arg (512)->Name ("Synth/TwelveVoices/SupersawPad")->MinTime (0.5);
BENCHMARK (grandPiano)->Arg (64)->Arg (512)->Name ("Synth/TwelveVoices/GrandPiano")->MinTime (0.5);
