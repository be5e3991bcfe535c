#include "editor/look/CandyLook.h"
#include "editor/voice/VoiceTab.h"
#include "processor/MurmelProcessor.h"

#include <benchmark/benchmark.h>

// The Voice page as the editor repaints it on every animation frame: the page's
// tick, then the page and all its children painted, while a voice sings (a note
// sounding, the needle, a full vowel trail, a busy scope). "ofTick" is the share of
// the page's own 33 ms tick that one paint takes.
namespace
{
void singing (murmel::Processor& processor)
{
    auto& e = processor.noteEngine;
    e.soundingNote.store (60);
    e.voiced.store (true);
    e.pitchNote.store (60.2f);
    e.pitchHz.store (259.9f);
    e.bendSemitones.store (0.2f);
    e.noteMask[1].store (1u << (60 % 32));
    e.heardKey.store (9);
    e.heardMinor.store (true);
    e.heardConfidence.store (0.8f);
}

void voicePagePaint (benchmark::State& state)
{
    murmel::Processor processor;
    murmel::VoiceTab page (processor);
    page.setLookAndFeel (&murmel::look());
    page.setBounds (0, 74, 1000, 646);
    page.setVisible (true);
    page.stopTimer();
    singing (processor);

    juce::Random random (369);
    juce::Image frame (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    {
        juce::Graphics g (frame);
        page.paintEntireComponent (g, true); // the static layer, once per size
    }

    int phase = 0;
    for (auto _ : state)
    {
        // About one tick's worth of input in the ring, and the vowel wandering.
        auto write = processor.inputRingWrite.load();
        for (int i = 0; i < 1584; ++i)
            processor.inputRing[(size_t) ((write + i) & (murmel::Processor::inputRingSize - 1))] = 0.3f * random.nextFloat() - 0.15f;
        processor.inputRingWrite.store ((write + 1584) & (murmel::Processor::inputRingSize - 1));
        processor.noteEngine.padX.store (0.5f + 0.3f * std::sin ((float) ++phase * 0.2f));

        page.timerCallback();
        juce::Graphics g (frame);
        page.paintEntireComponent (g, true);
    }
    state.counters["ofTick"] = benchmark::Counter ((double) state.iterations() * 0.033,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    page.setLookAndFeel (nullptr);
}
BENCHMARK (voicePagePaint)->Unit (benchmark::kMillisecond);
} // namespace
