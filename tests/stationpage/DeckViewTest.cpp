// The tape deck panels on a real processor: commands, time line, lamp and bar, and
// the take handed to the sampler or saved.
#include "SaveScript.h"
#include "StationRig.h"

#include "editor/look/Palettes.h"
#include "editor/sampler/SamplerTab.h"

using namespace murmel;
using namespace murmel::test;

namespace
{
// Drives three deck panels through their own buttons while the test itself feeds the processor
// audio blocks, then compares the deck's state with what the panel says and paints. A button press
// only leaves a command, which the deck takes up when the next block is processed. Most tests
// therefore alternate click and rig.blocks, and pump the message loop when the panel has to notice
// a change by itself.
class DeckPanels : public ::testing::Test
{
protected:
    StationRig rig;
    DeckView& view (int i) { return *rig.page->deckViews[i]; }
    Deck& deck (int i) { return rig.processor->station.decks[(size_t) i]; }
    // triggerClick posts the click to the message loop, so without the pump the button's handler
    // would not have run when the next line looks.
    void click (juce::Button& b) { b.triggerClick(); pump (5); }

    /** Records a second of the Station's sound on deck i and stops. */
    void recordASecond (int i)
    {
        // The first block after the press is already recorded and the block after STOP adds
        // nothing, so the take is exactly 188 * 256 = 48128 samples, just over a second at 48000
        // Hz.
        click (view (i).recButton);
        rig.blocks (188);
        click (view (i).stopButton);
        rig.blocks (1);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_EQ (deck (i).state.load(), (int32_t) DeckState::idle);
    }

