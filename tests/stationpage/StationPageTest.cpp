// The STATION page as a user meets it: layout, the sound maker, the chord line and
// the gold plates, on a real processor.
#include "StationRig.h"

#include "SaveScript.h"

#include "common/AllocationGuard.h"
#include "theory/Scales.h"
#include "sound/station/ChordPads.h"
#include "sound/station/SoundMaker.h"

#include <juce_audio_formats/juce_audio_formats.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
// Exercises the page through its real controls and checks three things against each other: the
// page's own fields, the processor's station state that the audio side reads, and the pixels or
// repaint areas that result. The page and the player talk through that shared state, so tests that
// need the player to react run audio blocks first and then pump the message loop for the page to
// follow.
class StationPage : public ::testing::Test
{
protected:
    StationRig rig;
    StationTab& page() { return *rig.page; }
    void click (juce::Button& b) { b.triggerClick(); pump (5); }
    // The button is found by the enum's value, so kindButtons has to keep the order of SoundKind.
    void chooseKind (SoundKind kind) { click (*page().kindButtons[(int) kind]); }
};

/** The user's music folder, made for one test and gone with it: the other tests of
    the process start from a home without one. */
struct MusicFolder
{
    MusicFolder() { folder.createDirectory(); }
    ~MusicFolder() { folder.deleteRecursively(); }
    const juce::File folder = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
};
} // namespace

TEST_F (StationPage, childrenSitAtTheirFixedPlaces)
{
    auto& p = page();
    // The bounds are relative to each child's parent. The plates touch: plate3 ends at 684 + 144 =
    // 828, where plate9 begins.
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> expected {
        { &p.noteBox, { 254, 112, 60, 28 } },       { &p.lengthKnob, { 28, 144, 72, 100 } },
        { &p.brightKnob, { 100, 144, 72, 100 } },   { &p.driveKnob, { 172, 144, 72, 100 } },
        { &p.tapeKnob, { 244, 144, 72, 100 } },     { &p.makeButton, { 30, 312, 111, 32 } },
        { &p.toSamplerButton, { 145, 312, 99, 32 } }, { &p.saveButton, { 248, 312, 66, 32 } },
        { &p.plate3, { 684, 48, 144, 180 } },       { &p.plate9, { 828, 48, 144, 180 } },
    };
    // Four to a row: button 5 is in column 1 of row 1, at x = 30 + 72 = 102 and y = 48 + 32 = 80.
    for (int i = 0; i < 8; ++i)
        expected.push_back ({ p.kindButtons[i], { 30 + 72 * (i % 4), 48 + 32 * (i / 4), 68, 28 } });
    // The last of the five starts at 30 + 176 = 206 and ends at 246, leaving 8 pixels before
    // noteBox at 254.
    for (int i = 0; i < 5; ++i)
        expected.push_back ({ p.toneButtons[i], { 30 + 44 * i, 112, 40, 28 } });
    for (int i = 0; i < 4; ++i)
        expected.push_back ({ p.shapeButtons[i], { 358 + 72 * i, 230, 68, 28 } });
    for (int i = 0; i < 3; ++i)
        expected.push_back ({ p.padButtons[i], { 362 + 96 * i, 272, 84, 84 } });
    // The third deck starts at 14 + 654 = 668 and ends at 986, in line with the right edge of the
    // plate card.
    for (int i = 0; i < 3; ++i)
        expected.push_back ({ p.deckViews[i], { 14 + 327 * i, 434, 318, 206 } });
    for (auto& [child, bounds] : expected)
        EXPECT_EQ (child->getBounds(), bounds) << child->getTitle() << " " << child->getName();

    // These are plain rectangles the page keeps for its painting, not child components, so they
    // are compared directly.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> areas[] {
        { p.makerCard, { 14, 6, 316, 420 } },      { p.chordCard, { 342, 6, 316, 420 } },
        { p.plateCard, { 670, 6, 316, 420 } },     { p.overviewArea, { 28, 248, 288, 56 } },
        { p.statusArea, { 28, 348, 288, 64 } },    { p.chordArtArea, { 356, 46, 288, 178 } },
        { p.chordTextArea, { 356, 364, 288, 48 } }, { p.plateTextArea, { 684, 238, 288, 174 } },
    };
    for (auto& [area, bounds] : areas)
        EXPECT_EQ (area, bounds);
}

