/*
 * Controls one tape deck of the station and shows what it is doing. The buttons do not run the
 * deck themselves: they leave a command in an atomic that the audio thread takes later, and a
 * timer polls the deck's state to see the effect. Each tick compares a small snapshot with the
 * last one and repaints only on a difference. Painting is split the same way, into a static part
 * and a live part, and the area functions tell which pixels the live part covers. Sending and
 * saving work on a copy of the take, and only once the deck is idle.
 */
#include "editor/station/DeckView.h"

#include "assets/MurmelAsset.h"
#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "editor/station/SaveWavDialog.h"
#include "processor/MurmelProcessor.h"
#include "quento/QuentoArt.h"
#include "sound/station/FormatTime.h"

namespace murmel
{
namespace
{
const juce::Colour recordRed { 0xFFFF5A6E };
// Also serves as a marker: timerCallback compares the status with this text to know whether it may
// clear it.
const juce::String recordingText = "Recording the station's sound...";
const juce::String notReadyText = "Record something, then STOP first.";
constexpr double tapeSeconds = 20.0;
constexpr float lampRadius = 5.0f;
constexpr float lampGlow = 3.2f * lampRadius; // the radius of the glow glowLed fills

const juce::Image& sprite (int index)
{
    // Loaded on the first call and then shared by all decks, so no image is decoded during static
    // initialisation.
    static const juce::Image sprites[3] { murmelAsset ("station_rec1.png"), murmelAsset ("station_rec2.png"),
                                          murmelAsset ("station_rec3.png") };
    return sprites[juce::jlimit (0, 2, index)];
}
} // namespace

DeckView::DeckView (Processor& p, int deckIndex) : processor (p), index (deckIndex)
{
    const auto deckName = name() + " deck";
    struct Row { juce::TextButton& button; const char* caption; juce::Colour colour; juce::String title; };
    const Row rows[] {
        { recButton, "REC", recordRed, deckName + ": record" },
        { playButton, "PLAY", col::mint, deckName + ": play" },
        { stopButton, "STOP", col::peri, deckName + ": stop" },
        { toSamplerButton, "TO SAMPLER", col::yellow, deckName + ": send the recording to the sampler" },
        { saveButton, "SAVE WAV", col::pink, deckName + ": save the recording as a WAV" },
    };
    for (const auto& row : rows)
    {
        row.button.setButtonText (row.caption);
        row.button.setColour (juce::TextButton::buttonColourId, row.colour);
        // The captions are the same on each deck, so the title, which screen readers announce,
        // adds the deck's name.
        row.button.setTitle (row.title);
        addAndMakeVisible (row.button);
    }
    recButton.onClick = [this] { record(); };
    playButton.onClick = [this] { play(); };
    stopButton.onClick = [this] { stop(); };
    toSamplerButton.onClick = [this] { sendToSampler(); };
    saveButton.onClick = [this] { save(); };
}

DeckView::~DeckView()
{
    // The timer stops while the members still exist, so no tick can reach a view that is partly
    // destroyed.
    stopTimer();
    chooser.reset();
}

Deck& DeckView::deck() const
{
    // An index outside 0 to 2 is held at the nearest deck, here and in name(), so the two agree.
    return processor.station.decks[(size_t) juce::jlimit (0, 2, index)];
}

juce::String DeckView::name() const
{
    return deckNames()[(size_t) juce::jlimit (0, 2, index)];
}

void DeckView::setPolling (bool shouldPoll)
{
    if (shouldPoll)
        startTimer (100);
    else
        stopTimer();
}

void DeckView::setStatus (const juce::String& text)
{
    // The same text again costs no repaint.
    if (text == statusText)
        return;
    statusText = text;
    repaint (statusArea);
}

void DeckView::record()
{
    // exchange replaces a command that is still waiting, so the latest press wins. The status
    // changes at once, before the audio thread has started the recording.
    deck().command.exchange ((int32_t) DeckCommand::record);
    setStatus (recordingText);
}

void DeckView::play()
{
    // An empty tape gets no play command, but the status is cleared either way.
    if (deck().length.load() >= 1)
        deck().command.exchange ((int32_t) DeckCommand::play);
    setStatus ({});
}

void DeckView::stop()
{
    deck().command.exchange ((int32_t) DeckCommand::stop);
    setStatus ({});
}

bool DeckView::takeIsReady()
{
    // A command not yet taken by the audio thread still counts as busy: a REC or PLAY
    // waiting there would make the take a single silent sample.
    const auto& d = deck();
    // When one of the three conditions fails, the status line gives the reason to the user, so
    // callers can simply return.
    if (d.state.load() == (int32_t) DeckState::idle && d.command.load() == (int32_t) DeckCommand::none
        && d.length.load() > 0)
        return true;
    setStatus (notReadyText);
    return false;
}

void DeckView::sendToSampler()
{
    if (! takeIsReady())
        return;
    // A copy of the take, so what is sent no longer depends on the deck's tape.
    const auto take = deck().copyOut();
    const auto result = processor.addStationSound (take, deck().sampleRate, "Tape " + name(), 60, false);
    setStatus (result.failed() ? result.getErrorMessage() : "In the sampler on C3 (see the SAMPLER tab).");
}

void DeckView::save()
{
    if (! takeIsReady())
        return;

    // The take of this press is the one written, whatever the deck does while the
    // dialog is open.
    auto take = std::make_shared<juce::AudioBuffer<float>> (deck().copyOut());
    const auto rate = deck().sampleRate;
    // The view can be deleted while the dialog is open; the callback then finds null and writes
    // nothing.
    juce::Component::SafePointer<DeckView> self (this);
    saveWav (*this, chooser, "Save the tape as a WAV", saveWavFolder().getChildFile ("Tape " + name() + ".wav"),
             [self, take, rate] (const juce::File& target, const juce::File& returned)
             {
                 if (self == nullptr)
                     return;
                 // The audio is written to target, while the status names returned, so the two
                 // must not be swapped.
                 const auto result = self->processor.writeWav (target, *take, rate);
                 self->setStatus (result.failed() ? result.getErrorMessage() : "Saved " + returned.getFileName());
             });
}

DeckView::Shown DeckView::shownNow() const
{
    return { deck().state.load(), timeLine(), barFill() };
}

void DeckView::timerCallback()
{
    // A recording that stopped by itself at the end of the tape is no longer news.
    const auto& d = deck();
    // Just after REC the deck can still be in its old state with the command waiting. Without the
    // command test, a tick in that moment would clear the text before the recording began. Other
    // messages stay until something replaces them.
    if (statusText == recordingText && d.state.load() != (int32_t) DeckState::recording
        && d.command.load() == (int32_t) DeckCommand::none)
        setStatus ({});

    // An idle deck shows the same lamp, time and bar tick after tick: only a change
    // is drawn, and only where the lamp, the time line and the bar are.
    const auto now = shownNow();
    if (now == shown)
        return;
    // Stored before the repaint, so the next tick compares with what is about to be drawn. The
    // status line is not part of the snapshot, because setStatus repaints it by itself.
    shown = now;
    repaint (lampArea());
    repaint (timeAndBarArea());
}

juce::RectangleList<int> DeckView::liveArea() const
{
    // The lamp, the time line with its bar, and the status line.
    juce::RectangleList<int> area (lampArea());
    area.add (timeAndBarArea());
    area.add (statusArea);
    return area;
}

void DeckView::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto inner = juce::Rectangle<int> (14, 40, std::max (w - 28, 0), std::max (h - 54, 0));
    // The picture stops 48 pixels above the bottom edge, which leaves room for the lamp below it.
    artArea = { 14, 40, 112, h - 88 };