    juce::Colour pixel (int i, juce::Point<int> at)
    {
        // Paints the whole panel anew for each pixel read, so the colour reflects the deck's state
        // now, whatever was last drawn on screen. Coordinates are the panel's own.
        return view (i).createComponentSnapshot (view (i).getLocalBounds()).getPixelAt (at.x, at.y);
    }
    /** A point of the lamp's face beside its white highlight. */
    juce::Point<int> lamp (int i) { return { view (i).artArea.getX() + 13, view (i).artArea.getBottom() + 10 }; }
    // The bar lies just under the time text. With timeArea at (134, 40, 170, 20), fraction 0.2
    // gives x = 134 + 34 = 168 and y = 60 + 5 = 65.
    juce::Point<int> bar (int i, float fraction)
    {
        const auto& t = view (i).timeArea;
        return { t.getX() + (int) (fraction * (float) t.getWidth()), t.getBottom() + 5 };
    }
};

// Compares channel by channel and ignores alpha. The lamp checks pass a wider tolerance than the
// bar checks.
bool near (juce::Colour a, juce::Colour b, int tolerance = 12)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST_F (DeckPanels, aFreshDeckShowsAnEmptyTapeAndADarkLamp)
{
    EXPECT_EQ (view (0).timeLine(), "0:00.0 / 0:20.0");
    EXPECT_TRUE (near (pixel (0, bar (0, 0.05f)), col::card2));
    EXPECT_TRUE (near (pixel (0, lamp (0)), col::card2.brighter (0.4f), 30));

    // Both button rows span x = 136 to 302 with gaps of 4 pixels: 136 + 52 + 4 = 192, 192 + 52 + 4
    // = 248, and below them 136 + 98 + 4 = 238.
    const std::pair<juce::Component*, juce::Rectangle<int>> places[] {
        { &view (0).recButton, { 136, 74, 52, 28 } },        { &view (0).playButton, { 192, 74, 52, 28 } },
        { &view (0).stopButton, { 248, 74, 54, 28 } },       { &view (0).toSamplerButton, { 136, 110, 98, 28 } },
        { &view (0).saveButton, { 238, 110, 64, 28 } },
    };
    for (auto& [button, bounds] : places)
        EXPECT_EQ (button->getBounds(), bounds);
    EXPECT_EQ (view (0).artArea, juce::Rectangle<int> (14, 40, 112, 118));
    EXPECT_EQ (view (0).timeArea, juce::Rectangle<int> (134, 40, 170, 20));
    EXPECT_EQ (view (0).statusArea, juce::Rectangle<int> (134, 144, 170, 48));
    EXPECT_EQ (view (2).recButton.getTitle(), "Flat deck: record");
}

TEST_F (DeckPanels, recordingAtFiveSecondsFillsAQuarterOfTheBarInRed)
{
    // The state is written straight into the deck and no block is run, so the panel is tested
    // alone, at an exact position.
    deck (1).state.store ((int32_t) DeckState::recording);
    // 240000 / 48000 = 5 s, a quarter of the 20 s tape. The bar is then filled up to fraction
    // 0.25, and the probes at 0.2 and 0.3 fall on either side of that edge.
    deck (1).playPosition.store (240000);
    EXPECT_EQ (view (1).timeLine(), "REC  0:05.0 / 0:20.0");
    EXPECT_TRUE (near (pixel (1, bar (1, 0.2f)), juce::Colour (0xFFFF5A6E)));
    EXPECT_TRUE (near (pixel (1, bar (1, 0.3f)), col::card2));
    EXPECT_TRUE (near (pixel (1, lamp (1)), juce::Colour (0xFFFF3A4E).brighter (0.4f), 30));
}

TEST_F (DeckPanels, recordStopAndPlayFollowTheDeck)
{
    click (view (0).playButton);
    rig.blocks (1);
    EXPECT_EQ (deck (0).state.load(), (int32_t) DeckState::idle) << "PLAY on an empty deck does nothing";

    click (view (0).recButton);
    EXPECT_EQ (view (0).statusText, "Recording the station's sound...");
    rig.blocks (2);
    EXPECT_TRUE (view (0).timeLine().startsWith ("REC  0:00."));
    // Together with the two blocks above this makes 188, a take of 48128 samples, shown as 0:01.0.
    rig.blocks (186);
    click (view (0).stopButton);
    EXPECT_TRUE (view (0).statusText.isEmpty());
    rig.blocks (1);
    // At rest the first figure is the length of the take, while the second stays the length of the
    // tape.
    EXPECT_EQ (view (0).timeLine(), "0:01.0 / 0:20.0");

    click (view (0).playButton);
    // 100 * 256 = 25600 samples, or 0.53 s. That fills under 3 percent of the bar, which is why
    // the mint is looked for at fraction 0.01.
    rig.blocks (100);
    EXPECT_EQ (deck (0).state.load(), (int32_t) DeckState::playing);
    EXPECT_TRUE (view (0).timeLine().startsWith ("PLAY  0:00.5")) << view (0).timeLine();
    EXPECT_TRUE (near (pixel (0, lamp (0)), col::mint.brighter (0.4f), 30));
    EXPECT_TRUE (near (pixel (0, bar (0, 0.01f)), col::mint));
    // 200 blocks are 51200 samples, more than the 48128 of the take, so playback has run off its
    // end.
    rig.blocks (100);
    EXPECT_EQ (deck (0).state.load(), (int32_t) DeckState::idle) << "the take plays once";
}

TEST_F (DeckPanels, aRecordingThatStopsByItselfNoLongerSaysItIsRecording)
{
    click (view (2).recButton);
    // 3750 blocks are exactly 960000 samples, the full tape; the extra block shows that recording
    // goes no further.
    rig.blocks (3751); // twenty seconds and a little
    EXPECT_EQ (deck (2).state.load(), (int32_t) DeckState::idle);
    EXPECT_EQ (deck (2).length.load(), 960000);
    // Forgets the earlier drawing, so that a repaint found below belongs to the moment the text
    // was dropped.
    rig.host->peer().repaints.clear();
    EXPECT_TRUE (pumpUntil ([&] { return view (2).statusText.isEmpty(); }));
    EXPECT_EQ (view (2).timeLine(), "0:20.0 / 0:20.0");
    EXPECT_TRUE (rig.host->peer().repainted (rig.host->getLocalArea (&view (2), view (2).statusArea)))
        << "the status line is drawn again without its text";
}

TEST_F (DeckPanels, theLampTimeAndBarAreDrawnAgainWhenTheDeckMoves)
{
    // Lets the drawing of the newly opened page finish before repaints are counted.
    pump (300);
    auto& peer = rig.host->peer();
    // The two equal corners make an empty rectangle, which expanded (2) turns into a 4 by 4 box
    // around the point, in the host's coordinates.
    const auto around = [&] (juce::Point<int> p)
    { return rig.host->getLocalArea (&view (1), juce::Rectangle<int> (p, p).expanded (2)); };
    const auto lampArea = around (lamp (1)), barArea = around (bar (1, 0.5f));
    const auto timeArea = rig.host->getLocalArea (&view (1), view (1).timeArea);

    // Idle, the panel shows the same thing tick after tick.
    peer.repaints.clear();
    pump (350);
    EXPECT_FALSE (peer.repainted (rig.host->getLocalArea (&view (1), view (1).getLocalBounds())));

    click (view (1).recButton);
    rig.blocks (2);
    // The click has pumped the loop and may have drawn something already; only what follows the
    // audio blocks should count.
    peer.repaints.clear();
    EXPECT_TRUE (pumpUntil ([&] { return peer.repainted (lampArea) && peer.repainted (timeArea); }))
        << "recording lights the lamp and counts the time";

    // Every poll while recording finds a new time and fills more of the bar.
    rig.blocks (20);
    // About 22 blocks, 0.12 s, fill roughly one pixel of the bar, yet the probe sits at its
    // middle. The repaint has to cover the bar as a whole and not just the newly filled sliver.
    peer.repaints.clear();
    EXPECT_TRUE (pumpUntil ([&] { return peer.repainted (barArea) && peer.repainted (timeArea); }));
    EXPECT_FALSE (peer.repainted (rig.host->getLocalArea (&view (0), view (0).getLocalBounds())))
        << "an idle deck beside it draws nothing";
}

TEST_F (DeckPanels, aTakeGoesToTheSamplerOnlyFromASettledDeck)
{
    ScriptedDialogs dialogs;
    // The empty case must come first, since the later ones record on the same deck. "Command
    // pending" differs from "recording" only in running no block, so the deck has not yet taken up
    // the press.
    const std::pair<const char*, std::function<void()>> busy[] {
        { "empty", [] {} },
        { "recording", [&] { click (view (2).recButton); rig.blocks (1); } },
        { "command pending", [&] { click (view (2).recButton); } },
        { "playing", [&] { click (view (2).playButton); rig.blocks (1); } },
    };
    for (const auto& [name, makeBusy] : busy)
    {
        if (juce::String (name) != "empty")
            recordASecond (2);
        makeBusy();
        const auto zones = rig.processor->requestedZones.size();
        for (auto* button : { &view (2).toSamplerButton, &view (2).saveButton })
        {
            // Cleared before each button, so the message found is the answer to this very click.
            view (2).statusText = {};
            click (*button);
            EXPECT_EQ (view (2).statusText, "Record something, then STOP first.") << name;
        }
        EXPECT_EQ (rig.processor->requestedZones.size(), zones) << name;
        EXPECT_EQ (dialogs.pendingChoice, nullptr) << name << ": no dialog opens";
        // Brings the deck back to rest for the next round, whichever state the case left it in.
        click (view (2).stopButton);
        rig.blocks (1);
    }
}

TEST_F (DeckPanels, toSamplerMapsTheTakeAroundMiddleCAndTheSamplerPageShowsIt)
{
    SamplerTab sampler (*rig.processor);
    recordASecond (2);
    click (view (2).toSamplerButton);
    EXPECT_EQ (view (2).statusText, "In the sampler on C3 (see the SAMPLER tab).");
    const auto zone = rig.processor->requestedZones.back();
    EXPECT_EQ (juce::File (zone.file).getFileName(), "Tape Flat.wav");
    // The take sits on key 60 and reaches six keys either way, 54 to 66.
    EXPECT_EQ (zone.root, 60);
    EXPECT_EQ (zone.lowKey, 54);
    EXPECT_EQ (zone.highKey, 66);

    // Has to be an ASSERT, because back() on an empty list is undefined.
    ASSERT_TRUE (pumpUntil ([&] { return ! sampler.grid.zones.empty(); }));
    EXPECT_EQ (juce::File (sampler.grid.zones.back().file).getFileName(), "Tape Flat.wav");
}

TEST_F (DeckPanels, saveWavWritesTheTakeOfThePressAsTwentyFourBitStereo)
{
    ScriptedDialogs dialogs;
    recordASecond (0);
    click (view (0).saveButton);
    EXPECT_EQ (dialogs.title, "Save the tape as a WAV");
    EXPECT_EQ (dialogs.proposed, juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Tape Silver.wav"));

    // The deck records again while the dialog is open: the take of the press is written.
    click (view (0).recButton);
    rig.blocks (2);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tapes");
    // The name is given without an extension: the file gets .wav added, while the status line
    // shows the bare name.
    dialogs.choose (folder.getChildFile ("my take"));
    EXPECT_EQ (view (0).statusText, "Saved my take");
    const auto info = soxi (folder.getChildFile ("my take.wav"));
    EXPECT_EQ (info.bits, 24);
    EXPECT_EQ (info.rate, 48000);
    EXPECT_EQ (info.channels, 2);
    // The length of the first take. Had the new recording been written, it would be 2 * 256 = 512
    // samples.
    EXPECT_EQ (info.samples, 188 * 256);
}
