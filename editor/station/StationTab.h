#pragma once

#include "editor/Page.h"
#include "editor/controls/PlainKnob.h"
#include "editor/station/ChordPad.h"
#include "editor/station/DeckView.h"
#include "editor/station/TouchPlate.h"
#include "sound/station/ChordPads.h"
#include "sound/station/SoundRecipe.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace murmel
{

class Processor;

/** The STATION page: the sound maker, the chord machine with its three hold-to-play
    pads, the gold touch plates, and the three tape decks beneath them. Message thread
    only; it reaches the audio thread through the one-shot sound hand-over, the plate
    values, the deck commands and the UI MIDI queue. */
class StationTab : public Page,
                   private juce::Timer
{
public:
    explicit StationTab (Processor&);
    ~StationTab() override;

    void resized() override;
    void visibilityChanged() override;

    /** The sound maker's pitch from the pitch buttons, and which pitch controls apply. */
    void refreshPitch();

    /** Plays the made sound once through the processor's one-shot player, asking a
        playing sound to stop and retrying every 30 ms (21 retries at most). */
    void audition (int attempt);

    /** The chord pad plays now, lowest first; returns how many (out holds 8). */
    int chordNotes (int pad, int* out) const;

    /** Ends the pad's sounding chord, if any, and starts its current one, when the
        UI MIDI queue has room for it and for the note-offs of every held note. */
    void startChord (int pad);

    /** Where line 0 or 1 of the chord line is drawn: two lines centred in chordTextArea. */
    juce::Rectangle<int> chordLineBox (int line) const;

    /** What the plate read-out shows: the held plate's values (plate 3 first), or the hint. */
    juce::String plateReadOut() const;

    Processor& processor;
    juce::OwnedArray<juce::TextButton> kindButtons, toneButtons, shapeButtons;
    juce::OwnedArray<ChordPad> padButtons;
    juce::ComboBox noteBox;
    PlainKnob lengthKnob, brightKnob, driveKnob, tapeKnob;
    juce::TextButton makeButton { "MAKE & PLAY" }, toSamplerButton { "TO SAMPLER" }, saveButton { "SAVE WAV" };
    TouchPlate plate3, plate9;
    juce::OwnedArray<DeckView> deckViews;
    SoundSpec spec, madeSpec;
    juce::AudioBuffer<float> madeSound;
    double madeRate = 48000.0;
    std::vector<float> bars;
    int32_t seedCounter = 369;
    juce::String statusText, chordText;
    juce::Rectangle<int> makerCard, chordCard, plateCard, overviewArea, statusArea, chordArtArea, chordTextArea,
        plateTextArea;
    bool padHeld[numChordPads] {};
    bool padPressed[numChordPads] {}; // the sounding chord belongs to a press, which ends it
    int32_t padNotes[numChordPads][6] {};
    int32_t padCount[numChordPads] {};
    int32_t padChannel[numChordPads] {};
    uint32_t padChord[numChordPads] {}; // counts each pad's chords, so a click's end finds its own
    std::unique_ptr<juce::FileChooser> chooser;

private:
    void buildSoundMaker();
    void buildChordMachine();
    void makeAndPlay();
    void sendToSampler();
    void saveSound();
    ChordShape shape() const;
    void endChord (int pad);
    void padStateChanged (int pad);
    void padClicked (int pad);
    void endAfterAClick (int pad); // the pad's chord ends 600 ms from now, unless replaced
    float rawValue (const char* id) const;
    void repaintClipped (juce::Rectangle<int> area);

    void timerCallback() override;
    void paintStatic (juce::Graphics&) override;
    void paintLive (juce::Graphics&) override;
    void paintOverview (juce::Graphics&);
    void paintChordLine (juce::Graphics&);

    uint32_t auditionRequest = 0; // only the newest MAKE keeps retrying

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StationTab)
};

} // namespace murmel