TEST_F (StationPage, pitchControlsFollowTheKindAndTheNoteButton)
{
    auto& p = page();
    // Adds up the bools to count how many tone buttons can be pressed.
    const auto enabledTones = [&] { int n = 0; for (auto* b : p.toneButtons) n += b->isEnabled(); return n; };
    EXPECT_EQ (enabledTones(), 5);
    EXPECT_FALSE (p.noteBox.isEnabled());

    chooseKind (SoundKind::kick);
    EXPECT_EQ (enabledTones(), 0);
    EXPECT_FALSE (p.noteBox.isEnabled());

    // The note box needs both a kind with a pitch and the last tone button chosen. Returning to
    // tone alone brings back the five buttons but not the box.
    chooseKind (SoundKind::tone);
    EXPECT_EQ (enabledTones(), 5);
    EXPECT_FALSE (p.noteBox.isEnabled());
    click (*p.toneButtons[4]);
    EXPECT_TRUE (p.noteBox.isEnabled());

    // Fixes the tuning, so the frequencies expected below do not depend on the default.
    setParameter (*rig.processor, "a4", 440.0f);
    // Item ids are MIDI note numbers, and the synchronous notification updates spec before the
    // next line reads it.
    p.noteBox.setSelectedId (69, juce::sendNotificationSync);
    EXPECT_EQ (p.spec.freq, 440.0);
    p.noteBox.setSelectedId (60, juce::sendNotificationSync);
    // Nine semitones below A: 440 * 2^(-9/12) = 261.6256.
    EXPECT_NEAR (p.spec.freq, 261.6256, 1e-4);

    // A fixed tone replaces the frequency the note box had set, and locks the box again.
    click (*p.toneButtons[2]);
    EXPECT_EQ (p.spec.freq, 639.0);
    EXPECT_FALSE (p.noteBox.isEnabled());
}

TEST_F (StationPage, chordLineFollowsTheKeyAndRepaintsOnlyWhenItChanges)
{
    EXPECT_TRUE (page().chordText.startsWith ("In C Major:  3 = E,  6 = A,  9 = D\n"));

    rig.host->peer().repaints.clear();
    // Gives the page time to look at the key again; a repaint without a change of text would show
    // up here.
    pump (600);
    EXPECT_FALSE (rig.host->peer().repainted (page().chordTextArea)) << "an unchanged line is not repainted";

    // Roots count semitones from C = 0, so 2 is D. The page is not told directly and has to pick
    // the change up while the loop is pumped.
    setParameter (*rig.processor, "root", 2.0f);
    ASSERT_TRUE (pumpUntil ([&] { return page().chordText.startsWith ("In D Major:  3 = F#,  6 = B,  9 = E\n"); }));
    EXPECT_TRUE (rig.host->peer().repainted (page().chordTextArea));

    rig.host->peer().repaints.clear();
    click (*page().shapeButtons[2]); // the shape does not change the lowest notes
    pump (300);
    EXPECT_FALSE (rig.host->peer().repainted (page().chordTextArea));
}

