// The chord pads through every MIDI outlet: the block's MIDI, the port and the take.
#include "StationRig.h"

#include "processor/UiMidi.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

using namespace murmel;
using namespace murmel::test;

namespace
{
constexpr int clickMs = 600; // how long a click's chord sounds

class ChordPads : public ::testing::Test
{
protected:
    std::unique_ptr<StationRig> owned = std::make_unique<StationRig>();

public:
    StationRig& rig() { return *owned; }

    /** A new page on a new processor, for the next case of a table. */
    void fresh()
    {
        owned = nullptr;
        owned = std::make_unique<StationRig>();
    }

    ChordPad& pad (int i) { return *rig().page->padButtons[i]; }
    void down (int i) { rig().host->mouse (rig().centreOf (pad (i)), true); }
    /** A press held long enough for the window to draw the pad down. */
    void hold (int i)
    {
        down (i);
        paint();
    }
    void up (int i) { rig().host->mouse (rig().centreOf (pad (i)), false); }
    void paint() { rig().page->createComponentSnapshot (rig().page->getLocalBounds()); }
    void accessibilityPress (int i)
    {
        auto* handler = pad (i).getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    }
    void pressReturn (int i) { EXPECT_TRUE (static_cast<juce::Component&> (pad (i)).keyPressed (juce::KeyPress (juce::KeyPress::returnKey))); }

    /** Lets every 600 ms click end and the audio run, then checks all three outlets. */
    void expectEverythingEnded (const char* gesture)
    {
        if (auto* page = rig().page.get())
            pumpUntil ([page] { return ! (page->padHeld[0] || page->padHeld[1] || page->padHeld[2]); });
        rig().blocks();
        for (const auto& [outlet, events] : { std::make_pair ("block", rig().blockOut), std::make_pair ("port", rig().ported()),
                                              std::make_pair ("take", rig().taken()) })
        {
            EXPECT_GT (noteOns (events), 0) << gesture << ": nothing played on the " << outlet << " outlet";
            EXPECT_TRUE (notesLeftOn (events).empty()) << gesture << ": a note stays on at the " << outlet << " outlet";
        }
    }

    std::vector<EmittedEvent> sounding()
    {
        rig().blocks();
        std::vector<EmittedEvent> on;
        for (auto [key, n] : notesLeftOn (rig().blockOut))
            on.push_back ({ 0, (uint8_t) (0x90 | key.first), (uint8_t) key.second, 100 });
        return on;
    }
};

/** The watch's look at a chord before its time is up: started before the chord it
    looks at is known, and armed with that chord's id once it is. */
struct EarlyLook
{
    bool armed = false;
    uint32_t id = 0;
    std::optional<bool> held;
};

/** Watches one pad through the page's own callbacks: each chord that a click leaves
    to the page's timer, whether it still sounded when the framework's flash of the
    click ended (an event, so that look does not depend on the machine's speed), and
    two looks that bound the chord's 600 ms by the order in which the framework fires
    timers, never by the clock. The framework counts a new timer down from when its
    thread last woke, so on a loaded machine a timer may fire hundreds of ms early;
    but it never fires before a timer started earlier with a shorter or the same delay.
    - From below: each callback first starts a look clickMs - 100 ahead, before the
      page can start its timer in that callback; at that look the chord must still
      sound.
    - From above: once the chord has started, a look clickMs ahead, started just after
      the page's timer of the same delay; at that look the chord must have ended.
    The clock times (start, end) only pace the tests (when to click again, when a chord
    is over); no bound is checked against them. */
struct ChordWatch
{
    struct Chord
    {
        uint32_t id = 0;
        double start = 0.0, end = -1.0;
        bool flashEnded = false, heldAfterFlash = false;
        // Whether the chord still sounded when the watch's own 600 ms had passed;
        // shared with that timer, which may outlive the watch.
        std::shared_ptr<std::optional<bool>> heldAfterItsTime = std::make_shared<std::optional<bool>>();
        // Whether it still sounded at the watch's earlier look, clickMs - 100 after
        // the gesture that started it.
        std::shared_ptr<EarlyLook> heldBeforeItsTime;
    };

