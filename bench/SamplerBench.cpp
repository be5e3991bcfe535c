/*
 * Builds a two-second stereo sample in memory, installs it as a one-zone map and starts one note
 * per voice in an untimed chunk. The timed loop then renders further chunks without new MIDI, so
 * the notes stay held and neither note starts nor map installation enter the figure.
 */
#include "RealtimeCounter.h"
#include "sound/sampler/LfoShape.h"
#include "sound/sampler/MurmelSampler.h"
#include "sound/sampler/ZoneFitting.h"

#include <cmath>

// Every voice busy on a stereo crossfade loop recorded at another rate, with the
// filter moving under the LFO: the sampler's heaviest steady load.
static void samplerFullVoices (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const double rate = 48000.0;
    murmel::MurmelSampler sampler;
    sampler.prepare (rate, blockSize);
    sampler.cutoff = 2000.0f;
    sampler.resonance = 2.0f;
    sampler.lfoTarget = (int32_t) murmel::LfoTarget::filter;
    sampler.lfoShape = (int32_t) murmel::LfoShape::triangle;
    sampler.lfoDepth = 0.5f;
    sampler.lfoRate = 3.0f;
    sampler.adsr = { 0.01f, 0.3f, 0.8f, 0.5f };

    const int frames = 2 * 44100;
    auto audio = std::make_shared<juce::AudioBuffer<float>> (2, frames);
    for (int i = 0; i < frames; ++i)
    {
        const auto t = i / 44100.0;
        audio->setSample (0, i, 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t));
        audio->setSample (1, i, 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 331.0 * t));
    }

    murmel::SampleZone zone;
    zone.file = "/bench.wav";
    zone.mode = murmel::PlayMode::crossfadeLoop;
    // The loop and its fade lie inside the 88200 frames: it runs from 10000 to 80000, and the 4000
    // frames of crossfade fit on either side of both points.
    zone.loopStart = 10000;
    zone.loopEnd = 80000;
    zone.crossfade = 4000;
    murmel::fitZoneToAudio (zone, frames);
    murmel::SampleMap map;
    map.zones.push_back ({ zone, audio, 44100.0 });
    sampler.installMap (map);

    juce::AudioBuffer<float> mix (2, blockSize);
    juce::MidiBuffer notes, none;
    // Each note has its own key, counting up from 48, and all start at sample 0 of the chunk.
    for (int n = 0; n < murmel::MurmelSampler::numVoices; ++n)
        notes.addEvent (juce::MidiMessage::noteOn (1, 48 + n, 0.8f), 0);
    mix.clear();
    sampler.renderChunk (blockSize, mix, notes);

    int active = 0;
    for (int i = 0; i < sampler.getNumVoices(); ++i)
        active += sampler.getVoice (i)->isVoiceActive() ? 1 : 0;
    // With fewer voices sounding the load would be lighter and the figure too good, so the run is
    // reported as an error instead.
    if (active != murmel::MurmelSampler::numVoices)
        state.SkipWithError ("not every voice is playing");

    for (auto _ : state)
    {
        mix.clear();
        sampler.renderChunk (blockSize, mix, none);
        benchmark::DoNotOptimize (mix.getReadPointer (0));
    }
    reportRealtime (state, blockSize, rate);
}
BENCHMARK (samplerFullVoices)->Arg (64)->Arg (512);