TEST_F (StationPage, chordLineDrawsItsTwoLinesWholeInsideItsArea)
{
    auto& p = page();
    const auto area = p.chordTextArea;
    // The boxes are in page coordinates. They have to lie within chordTextArea, as the snapshots
    // below show nothing beyond it.
    const juce::Rectangle<int> boxes[] { p.chordLineBox (0), p.chordLineBox (1) };
    ASSERT_TRUE (area.contains (boxes[0].getUnion (boxes[1])));

    // A picture of the area without text. Any pixel that differs from it later counts as ink,
    // whatever the background looks like.
    p.chordText = {};
    const auto blank = p.createComponentSnapshot (area);

    // Every key, so the longest scale and note names are among them.
    for (int root = 0; root < 12; ++root)
        for (int scale = 0; scale < numScales; ++scale)
        {
            // Set by hand and painted at once. Pumping the loop in between could let the page put
            // back the line for its own key.
            p.chordText = chordLine (root, scale, ChordShape::automatic);
            const auto shot = p.createComponentSnapshot (area);
            juce::Rectangle<int> ink[2];
            bool outside = false;
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    if (shot.getPixelAt (x, y) == blank.getPixelAt (x, y))
                        continue;
                    // Snapshot pixels count from the area's corner, so (0, 0) stands for (356,
                    // 364) on the page.
                    const auto at = area.getPosition() + juce::Point<int> (x, y);
                    // Stray ink gets -1 and is only noted, so that the scan still finds the full
                    // extent of both lines.
                    const auto line = boxes[0].contains (at) ? 0 : boxes[1].contains (at) ? 1 : -1;
                    if (line < 0)
                        outside = true;
                    else
                        ink[line] = ink[line].isEmpty() ? juce::Rectangle<int> (at.x, at.y, 1, 1) : ink[line].getUnion ({ at.x, at.y, 1, 1 });
                }
            const auto what = p.chordText.replace ("\n", " / ");
            EXPECT_FALSE (outside) << "drawn outside the two line boxes (a third line?): " << what;
            // The bounds are strict, so at least one column must stay blank on either side. In an
            // area from 356 to 644, ink may start at 357 and its right edge may be 643 at most.
            // Text cut off at a side would touch it and fail.
            for (int line = 0; line < 2; ++line)
            {
                EXPECT_FALSE (ink[line].isEmpty()) << "line " << line << " is missing: " << what;
                // A line too wide for its box would be cut at the box's sides.
                EXPECT_GT (ink[line].getX(), area.getX()) << "line " << line << " runs out: " << what;
                EXPECT_LT (ink[line].getRight(), area.getRight()) << "line " << line << " runs out: " << what;
            }
        }
}

TEST_F (StationPage, makeAndPlayBuildsTheRecipeShowsItAndHandsItToThePlayer)
{
    auto& p = page();
    auto& station = rig.processor->station;
    click (p.makeButton);
    EXPECT_EQ (p.statusText, "Tone 369Hz, 2.0 s. TO SAMPLER adds it to your instrument.");
    EXPECT_EQ (p.madeSpec.seed, 370);
    // Two seconds at 48000 Hz.
    EXPECT_EQ (p.madeSound.getNumSamples(), 96000);
    EXPECT_EQ (p.madeRate, 48000.0);
    EXPECT_EQ (p.bars.size(), 120u);
    EXPECT_NEAR (p.madeSound.getMagnitude (0, p.madeSound.getNumSamples()), 0.891f, 1e-6f);
    // No block has run yet: with an idle player the click alone hands the sound over.
    EXPECT_EQ (station.soundState.load(), (int32_t) SoundState::playing);
    EXPECT_EQ (station.soundLength.load(), 96000);
    // A copy, because the next MAKE replaces madeSound.
    const auto first = p.madeSound;

    // A second MAKE while the first still plays: the player is asked to stop, then
    // gets the new sound.
    p.lengthKnob.slider.setValue (0.5);
    click (p.makeButton);
    EXPECT_EQ (p.madeSpec.seed, 371);
    // The player may still be reading the old sound, so the click can only ask for a stop. One
    // block lets the audio side give the sound up, and only then does the page, while pumped, hand
    // over the 0.5 * 48000 = 24000 new samples.
    EXPECT_EQ (station.soundState.load(), (int32_t) SoundState::stopRequested);
    rig.blocks (1);
    ASSERT_TRUE (pumpUntil ([&] { return station.soundState.load() == (int32_t) SoundState::playing; }));
    EXPECT_EQ (station.soundLength.load(), 24000);
    EXPECT_EQ (station.sound.getSample (0, 5000), p.madeSound.getSample (0, 5000));

    // Back to the first length, so that the two sounds can be compared sample by sample over all
    // 96000.
    p.lengthKnob.slider.setValue (2.0);
    click (p.makeButton);
    rig.blocks (1);
    pumpUntil ([&] { return station.soundState.load() == (int32_t) SoundState::playing; });
    bool differs = false;
    for (int i = 0; i < 96000 && ! differs; ++i)
        differs = first.getSample (0, i) != p.madeSound.getSample (0, i);
    EXPECT_TRUE (differs) << "each MAKE draws new noise";

    // Painted: the overview bars replace the hint.
    const auto shot = p.createComponentSnapshot (p.overviewArea);
    int pink = 0;
    for (int x = 0; x < shot.getWidth(); ++x)
        pink += shot.getPixelAt (x, shot.getHeight() / 2).getRed() > 0xF0;
    EXPECT_GT (pink, 100) << "one bar or more in every 2.4 pixels";
}