    ChordWatch (StationTab& p, int i) : page (p), pad (i)
    {
        auto& button = *page.padButtons[pad];
        onState = button.onStateChange;
        onClick = button.onClick;
        button.onStateChange = [this] { observe (onState, true); };
        button.onClick = [this] { observe (onClick, false); };
    }

    ~ChordWatch()
    {
        if (page.padButtons[pad] != nullptr)
        {
            page.padButtons[pad]->onStateChange = onState;
            page.padButtons[pad]->onClick = onClick;
        }
    }

    static double now() { return juce::Time::getMillisecondCounterHiRes(); }

    /** Notes the end of the sounding chord; called while the message loop runs. */
    void follow()
    {
        if (! chords.empty() && chords.back().end < 0.0 && (! page.padHeld[pad] || page.padChord[pad] != chords.back().id))
            chords.back().end = now();
    }

    /** Runs the message loop until count click chords have started and ended, or the time is up. */
    bool untilEnded (size_t count)
    {
        return pumpUntil ([&]
        {
            follow();
            return chords.size() >= count && chords.back().end >= 0.0 && chords.back().heldAfterItsTime->has_value()
                && chords.back().heldBeforeItsTime->held.has_value()
                && ! page.padButtons[pad]->isDown();
        });
    }

    void observe (const std::function<void()>& callback, bool stateChange)
    {
        follow();
        // Started before the callback, so before the timer that the page may start in
        // it to end a click: the framework counts a new timer down from when its thread
        // last woke, so that timer may fire early and before a timer started after it,
        // but never before one started earlier with a shorter delay. Measured by the
        // clock instead, a click on a loaded machine has been seen to last 318 ms.
        auto early = std::make_shared<EarlyLook>();
        juce::Timer::callAfterDelay (clickMs - 100, [early, safe = juce::Component::SafePointer<StationTab> (&page), p = pad]
        {
            if (safe != nullptr && early->armed)
                early->held = safe->padHeld[p] && safe->padChord[p] == early->id;
        });
        const bool heldBefore = page.padHeld[pad], pressed = page.padPressed[pad];
        callback();
        const auto id = page.padChord[pad];
        const bool down = page.padButtons[pad]->isDown();
        if (stateChange && heldBefore && ! pressed && ! page.padHeld[pad] && ! down)
            ++endedByLeavingDown;
        if (stateChange && ! down && ! chords.empty() && ! chords.back().flashEnded)
        {
            chords.back().flashEnded = true;
            chords.back().heldAfterFlash = page.padHeld[pad] && id == chords.back().id;
        }
        follow();

        const bool clickChord = page.padHeld[pad] && ! page.padPressed[pad];
        if (! clickChord || (! chords.empty() && chords.back().id == id))
            return;
        early->armed = true;
        early->id = id;
        Chord started;
        started.id = id;
        started.start = now();
        started.heldBeforeItsTime = early;
        chords.push_back (std::move (started));
        juce::Timer::callAfterDelay (clickMs, [look = chords.back().heldAfterItsTime, safe = juce::Component::SafePointer<StationTab> (&page),
                                               p = pad, id]
        {
            if (safe != nullptr)
                *look = safe->padHeld[p] && safe->padChord[p] == id;
        });
        if (auto next = std::exchange (onClickChord, nullptr))
            next();
    }

    StationTab& page;
    const int pad;
    std::function<void()> onState, onClick;
    std::vector<Chord> chords;
    int endedByLeavingDown = 0; // a return from the down state ended a click's chord
    std::function<void()> onClickChord; // run once, when the first click's chord starts
};

std::vector<EmittedEvent> chord (uint8_t status, std::initializer_list<int> notes)
{
    std::vector<EmittedEvent> out;
    for (auto n : notes)
        out.push_back ({ 0, status, (uint8_t) n, 100 });
    return out;
}
} // namespace

