// The SAMPLER, FX, BOARD and STATION pages at rest, and the Taste Test waiting for
// START: shown in a window, on a prepared processor playing silence, nothing touched.
// Their timers keep running, but a tick that finds nothing new must not ask the window
// to draw anything: at rest the window is drawn only for the editor's own animation.
#include "editor/Editor.h"
#include "editor/board/BoardTab.h"
#include "editor/fx/FxTab.h"
#include "editor/look/CandyLook.h"
#include "editor/sampler/SamplerTab.h"
#include "editor/station/StationTab.h"
#include "processor/MurmelProcessor.h"

#include "common/ProcessorFixture.h"
#include "common/PeerHost.h"

#include <gtest/gtest.h>

#include <functional>

using namespace murmel;
using namespace murmel::test;

namespace
{
struct PageCase
{
    const char* name;
    std::function<std::unique_ptr<Page> (Processor&)> make;
};

void PrintTo (const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase pageCases[] {
    { "SAMPLER", [] (Processor& p) { return std::unique_ptr<Page> (new SamplerTab (p)); } },
    { "FX", [] (Processor& p) { return std::unique_ptr<Page> (new FxTab (p)); } },
    { "BOARD", [] (Processor& p) { return std::unique_ptr<Page> (new BoardTab (p)); } },
    { "STATION", [] (Processor& p) { return std::unique_ptr<Page> (new StationTab (p)); } },
};

class PageAtRest : public ::testing::TestWithParam<PageCase>
{
protected:
    PageAtRest()
    {
        processor->prepareToPlay (48000.0, 512);
        page = GetParam().make (*processor);
        page->setLookAndFeel (&look());
        page->setBounds (0, 0, 1000, 646);
        host = std::make_unique<PeerHost> (*page, 1000, 646);
    }

    ~PageAtRest() override
    {
        host = nullptr;
        page->setLookAndFeel (nullptr);
        page = nullptr;
        processor->releaseResources();
    }

    /** Runs the message loop for ms while the audio thread plays silence, and ticks
        the page as the editor's animation timer does. */
    void rest (int ms)
    {
        juce::AudioBuffer<float> audio (2, 512);
        for (int waited = 0; waited < ms; waited += 10)
        {
            audio.clear();
            auto midi = reservedMidiBuffer();
            processor->processBlock (audio, midi);
            page->tick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    }

    std::unique_ptr<Processor> processor = makeStandaloneProcessor();
    std::unique_ptr<Page> page;
    std::unique_ptr<PeerHost> host;
};
} // namespace

TEST_P (PageAtRest, itsTimersDrawNothingWhileNothingChanges)
{
    // What a freshly shown page draws once (its first paint, a late layout) is
    // allowed; after that, three ticks of the slowest timer go by.
    rest (600);
    host->peer().repaints.clear();
    rest (800);

    juce::String drawn;
    for (auto& r : host->peer().repaints)
        drawn << r.toString() << "; ";
    EXPECT_TRUE (host->peer().repaints.empty()) << "repainted at rest: " << drawn;
}

INSTANTIATE_TEST_SUITE_P (Pages, PageAtRest, ::testing::ValuesIn (pageCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// The Taste Test open over the Voice page, waiting for START: the editor's sparks
// still show through its darkened backdrop, but none shows through its card, so a
// tick repaints only around the sparks beside the card, as at rest.
TEST (TasteTestAtRest, theTicksRepaintNothingOfItsCardAndLittleElse)
{
    auto processor = makeStandaloneProcessor();
    processor->prepareToPlay (48000.0, 512);
    {
        Editor editor (*processor);
        editor.stopTimer();
        PeerHost host (editor, editor.getWidth(), editor.getHeight());
        editor.openTaste();
        ASSERT_NE (editor.getOverlay(), nullptr);
        {
            juce::Image frame (juce::Image::RGB, host.getWidth(), host.getHeight(), false);
            juce::Graphics g (frame);
            host.paintEntireComponent (g, true);
        }

        // The card, clear of its rounded corners and shadow.
        const juce::Rectangle<int> card ((editor.getWidth() - 560) / 2 + 16, (editor.getHeight() - 400) / 2 + 16, 528, 368);
        const auto window = (double) editor.getWidth() * editor.getHeight();
        juce::AudioBuffer<float> audio (2, 512);
        for (int tick = 0; tick < 36; ++tick)
        {
            host.peer().repaints.clear();
            audio.clear();
            auto midi = reservedMidiBuffer();
            processor->processBlock (audio, midi);
            editor.timerCallback();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

            juce::RectangleList<int> asked;
            for (auto& r : host.peer().repaints)
                asked.add (r);
            double pixels = 0.0;
            for (auto r : asked)
                pixels += (double) r.getWidth() * r.getHeight();
            EXPECT_FALSE (asked.intersectsRectangle (card)) << "tick " << tick << " repaints " << asked.getBounds().toString();
            EXPECT_LT (pixels / window, 0.1) << "tick " << tick << " repaints " << asked.getBounds().toString();
        }
    }
    processor->releaseResources();
}

TEST (SamplerStatusLine, isDrawnAgainWhenALoadStartsAndEnds)
{
    // The loads are counted by the loader's threads; the page's timer is what sees them.
    auto processor = makeStandaloneProcessor();
    processor->prepareToPlay (48000.0, 512);
    SamplerTab page (*processor);
    page.setLookAndFeel (&look());
    page.setBounds (0, 0, 1000, 646);
    {
        PeerHost host (page, 1000, 646);
        auto& peer = host.peer();
        const juce::Rectangle<int> statusLine (406, 12, 568, 22);
        const auto pump = [] (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); };
        const auto repaintedWithin = [&] (int ms)
        {
            for (int waited = 0; waited < ms && ! peer.repainted (statusLine); waited += 10)
                pump (10);
            return peer.repainted (statusLine);
        };
        pump (300);

        peer.repaints.clear();
        processor->pendingLoads.fetch_add (1);
        EXPECT_TRUE (repaintedWithin (1000)) << "\"Loading samples...\" is drawn";

        peer.repaints.clear();
        processor->pendingLoads.fetch_sub (1);
        EXPECT_TRUE (repaintedWithin (1000)) << "the status is drawn back";

        peer.repaints.clear();
        pump (600);
        EXPECT_FALSE (peer.repainted (statusLine));
    }
    page.setLookAndFeel (nullptr);
}