TEST_F (StationPage, toSamplerMapsTheMadeSoundOnItsNote)
{
    auto& p = page();
    // Nothing has been made yet, so both buttons must refuse with the same hint.
    click (p.toSamplerButton);
    EXPECT_EQ (p.statusText, "MAKE a sound first.");
    click (p.saveButton);
    EXPECT_EQ (p.statusText, "MAKE a sound first.");

    struct Case { SoundKind kind; bool note; const char* status; int low, high; };
    // A tone is spread six keys either side of its root, 60 - 6 = 54 to 60 + 6 = 66, while a kick
    // gets the single key 36.
    const Case cases[] {
        { SoundKind::tone, true, "Tone 261.626Hz is in the sampler on C3. Shape it there, then EXPORT PACK to share your instrument.", 54, 66 },
        { SoundKind::kick, false, "Kick is in the sampler on C1. Shape it there, then EXPORT PACK to share your instrument.", 36, 36 },
    };
    setParameter (*rig.processor, "a4", 440.0f);
    for (const auto& c : cases)
    {
        // The kind has to come first: the tone buttons are disabled for kinds without a pitch.
        chooseKind (c.kind);
        if (c.note)
            click (*p.toneButtons[4]);
        p.lengthKnob.slider.setValue (0.2);
        click (p.makeButton);
        click (p.toSamplerButton);
        EXPECT_EQ (p.statusText, c.status);
        // Read before the next round adds a zone, since growing the list could leave this
        // reference dangling.
        const auto& zone = rig.processor->requestedZones.back();
        EXPECT_EQ (zone.lowKey, c.low);
        EXPECT_EQ (zone.highKey, c.high);
        EXPECT_TRUE (juce::File (zone.file).existsAsFile());
    }
}