TEST_F (ChordPads, heldPadsPlayTheDegreeChordsOfTheKeyOnTheMainChannel)
{
    struct Case { int pad; int shape; float channel; std::vector<EmittedEvent> notes; };
    const Case cases[] {
        { 0, 3, 1.0f, chord (0x90, { 64, 67, 71 }) },
        { 1, 3, 1.0f, chord (0x90, { 69, 72, 76 }) },
        { 2, 3, 1.0f, chord (0x90, { 74, 77, 81 }) },
        { 0, 0, 1.0f, chord (0x90, { 64, 68, 71 }) },
        { 0, 3, 15.0f, chord (0x9E, { 64, 67, 71 }) },
    };
    for (const auto& c : cases)
    {
        rig().page->shapeButtons[c.shape]->setToggleState (true, juce::sendNotification);
        setParameter (*rig().processor, "channel", c.channel);
        hold (c.pad);
        EXPECT_EQ (sounding(), c.notes) << "pad " << c.pad;
        up (c.pad);
        EXPECT_TRUE (sounding().empty()) << "pad " << c.pad << " goes quiet when let go";
    }
}

TEST_F (ChordPads, aPressSoundsUntilItsReleaseEvenAfterItWasPainted)
{
    down (0);
    paint(); // the down state is on screen, so the release is not flashed
    pump (250);
    EXPECT_EQ (sounding().size(), 3u);
    up (0);
    pump (250);
    EXPECT_TRUE (sounding().empty());
    expectEverythingEnded ("hold and release");
}

TEST_F (ChordPads, clicksTheFrameworkFlashesSoundForSixHundredMilliseconds)
{
    // Clicks without a press, and a press released before it was ever drawn down (a
    // busy message loop gets the press and its release together).
    const std::pair<const char*, std::function<void()>> gestures[] {
        { "Return", [&] { pressReturn (1); } },
        { "accessibility press", [&] { accessibilityPress (1); } },
        { "a mouse click too short to be drawn down", [&] { down (1); up (1); } },
    };
    for (const auto& [name, gesture] : gestures)
    {
        paint(); // the window has drawn the pad as the last gesture left it
        ChordWatch watch (*rig().page, 1);
        gesture();
        ASSERT_TRUE (pumpUntil ([&] { return rig().page->padHeld[1]; })) << name;
        EXPECT_EQ (sounding(), chord (0x90, { 69, 72, 76 })) << name;
        paint();
        ASSERT_TRUE (watch.untilEnded (1)) << name << " never ended";
        EXPECT_TRUE (sounding().empty()) << name << " ends by itself";
        EXPECT_EQ (watch.endedByLeavingDown, 0) << name << ": the end of the framework's flash ended the click's chord";
        ASSERT_EQ (watch.chords.size(), 1u) << name;
        const auto& c = watch.chords[0];
        EXPECT_TRUE (c.flashEnded && c.heldAfterFlash) << name << " still sounds after the framework's flash";
        EXPECT_EQ (c.heldBeforeItsTime->held, std::optional<bool> (true)) << name << " sounds for 600 ms";
        EXPECT_EQ (*c.heldAfterItsTime, std::optional<bool> (false)) << name << " sounds for no more than 600 ms";
    }
    expectEverythingEnded ("flashed clicks");
}

