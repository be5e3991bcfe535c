// The SOUND MAKER card of the STATION page: the recipe controls, MAKE & PLAY, the
// hand-over to the one-shot player, TO SAMPLER and SAVE WAV.
#include "editor/station/StationTab.h"

#include "editor/look/NoteName.h"
#include "editor/look/Palettes.h"
#include "editor/station/SaveWavDialog.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "sound/station/SoundMaker.h"

namespace murmel
{
namespace
{
// A radio group covers the buttons of one parent, and kinds and pitches share this page. With one
// id for both, choosing a pitch would switch the kind off.
constexpr int kindGroup = 3690, pitchGroup = 3691;
const juce::String nothingMadeText = "MAKE a sound first.";
} // namespace

void StationTab::buildSoundMaker()
{
    for (int i = 0; i < numSoundKinds; ++i)
    {
        const juce::String name (soundKindNames()[(size_t) i]);
        auto* button = kindButtons.add (std::make_unique<juce::TextButton> (name));
        button->setClickingTogglesState (true);
        button->setRadioGroupId (kindGroup, juce::dontSendNotification);
        button->setColour (juce::TextButton::buttonColourId, candies[(size_t) (i % 4)]);
        button->setTitle ("Sound Maker: " + name);
        button->onClick = [this, i]
        {
            spec.kind = i;
            refreshPitch();
        };
        addAndMakeVisible (button);
    }
    // Set without notification, so no callback runs while the controls are still being built; the
    // constructor calls refreshPitch once at the end.
    kindButtons[0]->setToggleState (true, juce::dontSendNotification);

    for (int i = 0; i < 5; ++i)
    {
        // Buttons 0 to 3 are the fixed tones and 4 is NOTE, the order refreshPitch relies on.
        const bool note = i == 4;
        const auto number = note ? juce::String() : juce::String ((int) stationTones()[(size_t) i]);
        auto* button = toneButtons.add (std::make_unique<juce::TextButton> (note ? "NOTE" : number));
        button->setClickingTogglesState (true);
        button->setRadioGroupId (pitchGroup, juce::dontSendNotification);
        button->setColour (juce::TextButton::buttonColourId, col::yellow);
        button->setTitle (note ? juce::String ("Pitch: a note") : "Pitch: " + number + " hertz");
        button->onClick = [this] { refreshPitch(); };
        addAndMakeVisible (button);
    }
    toneButtons[0]->setToggleState (true, juce::dontSendNotification);

    // The item id is the MIDI note number itself, so getSelectedId() goes straight into the pitch
    // formula.
    for (int note = 36; note <= 84; ++note)
        noteBox.addItem (noteName (note), note);
    noteBox.setSelectedId (60, juce::dontSendNotification);
    noteBox.setTitle ("Sound Maker note");
    noteBox.onChange = [this] { refreshPitch(); };
    addAndMakeVisible (noteBox);

    for (auto* knob : { &lengthKnob, &brightKnob, &driveKnob, &tapeKnob })
        addAndMakeVisible (knob);

    // The row refers to its button, but the action is copied into onClick and so outlives this
    // local table.
    struct Row { juce::TextButton& button; juce::Colour colour; const char* title; std::function<void()> action; };
    const Row rows[] {
        { makeButton, col::hot, "Sound Maker: make the sound and play it", [this] { makeAndPlay(); } },
        { toSamplerButton, col::mint, "Sound Maker: send the sound to the sampler", [this] { sendToSampler(); } },
        { saveButton, col::peri, "Sound Maker: save the sound as a WAV", [this] { saveSound(); } },
    };
    for (const auto& row : rows)
    {
        row.button.setColour (juce::TextButton::buttonColourId, row.colour);
        row.button.setTitle (row.title);
        row.button.onClick = row.action;
        addAndMakeVisible (row.button);
    }
}

// Reads the controls into spec, renders the sound on the calling thread and starts its playback.
// The sound, its spec and its rate are kept together for sendToSampler and saveSound.
void StationTab::makeAndPlay()
{
    // The NOTE pitch depends on the a4 parameter, which may have moved since a pitch control was
    // last touched.
    refreshPitch();
    spec.seconds = lengthKnob.slider.getValue();
    spec.bright = (float) brightKnob.slider.getValue();
    spec.drive = (float) driveKnob.slider.getValue();
    spec.tape = (float) tapeKnob.slider.getValue();
    spec.seed = ++seedCounter;
    // Later clicks on the kind and pitch buttons change spec only, so the name and root note still
    // match the sound that was made.
    madeSpec = spec;

    // Before the processor has been given a sample rate it reports 0, which cannot be rendered at.
    const auto rate = processor.getSampleRate() > 0.0 ? processor.getSampleRate() : 48000.0;
    madeSound = SoundMaker::make (madeSpec, rate);
    madeRate = rate;
    bars = SoundMaker::overview (madeSound);
    statusText = SoundMaker::fileName (madeSpec) + ", " + juce::String (madeSpec.seconds, 1)
                 + " s. TO SAMPLER adds it to your instrument.";

    // A retry still waiting from an earlier press finds a different number and ends, so it cannot
    // restart playback of the new sound.
    ++auditionRequest;
    audition (0);
    repaint();
}

// Copies the made sound into the player's buffer, which is written only while the state is idle.
// Otherwise it asks the running sound to stop and tries again 30 ms later.
void StationTab::audition (int attempt)
{
    auto& station = processor.station;
    if (station.soundState.load() == (int32_t) SoundState::idle && station.sound.getNumSamples() != 0)
    {
        // A sound longer than the player's buffer is cut at the buffer's end.
        const auto length = std::min (station.sound.getNumSamples(), madeSound.getNumSamples());
        station.soundLength.store (length);
        // For a mono sound the source channel is min (1, 0) = 0 on the right, so both sides get
        // the same samples.
        for (int ch = 0; ch < 2; ++ch)
            station.sound.copyFrom (ch, 0, madeSound, std::min (ch, madeSound.getNumChannels() - 1), 0, length);
        station.soundPosition.store (0);
        // The store that hands the buffer to the audio thread comes last.
        station.soundState.store ((int32_t) SoundState::playing, std::memory_order_release);
        return;
    }

    // The exchange succeeds only from playing. If the state has become idle in the meantime, a
    // plain store would overwrite that with a stop request.
    auto playing = (int32_t) SoundState::playing;
    station.soundState.compare_exchange_strong (playing, (int32_t) SoundState::stopRequested);
    // Attempts 0 to 20 each schedule another, so it gives up after 21 waits, about 630 ms. This
    // also ends the retries when the player's buffer has no samples.
    if (attempt > 20)
        return;

    juce::Component::SafePointer<StationTab> self (this);
    const auto request = auditionRequest;
    juce::Timer::callAfterDelay (30, [self, attempt, request]
    {
        if (self != nullptr && self->auditionRequest == request)
            self->audition (attempt + 1);
    });
}

void StationTab::sendToSampler()
{
    if (madeSound.getNumSamples() <= 1)
    {
        statusText = nothingMadeText;
        repaint();
        return;
    }

    // Root, kind and name come from madeSpec, not from the buttons as they stand now.
    const auto root = SoundMaker::rootNote (madeSpec, (double) rawValue (ids::a4));
    const auto kind = static_cast<SoundKind> (madeSpec.kind);
    // Only the kick, snare and hat pass single as true.
    const bool single = kind == SoundKind::kick || kind == SoundKind::snare || kind == SoundKind::hat;
    const auto name = SoundMaker::fileName (madeSpec);
    const auto result = processor.addStationSound (madeSound, madeRate, name, root, single);
    statusText = result.failed() ? result.getErrorMessage()
                                 : name + " is in the sampler on " + noteName (root)
                                       + ". Shape it there, then EXPORT PACK to share your instrument.";
    repaint();
}

void StationTab::saveSound()
{
    if (madeSound.getNumSamples() <= 1)
    {
        statusText = nothingMadeText;
        repaint();
        return;
    }

    // The sound of this press is the one written, even if MAKE runs while the dialog is open.
    auto sound = std::make_shared<juce::AudioBuffer<float>> (madeSound);
    // The rate is copied along with the sound because another MAKE may replace both. The samples
    // sit behind a shared pointer, so copying the callback from dialog to dialog does not copy the
    // audio.
    const auto rate = madeRate;
    juce::Component::SafePointer<StationTab> self (this);
    saveWav (*this, chooser, "Save the sound as a WAV",
             saveWavFolder().getChildFile (SoundMaker::fileName (madeSpec) + ".wav"),
             [self, sound, rate] (const juce::File& target, const juce::File& returned)
             {
                 if (self == nullptr)
                     return;
                 const auto result = self->processor.writeWav (target, *sound, rate);
                 self->statusText = result.failed() ? result.getErrorMessage() : "Saved " + returned.getFileName();
                 self->repaint();
             });
}

} // namespace murmel
