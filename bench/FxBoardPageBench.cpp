#include "editor/board/BoardTab.h"
#include "editor/fx/FxTab.h"
#include "editor/look/CandyLook.h"
#include "processor/MurmelProcessor.h"

#include <benchmark/benchmark.h>

// The FX and BOARD pages alone, painted as the editor paints them on every animation
// tick; "ofTick" is the share of the 83 ms tick that one page paint takes.
namespace
{
template <typename PageType>
void pagePaint (benchmark::State& state, bool learning)
{
    murmel::Processor processor;
    PageType page (processor);
    page.setLookAndFeel (&murmel::look());
    page.setBounds (0, 74, 1000, 646);
    page.setVisible (true);
    if constexpr (std::is_same_v<PageType, murmel::BoardTab>)
        if (learning)
            page.learnButton.setToggleState (true, juce::sendNotification);

    juce::Image frame (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    {
        juce::Graphics g (frame);
        page.paintEntireComponent (g, true);
    }

    for (auto _ : state)
    {
        juce::Graphics g (frame);
        page.tick();
        if constexpr (std::is_same_v<PageType, murmel::BoardTab>)
            page.timerCallback(); // in learn mode every timer tick repaints the items
        page.paintEntireComponent (g, true);
    }
    state.counters["ofTick"] = benchmark::Counter ((double) state.iterations() * 0.083,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    page.setLookAndFeel (nullptr);
}

void fxPage (benchmark::State& state) { pagePaint<murmel::FxTab> (state, false); }
void boardPage (benchmark::State& state) { pagePaint<murmel::BoardTab> (state, false); }
void boardPageLearning (benchmark::State& state) { pagePaint<murmel::BoardTab> (state, true); }

BENCHMARK (fxPage)->Unit (benchmark::kMillisecond);
BENCHMARK (boardPage)->Unit (benchmark::kMillisecond);
BENCHMARK (boardPageLearning)->Unit (benchmark::kMillisecond);
} // namespace