TEST_F (ChordPads, everyGestureEndsEveryNoteItStarted)
{
    const std::pair<const char*, std::function<void (ChordPads&)>> gestures[] {
        { "instantaneous click", [] (ChordPads& t) { t.down (0); t.up (0); t.rig().blocks(); } },
        { "a mouse click of 120 ms", [] (ChordPads& t)
          {
              t.hold (1);
              pump (120);
              EXPECT_EQ (t.sounding().size(), 3u) << "the click is heard while the button is down";
              t.up (1);
              EXPECT_TRUE (t.sounding().empty()) << "drawn down, it was a press, which ends at its release";
          } },
        { "press during a click's chord", [] (ChordPads& t)
          {
              t.pressReturn (2);
              pumpUntil ([&] { return t.rig().page->padHeld[2]; });
              t.down (2);
              t.rig().blocks();
              t.up (2);
              t.rig().blocks();
              EXPECT_EQ (noteOns (t.rig().blockOut), 3) << "the press neither restarts nor ends the click's chord";
              EXPECT_EQ (notesLeftOn (t.rig().blockOut).size(), 3u);
          } },
        { "key changed while held", [] (ChordPads& t)
          {
              t.hold (0);
              t.rig().blocks();
              setParameter (*t.rig().processor, "root", 2.0f);
              setParameter (*t.rig().processor, "scale", 1.0f);
              t.rig().blocks();
              t.up (0);
          } },
        { "channel changed while held", [] (ChordPads& t)
          {
              t.hold (1);
              t.rig().blocks();
              setParameter (*t.rig().processor, "channel", 9.0f);
              t.up (1);
              t.rig().blocks();
              t.down (1);
              t.up (1);
          } },
        { "dragged off while held", [] (ChordPads& t)
          {
              t.hold (0);
              t.rig().blocks();
              t.rig().host->mouse ({ 5, 5 }, true);
              t.rig().blocks();
              EXPECT_TRUE (notesLeftOn (t.rig().blockOut).empty()) << "leaving the pad ends its chord";
              t.rig().host->mouse ({ 5, 5 }, false);
          } },
        { "two pads at once", [] (ChordPads& t)
          {
              t.hold (0);
              t.pressReturn (2);
              pumpUntil ([&] { return t.rig().page->padHeld[2]; });
              t.rig().blocks();
              EXPECT_EQ (notesLeftOn (t.rig().blockOut).size(), 6u);
              t.up (0);
          } },
        { "page hidden while held", [] (ChordPads& t)
          {
              t.hold (1);
              t.rig().blocks();
              t.rig().page->setVisible (false);
              t.rig().blocks();
              EXPECT_TRUE (notesLeftOn (t.rig().blockOut).empty());
              t.rig().host->mouse ({ 5, 5 }, false);
          } },
        { "page destroyed while held", [] (ChordPads& t)
          {
              t.hold (0);
              t.pressReturn (2);
              pumpUntil ([&] { return t.rig().page->padHeld[2]; });
              t.rig().blocks();
              t.rig().destroyPage();
          } },
    };

    for (const auto& [name, gesture] : gestures)
    {
        fresh();
        gesture (*this);
        expectEverythingEnded (name);
    }
}

TEST_F (ChordPads, aClicksEndLeavesALaterChordOfThePadAlone)
{
    // The second click comes 400 ms into the first chord, so the first click's end
    // falls about 200 ms into the second chord: had it ended that chord, the second
    // would last about 200 ms instead of its 600.
    // The framework ends a click's flash only once the window has drawn it.
    ChordWatch watch (*rig().page, 0);
    pressReturn (0);
    ASSERT_TRUE (pumpUntil ([&] { watch.follow(); return ! watch.chords.empty(); }));
    paint();
    while (ChordWatch::now() < watch.chords[0].start + 400.0)
        pump (2);
    pressReturn (0);
    ASSERT_TRUE (pumpUntil ([&] { watch.follow(); return watch.chords.size() == 2; }));
    paint();
    ASSERT_TRUE (watch.untilEnded (2));

    ASSERT_EQ (watch.chords.size(), 2u);
    EXPECT_EQ (watch.chords[1].heldBeforeItsTime->held, std::optional<bool> (true))
        << "the first click's end must not end the second click's chord";
    expectEverythingEnded ("two clicks");
}

TEST_F (ChordPads, aFullQueueRefusesNewChordsButNeverDropsANoteOff)
{
    // No audio runs, so nothing empties the queue while the pads keep playing.
    hold (0);
    int refused = 0;
    for (int i = 0; i < 120; ++i)
    {
        const auto chords = rig().page->padChord[1 + i % 2];
        accessibilityPress (1 + i % 2);
        pump (1);
        pumpUntil ([&] { return ! pad (1 + i % 2).isDown() || rig().page->padChord[1 + i % 2] != chords; }, 50);
        refused += rig().page->padChord[1 + i % 2] == chords;
    }
    EXPECT_GT (refused, 0) << "the queue never filled";
    EXPECT_LT (uiMidiRoom (*rig().processor), 12);
    up (0);
    expectEverythingEnded ("the queue filled while no audio runs");
}