    // The right column starts 120 pixels after the picture's left edge. Each removeFromTop below
    // takes its strip from what is left, so the order of these calls is the order on screen.
    const auto rw = inner.getWidth() - 120;
    auto column = juce::Rectangle<int> (134, inner.getY(), rw, inner.getHeight());
    timeArea = column.removeFromTop (20);
    column.removeFromTop (12);

    auto transport = column.removeFromTop (32);
    // A view 400 wide gives rw = 252, so each of the three is 84 wide before the margin. STOP
    // takes what remains, including any pixels lost in the division.
    recButton.setBounds (transport.removeFromLeft (rw / 3).reduced (2));
    playButton.setBounds (transport.removeFromLeft (rw / 3).reduced (2));
    stopButton.setBounds (transport.reduced (2));
    column.removeFromTop (4);

    auto sending = column.removeFromTop (32);
    toSamplerButton.setBounds (sending.removeFromLeft (3 * rw / 5).reduced (2));
    saveButton.setBounds (sending.reduced (2));
    column.removeFromTop (4);
    // The status line gets whatever height is left under the buttons.
    statusArea = column;
}

void DeckView::paintStatic (juce::Graphics& g)
{
    const auto bounds = juce::Rectangle<float> (2.0f, 2.0f, (float) std::max (getWidth() - 4, 0),
                                                (float) std::max (getHeight() - 4, 0));
    cardBox (g, bounds, name().toUpperCase() + " DECK", candies[(size_t) ((index + 1) % 4)]);

    // drawImage uses the current opacity, so a translucent colour set earlier would otherwise fade
    // the picture.
    g.setOpacity (1.0f);
    // If the picture could not be loaded, its place stays empty.
    if (const auto& picture = sprite (index); picture.isValid())
        g.drawImage (picture, artArea.toFloat(), juce::RectanglePlacement::centred);
}

