#pragma once

// The fixture of the tests that drive one running application through its window:
// started and settled, pictured, sung into by the JACK feeder, and quit, the same
// way for every page.
#include "RealApp.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace murmel::test
{

class RunningApp : public RealApp
{
protected:
    static constexpr int editorWidth = 1000, editorHeight = 720;
    static constexpr int pageTop = 74; // where the pages start below the editor's header

    void start (const juce::String& logName) { start (launch (logName)); }

    /** The application just launched, with its window found and its place settled;
        the framework draws its title bar above the editor, which fills the rest. */
    void start (std::unique_ptr<Subprocess> launched)
    {
        app = std::move (launched);
        window = waitForWindow (*app);
        ASSERT_TRUE (window.isNotEmpty()) << "no window titled \"Murmel MIDI\" appeared";
        where = settledGeometry (window);
        ASSERT_GE (where.width, editorWidth);
        ASSERT_GE (where.height, editorHeight);
        editorOrigin = { (where.width - editorWidth) / 2, where.height - editorHeight };
    }

    /** The application with no zenity or kdialog on its PATH, so that it shows the
        framework's own dialogs: nothing is there but "which", which the framework asks
        for them. */
    std::unique_ptr<Subprocess> launchWithoutDialogTools (const juce::String& logName)
    {
        const auto bin = home.getChildFile ("bin");
        bin.createDirectory();
        bin.getChildFile ("which").createSymbolicLink (Subprocess::findProgram ("which"), true);
        return launch (logName, { { "PATH", bin.getFullPathName() } });
    }

    juce::Image screenshot (const juce::String& name) const { return screenshotOf (window, name); }

    /** A picture of any of the application's windows (a dialog's too), kept as an artefact. */
    juce::Image screenshotOf (const juce::String& someWindow, const juce::String& name) const
    {
        auto shot = artefactFolder().getChildFile (name);
        shot.deleteFile();
        tool ({ "import", "-window", someWindow, shot.getFullPathName() });
        return juce::ImageFileFormat::loadFrom (shot);
    }

    /** Pictures of the window until one shows what is expected (a slow application, a
        sanitizer build, draws a while after what it follows), or the last one when the
        wait gives up. The picture that showed it is kept: a later one could differ. */
    juce::Image screenshotShowing (const juce::String& name, const std::function<bool (const juce::Image&)>& shows) const
    {
        juce::Image shot;
        waitFor ([&] { return (shot = screenshot (name)).isValid() && shows (shot); });
        return shot;
    }

    /** The editor's point in the window; a page's point, below the header. */
    juce::Point<int> inEditor (juce::Point<int> p) const { return editorOrigin + p; }
    juce::Point<int> onPage (juce::Point<int> p) const { return editorOrigin + juce::Point<int> (0, pageTop) + p; }

    /** The pointer moved over a point of the window and left to rest there, as a hand
        reaches a control before it presses it: the control has its hover first. */
    void hover (juce::Point<int> inWindow, int restMs = 300) const
    {
        tool ({ "xdotool", "mousemove", "--window", window, juce::String (inWindow.x), juce::String (inWindow.y) });
        juce::Thread::sleep (restMs);
    }

    /** A click at a point of the window. Without a window manager the window needs
        the focus, and a button its hover before the press, as a pointer moved by hand
        gives it: a click that arrives with the pointer still elsewhere can be missed. */
    void click (juce::Point<int> inWindow, int button = 1) const
    {
        tool ({ "xdotool", "windowfocus", window });
        hover (inWindow);
        tool ({ "xdotool", "click", juce::String (button) });
    }

    /** Return pressed in a window: a dialog takes what it proposes. */
    void pressReturnIn (const juce::String& someWindow) const
    {
        tool ({ "xdotool", "windowfocus", someWindow });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "key", "Return" });
    }

    /** Clicks a point until the condition holds. A click that a starting or slow
        application (a sanitizer build) missed is made again, but only after it has
        had waitMs to show the last one, so that a slow one does not count twice. */
    bool clickUntil (juce::Point<int> inWindow, const std::function<bool()>& condition, int waitMs = 5000) const
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            click (inWindow);
            if (waitUntil (condition, waitMs))
                return true;
        }
        return false;
    }

    /** Clicks a tab (a point of the window) until a picture shows what only its page
        shows; the last picture. */
    juce::Image showPage (juce::Point<int> tab, const juce::String& shotName, const std::function<bool (const juce::Image&)>& shown) const
    {
        juce::Image shot;
        clickUntil (tab, [&] { return (shot = screenshot (shotName)).isValid() && shown (shot); }, 3000);
        return shot;
    }

    /** A press of the mouse button held by xdotool, timed by the press's own marks on
        the millisecond counter: the button was surely down from when the press had
        been made (its tool returned) to when the release began, and at most from when
        the press began to when the release had been made. The start-up of the tools
        lies outside the first span. */
    struct Hold
    {
        double pressingMs = 0.0, pressedMs = 0.0, releasingMs = 0.0, releasedMs = 0.0;
        juce::Image picture;       // the last look during the hold
        bool shown = false;        // a look during the hold showed the press
        bool shownAtTheEnd = false; // and so did the last one

        double atLeastSeconds() const { return (releasingMs - pressedMs) / 1000.0; }
        double atMostSeconds() const { return (releasedMs - pressingMs) / 1000.0; }

        /** How long what the press starts must sound at least: the hold, less what the
            application may take to see the press later than the release (a busy
            message loop, a block of audio), and never less than half the hold, so that
            a short click cannot pass as a blip. */
        double soundsAtLeastSeconds() const { return atLeastSeconds() - std::min (0.2, atLeastSeconds() / 2.0); }
    };

    /** Presses the button where the pointer rests and lets go holdMs after the press was
        made. Given what a picture of the press shows, the window is pictured all through
        the hold: the press must be drawn within it and still be at its last look. */
    Hold pressAndHold (int holdMs, const juce::String& shotName = {},
                       const std::function<bool (const juce::Image&)>& showsThePress = {}) const
    {
        const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
        Hold hold;
        hold.pressingMs = now();
        tool ({ "xdotool", "mousedown", "1" });
        hold.pressedMs = now();
        const auto due = hold.pressedMs + holdMs;
        while (showsThePress != nullptr && now() < due)
        {
            hold.picture = screenshot (shotName);
            hold.shownAtTheEnd = hold.picture.isValid() && showsThePress (hold.picture);
            hold.shown = hold.shown || hold.shownAtTheEnd;
        }
        while (now() < due)
            juce::Thread::sleep (5);
        hold.releasingMs = now();
        tool ({ "xdotool", "mouseup", "1" });
        hold.releasedMs = now();
        return hold;
    }

    // The Voice page's take recorder, which several tests run: REC fills its face hot
    // while it records (dark with a hot outline while it does not).
    static constexpr juce::Point<int> recButton { 554, 588 }, saveMidiButton { 648, 588 };

    bool recLit (const juce::Image& shot) const
    {
        const auto c = shot.getPixelAt (onPage (recButton).x - 28, onPage (recButton).y);
        return c.getRed() > 200 && c.getGreen() < 190;
    }

    /** Clicks REC until it shows the state asked for. */
    bool clickRecUntil (bool lit, const juce::String& shotName) const
    {
        return clickUntil (onPage (recButton), [&] { return recLit (screenshot (shotName)) == lit; });
    }

    /** Clicks SAVE MIDI until a take is saved into the test's home. */
    bool saveTake() const
    {
        return clickUntil (onPage (saveMidiButton), [&] { return ! savedTakes().isEmpty(); }, 10000);
    }

    /** The feeder singing into the application's input; waits until it is connected. */
    std::unique_ptr<Subprocess> feed (const juce::StringArray& signal, const juce::String& logName) const
    {
        const auto log = servers.logs.getChildFile (logName);
        log.deleteFile();
        Subprocess::Options options;
        options.arguments = juce::StringArray { builtTool ("murmel-feed").getFullPathName(), "--wait", "20" };
        options.arguments.addArray (signal);
        options.environment = { { "JACK_DEFAULT_SERVER", servers.jackName } };
        options.output = log;
        auto feeder = std::make_unique<Subprocess> (options);
        EXPECT_TRUE (waitFor ([&] { return log.loadFileAsString().contains ("connected Murmel MIDI:in_1"); }))
            << "the feeder did not connect (see " << log.getFullPathName() << ")";
        return feeder;
    }

    /** The feeder singing a whole phrase into the application; whether it sang to the end. */
    bool sing (const juce::StringArray& signal, const juce::String& logName) const
    {
        return feed (signal, logName)->waitForExit (startTimeoutMs) == std::optional<int> (0);
    }

    void quit()
    {
        app->signal (SIGTERM);
        EXPECT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0)) << "the application did not quit with code 0 in time";
    }

    std::unique_ptr<Subprocess> app;
    juce::String window;
    Geometry where;
    /** The editor's top left corner in the window: centred across, below the title bar. */
    juce::Point<int> editorOrigin;
};

} // namespace murmel::test
