#pragma once

// The fixture of the tests that drive one running application through its window:
// started and settled, pictured, sung into by the JACK feeder, and quit, the same
// way for every page.
#include "RealApp.h"

#include <memory>
#include <utility>

namespace murmel::test
{

class RunningApp : public RealApp
{
protected:
    static constexpr int editorWidth = 1000, editorHeight = 720;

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

    juce::Image screenshot (const juce::String& name) const
    {
        auto shot = artefactFolder().getChildFile (name);
        shot.deleteFile();
        tool ({ "import", "-window", window, shot.getFullPathName() });
        return juce::ImageFileFormat::loadFrom (shot);
    }

    /** A click at a point of the window. Without a window manager the window needs
        the focus, and a button its hover before the press, as a pointer moved by hand
        gives it: a click that arrives with the pointer still elsewhere can be missed. */
    void click (juce::Point<int> inWindow, int button = 1) const
    {
        tool ({ "xdotool", "windowfocus", window });
        tool ({ "xdotool", "mousemove", "--window", window, juce::String (inWindow.x), juce::String (inWindow.y) });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "click", juce::String (button) });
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