double DeckView::shownSeconds() const
{
    const auto& d = deck();
    // An idle deck shows the length of its take: 96000 samples at 48000 are 2 seconds. Otherwise
    // the running position is shown, for recording as well as playing.
    if (d.state.load() == (int32_t) DeckState::idle)
        return (double) d.length.load() / d.sampleRate;
    return (double) ((float) d.playPosition.load() / (float) d.sampleRate);
}

juce::String DeckView::timeLine() const
{
    const auto state = static_cast<DeckState> (deck().state.load());
    const juce::String prefix = state == DeckState::recording ? "REC  " : (state == DeckState::playing ? "PLAY  " : "");
    return prefix + formatTime (shownSeconds()) + " / " + formatTime (tapeSeconds);
}

float DeckView::barFill() const
{
    // 5 seconds of the 20 fill a quarter of the bar; a longer time is held at full.
    return (float) juce::jlimit (0.0, 1.0, shownSeconds() / tapeSeconds);
}

juce::Rectangle<int> DeckView::timeAndBarArea() const
{
    // The bar lies 2 pixels under the time line and is 6 high.
    return timeArea.withHeight (timeArea.getHeight() + 8);
}

juce::Point<float> DeckView::lampCentre() const
{
    // Both the drawing and lampArea use this point, so the repainted area moves with the lamp.
    return { (float) artArea.getX() + 10.0f, (float) artArea.getBottom() + 8.0f };
}

juce::Rectangle<int> DeckView::lampArea() const
{
    // The lamp's glow is 6.4 radii across, with a pixel of smoothing around it.
    return juce::Rectangle<float> (2.0f * lampGlow, 2.0f * lampGlow).withCentre (lampCentre())
        .getSmallestIntegerContainer().expanded (1);
}

void DeckView::paintLive (juce::Graphics& g)
{
    const auto& d = deck();
    // The state is read once here, so the lamp and the bar take their colours from the same
    // moment.
    const auto state = static_cast<DeckState> (d.state.load());
    const bool recording = state == DeckState::recording, playing = state == DeckState::playing;

    const auto lamp = recording ? juce::Colour (0xFFFF3A4E) : (playing ? col::mint : col::card2);
    glowLed (g, lampCentre(), lamp, lampRadius);

    g.setColour (col::text);
    g.setFont (quento::art::rounded (13.0f));
    g.drawText (timeLine(), timeArea, juce::Justification::centredLeft, true);

    // This must stay within timeAndBarArea, or a tick would leave old parts of the bar on screen.
    const auto bar = juce::Rectangle<float> ((float) timeArea.getX(), (float) timeArea.getBottom() + 2.0f,
                                             (float) timeArea.getWidth(), 6.0f);
    g.setColour (col::card2);
    g.fillRoundedRectangle (bar, 3.0f);
    g.setColour (recording ? recordRed : col::mint);
    // At a quarter full, a bar 252 wide is filled for 63 pixels.
    g.fillRoundedRectangle (bar.withWidth (bar.getWidth() * barFill()), 3.0f);

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (11.5f));
    g.drawFittedText (statusText, statusArea, juce::Justification::centredLeft, 2);
}

} // namespace murmel
