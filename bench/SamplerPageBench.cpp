/*
 * Sets up a real processor and editor, then times one hand-driven animation tick plus one full
 * paint per iteration. The order of the set-up matters: the page is found and shown, the WAV files
 * are written, the zones are handed over, and the message loop runs until no loads are pending.
 * Only then is a zone selected and the editor painted once untimed.
 */
#include "editor/Editor.h"
#include "editor/Tabs.h"
#include "editor/sampler/SamplerTab.h"
#include "processor/MurmelProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

// A full editor frame with the SAMPLER page shown as it is in use: three zones on
// the grid, the selected one a minute of audio in the waveform view. "ofTick" is
// the share of the 83 ms animation tick that one frame takes.
namespace
{
// The second argument is the phase step in radians per sample: 0.01 at 48 kHz gives about 76 Hz.
juce::AudioBuffer<float> sine (int frames, double cycles)
{
    juce::AudioBuffer<float> buffer (1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, 0.5f * (float) std::sin (cycles * i));
    return buffer;
}

void samplerFrame (benchmark::State& state)
{
    murmel::Processor processor;
    murmel::Editor editor (processor);
    // Ticks are called by hand in the timed loop; the editor's own timer would add more whenever
    // the message loop runs.
    editor.stopTimer();

    murmel::SamplerTab* page = nullptr;
    for (auto* child : editor.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "SAMPLER")
        {
            button->setToggleState (true, juce::dontSendNotification);
            button->onClick();
        }
        if (auto* sampler = dynamic_cast<murmel::SamplerTab*> (child))
            page = sampler;
    }

    const auto folder = juce::File::createTempFile ("murmel-bench");
    std::vector<murmel::SampleZone> zones;
    const char* names[] { "Piano C3.wav", "Piano C4.wav", "Piano C5.wav" };
    for (int i = 0; i < 3; ++i)
    {
        const auto file = folder.getChildFile (names[i]);
        // Only the middle file is a minute long, 2880000 frames; the other two last one second.
        processor.writeWav (file, sine (i == 1 ? 48000 * 60 : 48000, 0.01 * (i + 1)), 48000.0);
        murmel::SampleZone z;
        z.file = file.getFullPathName();
        z.root = 60 + 12 * i;
        // The key ranges do not overlap: 48 to 66, 67 to 81 and 86 to 96.
        z.lowKey = 48 + 19 * i;
        z.highKey = 66 + 15 * i;
        zones.push_back (z);
    }
    processor.setZones (zones);
    // Dispatches messages in 5 ms slices while loads are pending, giving up after 2000 slices,
    // about 10 s.
    for (int i = 0; i < 2000 && processor.pendingLoads.load() > 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // Index 1 is the minute-long zone, the one the waveform view is to draw.
    page->grid.selected = 1;
    page->showSelected();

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
    folder.deleteRecursively();
}
BENCHMARK (samplerFrame)->Unit (benchmark::kMillisecond);
} // namespace