TEST_F (StationPage, saveWavWritesTheSoundOfThePressUnderTheReturnedName)
{
    ScriptedDialogs dialogs;
    auto& p = page();
    click (p.makeButton);
    click (p.saveButton);
    EXPECT_EQ (dialogs.title, "Save the sound as a WAV");
    EXPECT_EQ (dialogs.proposed, juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Tone 369Hz.wav"))
        << "with no music folder yet the dialog starts at home";

    // A MAKE while the dialog is open does not change what is written.
    p.lengthKnob.slider.setValue (0.5);
    click (p.makeButton);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("saved");
    // The name has a dot of its own. Treating ".626Hz" as an extension and replacing it would give
    // "Tone 261.wav", so .wav has to be appended to the whole name.
    dialogs.choose (folder.getChildFile ("Tone 261.626Hz"));
    EXPECT_EQ (p.statusText, "Saved Tone 261.626Hz");
    const auto written = folder.getChildFile ("Tone 261.626Hz.wav");
    ASSERT_TRUE (written.existsAsFile());
    const auto info = soxi (written);
    EXPECT_EQ (info.bits, 24);
    EXPECT_EQ (info.rate, 48000);
    EXPECT_EQ (info.channels, 2);
    EXPECT_EQ (info.samples, 96000) << "the two-second sound of the press, not the newer half second";

    // With a music folder the dialog starts there.
    const MusicFolder music;
    click (p.saveButton);
    EXPECT_EQ (dialogs.proposed.getParentDirectory(), music.folder);
    // An extension in capitals counts as one already, so no second .wav is added.
    dialogs.choose (folder.getChildFile ("LOUD.WAV"));
    EXPECT_TRUE (folder.getChildFile ("LOUD.WAV").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("LOUD.WAV.wav").exists());
}

TEST_F (StationPage, anExistingFileTheDialogDidNotWarnAboutIsReplacedOnlyOnYes)
{
    ScriptedDialogs dialogs;
    auto& p = page();
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("keep");
    const auto existing = folder.getChildFile ("mine.wav");
    folder.createDirectory();
    // Text instead of audio, so that any write to the file is easy to tell.
    existing.replaceWithText ("not a sound");

    click (p.makeButton);
    click (p.saveButton);
    // Emptied so that a wrong "Saved" after the refusal would be seen.
    p.statusText = {};
    // The user typed "mine", but the file to be written is mine.wav. A file dialog checking the
    // typed name would not have found it, hence the page's own question, which names the full
    // file.
    dialogs.choose (folder.getChildFile ("mine"));
    EXPECT_EQ (dialogs.askedAbout, existing);
    dialogs.answer (false);
    EXPECT_EQ (existing.loadFileAsString(), "not a sound");
    EXPECT_TRUE (p.statusText.isEmpty());

    click (p.saveButton);
    dialogs.choose (folder.getChildFile ("mine"));
    dialogs.answer (true);
    EXPECT_EQ (p.statusText, "Saved mine");
    // The refused save leaves nothing behind that blocks a second try, and the text is now a
    // two-second sound.
    EXPECT_EQ (soxi (existing).samples, 96000);
}

TEST_F (StationPage, platesShowTheirReadOutAndDriveTheEffectOnlyWhileHeld)
{
    auto& p = page();
    auto& station = rig.processor->station;
    EXPECT_TRUE (p.plateReadOut().startsWith ("Hold a plate while something plays."));

    // Pressed at the very top and let go at once: the jitter alone.
    rig.host->mouse (rig.host->getLocalPoint (&p.plate9, juce::Point<int> (72, 0)), true);
    EXPECT_EQ (station.plateActive.load(), 1.0f);
    EXPECT_LE (station.plateStatic.load(), 0.02f);
    // The wide tolerances leave room for the jitter. The checks further down, at the bottom of the
    // plate, allow next to none.
    EXPECT_NEAR (station.plateFilterHz.load(), 9300.0f, 230.0f);
    EXPECT_NEAR (station.platePulseRate.load(), 9.0f, 0.08f);
    EXPECT_NEAR (station.plateFeedback.load(), 0.3f, 0.013f);
    EXPECT_EQ (p.plateReadOut(), p.plate9.plateText);
    rig.host->mouse (rig.host->getLocalPoint (&p.plate9, juce::Point<int> (72, 0)), false);
    EXPECT_EQ (station.plateActive.load(), 0.0f);
    EXPECT_LE (station.plateStatic.load(), 0.02f) << "the values stay after a release";
    EXPECT_TRUE (p.plate9.plateText.isEmpty());

    // Held 1.5 s at the bottom, by the keyboard.
    for (auto* plate : { &p.plate3, &p.plate9 })
    {
        EXPECT_TRUE (plate->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        plate->touch = { 72.0f, 180.0f };
        // Moves the start of the press 1.5 s into the past instead of waiting, then update() works
        // out the values as if that time had gone by.
        plate->pressStartMs -= 1500.0;
        plate->update();
        EXPECT_NEAR (station.plateStatic.load(), 0.8f, 1e-6f);
        EXPECT_NEAR (station.plateFilterHz.load(), 300.0f, 0.01f);
        EXPECT_NEAR (station.platePulseRate.load(), 6.0f, 1e-5f);
        EXPECT_NEAR (station.plateFeedback.load(), 0.78f, 1e-6f);
    }
    EXPECT_EQ (p.plateReadOut(), p.plate3.plateText) << "plate 3 wins while both are held";
    // A second key press releases the plate, and it need not be the same key: Return pressed it,
    // Space lets go. The read-out then passes to plate 9, which is still held.
    EXPECT_TRUE (p.plate3.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (p.plate3.pressed);
    EXPECT_EQ (p.plateReadOut(), p.plate9.plateText);

    // Returning false leaves the key to others. Return with Shift held is turned down like any
    // other key.
    EXPECT_FALSE (p.plate3.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (p.plate3.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (p.plate3.pressed);

    p.plate9.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (p.plate9.pressed) << "losing the keyboard focus lets go";
    // Plate 3 was let go earlier, so with plate 9 gone nothing holds the effect.
    EXPECT_EQ (station.plateActive.load(), 0.0f);

    EXPECT_TRUE (p.plate3.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (station.plateActive.load(), 1.0f);
    p.setVisible (false);
    EXPECT_FALSE (p.plate3.pressed) << "a hidden page lets go of its plates";
    EXPECT_EQ (station.plateActive.load(), 0.0f);
}

TEST_F (StationPage, theAudioThreadAllocatesNothingWhileThePageDrivesEverything)
{
    auto& p = page();
    click (p.makeButton);
    EXPECT_TRUE (p.plate3.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The pad stays held through the measured blocks and is released at the very end.
    rig.host->mouse (rig.centreOf (*p.padButtons[1]), true);
    click (p.deckViews[0]->recButton);
    click (p.deckViews[1]->recButton);
    // Deck 1 gets a take of 80 * 256 = 20480 samples to play, while deck 0 goes on recording.
    rig.blocks (80);
    click (p.deckViews[1]->stopButton);
    rig.blocks (1);
    click (p.deckViews[1]->playButton);

    // Both buffers are created before the guard, so their own memory is not counted.
    juce::AudioBuffer<float> audio (2, 256);
    auto midi = reservedMidiBuffer();
    {
        // The test thread plays the audio thread here, and only the blocks inside this scope are
        // measured.
        AllocationGuard guard;
        for (int i = 0; i < 50; ++i)
        {
            audio.clear();
            midi.clear();
            rig.processor->processBlock (audio, midi);
        }
        EXPECT_EQ (guard.allocations(), 0u);
    }
    // Everything must still be running, or the count above would prove little. The sound has 96000
    // samples and 131 blocks use 33536; deck 1's 20480 samples outlast the 50 * 256 = 12800
    // measured.
    EXPECT_EQ (rig.processor->station.soundState.load(), (int32_t) SoundState::playing);
    EXPECT_EQ (rig.processor->station.decks[1].state.load(), (int32_t) DeckState::playing);
    EXPECT_GT (audio.getMagnitude (0, 0, 256), 0.0f);
    rig.host->mouse (rig.centreOf (*p.padButtons[1]), false);
}

TEST_F (StationPage, aPlateHeldByTheMouseStaysHeldWhenTheWindowHandsTheFocusOn)
{
    // The first press after a dialog (SAVE WAV's): the window has the focus again at
    // the press, so the plate takes it, and the window's focus-in arrives just after
    // and hands it to the window itself (a top-level window wants the focus).
    auto& host = *rig.host;
    auto& plate = page().plate9;
    host.setWantsKeyboardFocus (true);
    host.grabKeyboardFocus();
    host.peer().focused = false; // the dialog has the focus
    host.peer().handleFocusLoss();
    host.peer().focused = true; // the press asks for it back, and has it at once

    // The middle of the plate, which is 144 by 180.
    const auto at = host.getLocalPoint (&plate, juce::Point<int> (72, 90));
    host.mouse (at, true);
    ASSERT_TRUE (plate.pressed);
    // The host takes the focus here and the plate loses it. For a plate held by a key that means
    // letting go, but one held by the mouse has to wait for the button's release.
    host.peer().handleFocusGain();
    EXPECT_TRUE (plate.pressed) << "the plate is let go while the mouse still holds it";
    EXPECT_EQ (rig.processor->station.plateActive.load(), 1.0f);
    host.mouse (at, false);
    EXPECT_FALSE (plate.pressed) << "the release lets go";
    EXPECT_EQ (rig.processor->station.plateActive.load(), 0.0f);
}

TEST_F (StationPage, closingThePageWhileAPlateIsHeldSwitchesTheEffectOff)
{
    EXPECT_TRUE (page().plate9.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (rig.processor->station.plateActive.load(), 1.0f);
    // The station belongs to the processor and outlives the page, so the page has to clear
    // plateActive on its way out or the effect would stay on with nothing left to release it.
    rig.destroyPage();
    EXPECT_EQ (rig.processor->station.plateActive.load(), 0.0f);
}
