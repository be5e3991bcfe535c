#include "editor/Editor.h"
#include "editor/voice/TasteTest.h"
#include "processor/MurmelProcessor.h"

#include <benchmark/benchmark.h>

// One animation frame of the editor with the Taste Test open over the Voice page,
// a capture half done. "ofTick" is the share of the 83 ms animation tick one frame
// takes: 1 would keep a whole core busy.
namespace
{
void editorFrameWithTasteTest (benchmark::State& state)
{
    murmel::Processor processor;
    murmel::Editor editor (processor);
    editor.stopTimer();
    editor.openTaste();
    auto* taste = dynamic_cast<murmel::TasteTest*> (editor.getOverlay());
    taste->progress = 0.5f;
    taste->statusText = "Room at -63.5 dB: the gate is now -53.5 dB.";

    juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    {
        juce::Graphics g (frame);
        editor.paintEntireComponent (g, true);
    }

    for (auto _ : state)
    {
        juce::Graphics g (frame);
        editor.timerCallback();
        editor.paintEntireComponent (g, true);
    }
    state.counters["ofTick"] = benchmark::Counter ((double) state.iterations() * 0.083,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (editorFrameWithTasteTest)->Unit (benchmark::kMillisecond);

void tasteTestAlone (benchmark::State& state)
{
    murmel::Processor processor;
    murmel::TasteTest taste (processor);
    taste.setBounds (0, 0, 1000, 720);
    taste.progress = 0.5f;
    juce::Image frame (juce::Image::ARGB, 1000, 720, true);
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        taste.paintEntireComponent (g, true);
    }
    state.counters["ofTick"] = benchmark::Counter ((double) state.iterations() * 0.083,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (tasteTestAlone)->Unit (benchmark::kMillisecond);
} // namespace
