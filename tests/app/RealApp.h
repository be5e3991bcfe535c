#pragma once

// The fixture of the tests that run the built application for real: under a private
// X server (Xvfb), against a private JACK server with the dummy driver, so a paced
// audio callback drives the processor, with HOME in a temporary folder.
#include "Subprocess.h"

#include "app/StandaloneApp.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <csignal>
#include <functional>
#include <iostream>
#include <set>
#include <poll.h>
#include <unistd.h>

namespace murmel::test
{

inline constexpr int screenWidth = 1280;
inline constexpr int screenHeight = 800;
inline constexpr int startTimeoutMs = 30000;
inline constexpr int quitTimeoutMs = 30000;

inline juce::File findApplication()
{
    auto artefacts = juce::File (MURMEL_BINARY_DIR).getChildFile ("MurmelMIDI_artefacts");
    auto found = artefacts.findChildFiles (juce::File::findFiles, true, "Murmel MIDI");
    return found.isEmpty() ? juce::File() : found.getFirst();
}

/** A test tool built with the application (tools/NAME). */
inline juce::File builtTool (const juce::String& name)
{
    return juce::File (MURMEL_BINARY_DIR).getChildFile ("tools").getChildFile (name);
}

inline juce::File artefactFolder()
{
    auto folder = juce::File (MURMEL_BINARY_DIR).getChildFile ("test-artefacts");
    folder.createDirectory();
    return folder;
}

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

/** How long a test waits for the machine (another run of these tests, or another
    instance of the application) before it fails. The tests' ctest timeout in
    tests/CMakeLists.txt leaves room for this wait and the test itself. */
inline constexpr int machineWaitMs = 10 * 60 * 1000;

/** Whether another instance of the application runs on this machine, so the one a
    test starts would hand over to it and quit. The framework's own lock, tried and
    let go at once. */
inline bool anotherInstanceRuns()
{
    juce::InterProcessLock appLock ("juceAppLock_Murmel MIDI");
    return ! appLock.enter (0);
}

/** Waits until no other instance of the application runs, or the deadline passes. */
inline bool waitUntilNoOtherInstance (juce::int64 deadline)
{
    while (anotherInstanceRuns())
    {
        if (juce::Time::currentTimeMillis() >= deadline)
            return false;
        juce::Thread::sleep (250);
    }
    return true;
}

/** Asks the condition every 100 ms until it holds or the time is up (counted in those
    pauses, so a condition that takes long itself is asked as often). A condition that
    holds is not asked again: one that takes a picture keeps the picture that passed. */
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0;; waited += 100)
    {
        if (condition())
            return true;
        if (waited >= timeoutMs)
            return false;
        juce::Thread::sleep (100);
    }
}

/** The JACK server's name for this build folder, so runs from two build folders
    never share a server (one run stopping it under the other's application). Stable
    from run to run: JACK frees a dead server's entry in its registry only for a
    server of the same name, and a registry full of dead servers' names refuses
    every new one. */
inline juce::String jackServerName()
{
    const auto hash = (juce::uint64) juce::String (MURMEL_BINARY_DIR).hashCode64();
    return "murmel-tests-" + juce::String::toHexString ((juce::int64) (hash & 0xffffffffu)).paddedLeft ('0', 8);
}

/** The shared servers of the suite; one suite at a time on the machine, because the
    application allows one instance per machine. Nothing here skips a test: a test
    that cannot get the machine waits for it and then fails, so a green run has run
    every test. */
struct Servers
{
    juce::String failReason;
    juce::String display;
    juce::String jackName;
    juce::File application;
    std::unique_ptr<juce::InterProcessLock> suiteLock;
    std::unique_ptr<Subprocess> xvfb;
    std::unique_ptr<Subprocess> jack;
    juce::File logs;
    juce::int64 firstDeadline = 0;

    void start()
    {
        failReason = {};
        display = {};
        for (auto* tool : { "Xvfb", "jackd", "jack_wait", "xdotool", "import" })
            if (Subprocess::findProgram (tool) == juce::File())
                return fail (juce::String ("missing program ") + tool + " (packages xvfb jackd2 xdotool imagemagick)");

        application = findApplication();
        if (! application.existsAsFile())
            return fail ("the application is not built (target MurmelMIDI_Standalone)");

        // The wait for the other run and the first test's wait for another instance
        // share one allowance.
        firstDeadline = juce::Time::currentTimeMillis() + machineWaitMs;
        suiteLock = std::make_unique<juce::InterProcessLock> ("murmel-real-app-tests");
        bool locked = suiteLock->enter (0);
        if (! locked)
        {
            std::cout << "[  WAITING ] another run of the real-application tests holds the machine" << std::endl;
            locked = suiteLock->enter (machineWaitMs);
        }
        if (! locked)
            return fail ("another run of the real-application tests held the machine for "
                         + juce::String (machineWaitMs / 60000) + " minutes: this test could not run");

        logs = artefactFolder();
        startXvfb();
        if (display.isNotEmpty())
            startJack();
    }

    /** Waits until the test may start the application: until no other instance of it
        runs on the machine. The first test after start() waits within the allowance
        that start() began; each later one has a whole allowance of its own. */
    juce::String waitForTheMachine()
    {
        const auto now = juce::Time::currentTimeMillis();
        const auto deadline = firstDeadline != 0 ? firstDeadline : now + machineWaitMs;
        firstDeadline = 0;
        if (anotherInstanceRuns())
            std::cout << "[  WAITING ] another Murmel MIDI instance runs on this machine" << std::endl;
        if (waitUntilNoOtherInstance (deadline))
            return {};
        return "another Murmel MIDI instance ran on this machine for the whole wait (until "
               + juce::Time (deadline).toString (false, true) + "): this test could not run";
    }

    void fail (const juce::String& reason) { failReason = reason; }

    void startXvfb()
    {
        int fds[2];
        if (::pipe (fds) != 0)
            return fail ("no pipe");

        Subprocess::Options options;
        options.arguments = { "Xvfb", "-displayfd", "3", "-screen", "0",
                              juce::String (screenWidth) + "x" + juce::String (screenHeight) + "x24",
                              "-nolisten", "tcp" };
        options.output = logs.getChildFile ("xvfb.log");
        options.passWriteEndAsFd = fds[1];
        xvfb = std::make_unique<Subprocess> (options);
        ::close (fds[1]);

        pollfd wait { fds[0], POLLIN, 0 };
        char text[32] {};
        if (::poll (&wait, 1, startTimeoutMs) > 0 && ::read (fds[0], text, sizeof (text) - 1) > 0)
            display = ":" + juce::String (text).trim();
        ::close (fds[0]);

        if (display == ":")
            display = {};
        if (display.isEmpty())
            fail ("Xvfb did not start (see xvfb.log)");
    }

    void startJack()
    {
        jackName = jackServerName();
        Subprocess::Options options;
        options.arguments = { "jackd", "-n", jackName, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "512" };
        options.environment = { { "JACK_NO_AUDIO_RESERVATION", juce::String ("1") } };
        options.output = logs.getChildFile ("jackd.log");
        jack = std::make_unique<Subprocess> (options);

        int code = -1;
        Subprocess::run ({ "jack_wait", "-s", jackName, "-w", "-t", "20" }, {}, &code);
        if (code != 0)
            fail ("the JACK server did not start (see jackd.log)");
    }

    void stop()
    {
        for (auto* server : { jack.get(), xvfb.get() })
            if (server != nullptr)
            {
                server->signal (SIGTERM);
                server->waitForExit (5000);
            }
        jack = nullptr;
        xvfb = nullptr;
        suiteLock = nullptr;
    }
};

inline Servers servers;

class RealApp : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { servers.start(); }
    static void TearDownTestSuite() { servers.stop(); }

    void SetUp() override
    {
        if (servers.failReason.isNotEmpty())
            GTEST_FAIL() << servers.failReason;
        if (auto reason = servers.waitForTheMachine(); reason.isNotEmpty())
            GTEST_FAIL() << reason;

        home = juce::File::createTempFile ("murmel-app-home");
        home.createDirectory();
        probeFile = home.getChildFile ("probe.txt");
    }

    void TearDown() override
    {
        if (home != juce::File())
            home.deleteRecursively();
    }

    std::map<juce::String, std::optional<juce::String>> appEnvironment() const
    {
        // In a sanitizer build the application's leak report at exit would blame the
        // audio and X libraries it loads at run time and change its exit code; the unit
        // tests check our own code for leaks, these tests check how the app behaves.
        auto asan = juce::SystemStats::getEnvironmentVariable ("ASAN_OPTIONS", {});
        return { { "DISPLAY", servers.display },
                 { "ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0" },
                 { "HOME", home.getFullPathName() },
                 { "XDG_CONFIG_HOME", std::nullopt },
                 { "XDG_RUNTIME_DIR", std::nullopt },
                 { "JACK_DEFAULT_SERVER", servers.jackName },
                 { "MURMEL_PROBE_FILE", probeFile.getFullPathName() } };
    }

    /** The application, with its output in the log named; the changes given are made
        to its environment after the usual ones. */
    std::unique_ptr<Subprocess> launch (const juce::String& logName,
                                        const std::map<juce::String, std::optional<juce::String>>& changes = {})
    {
        Subprocess::Options options;
        options.arguments = { servers.application.getFullPathName() };
        options.environment = appEnvironment();
        for (auto& [name, value] : changes)
            options.environment[name] = value;
        options.output = servers.logs.getChildFile (logName);
        return std::make_unique<Subprocess> (options);
    }

    /** Runs an X tool against the private display. No tool may hang a test: a window
        argument left empty (a window that never appeared) would make import wait for
        someone to click a window, so such a call is not made, and every call is ended
        after a minute. */
    juce::String tool (const juce::StringArray& arguments) const
    {
        for (int i = 0; i + 1 < arguments.size(); ++i)
            if (arguments[i] == "-window" || arguments[i] == "--window")
                if (arguments[i + 1].isEmpty())
                    return {};

        juce::StringArray bounded { "timeout", "-k", "5", "60" };
        bounded.addArray (arguments);
        return Subprocess::run (bounded, { { "DISPLAY", servers.display } });
    }

    juce::StringArray windows() const
    {
        return juce::StringArray::fromLines (tool ({ "xdotool", "search", "--onlyvisible", "--name", "^Murmel MIDI$" }).trim());
    }

    juce::String waitForWindow (Subprocess& app) const
    {
        for (int waited = 0; waited < startTimeoutMs && app.isRunning(); waited += 100)
        {
            auto found = windows();
            found.removeEmptyStrings();
            if (! found.isEmpty())
                return found[0];
            juce::Thread::sleep (100);
        }
        return {};
    }

    /** The window's place once it has stopped changing: the input-muted banner comes
        and goes while the application starts. */
    Geometry settledGeometry (const juce::String& window) const
    {
        auto last = geometry (window);
        for (int i = 0; i < 50; ++i)
        {
            juce::Thread::sleep (200);
            auto now = geometry (window);
            if (now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height)
                return now;
            last = now;
        }
        return last;
    }

    juce::String focusedWindow() const { return tool ({ "xdotool", "getwindowfocus" }).trim(); }

    static bool waitFor (const std::function<bool()>& condition) { return waitUntil (condition, startTimeoutMs); }

    juce::String waitForWindowNamed (const juce::String& pattern, int timeoutMs = startTimeoutMs) const
    {
        for (int waited = 0; waited < timeoutMs; waited += 100)
        {
            auto found = juce::StringArray::fromLines (tool ({ "xdotool", "search", "--onlyvisible", "--name", pattern }).trim());
            found.removeEmptyStrings();
            if (! found.isEmpty())
                return found[0];
            juce::Thread::sleep (100);
        }
        return {};
    }

    /** Options, then its first item, "Audio/MIDI Settings...". Without a window
        manager the window must get the focus before a menu opens, a menu ignores a
        click that comes too soon after it opened, and a slow start (a sanitizer
        build) may miss a click: so hover first and try a few times. */
    bool openAudioSettings (const juce::String& window) const
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            auto menu = waitForWindowNamed ("^menu$", 100);
            if (menu.isEmpty())
            {
                tool ({ "xdotool", "windowfocus", window });
                tool ({ "xdotool", "mousemove", "--window", window, "37", "14", "click", "1" });
                menu = waitForWindowNamed ("^menu$", 2000);
            }
            if (menu.isEmpty())
                continue;

            tool ({ "xdotool", "mousemove", "--window", menu, "60", "14" });
            juce::Thread::sleep (500);
            tool ({ "xdotool", "click", "1" });
            if (waitForWindowNamed ("^Audio/MIDI Settings$", 3000).isNotEmpty())
                return true;
        }
        return false;
    }

    Geometry geometry (const juce::String& window) const
    {
        juce::StringPairArray values;
        for (auto& line : juce::StringArray::fromLines (tool ({ "xdotool", "getwindowgeometry", "--shell", window })))
            values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
        return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
                 values["HEIGHT"].getIntValue() };
    }

    /** The probe's take clock readings until it has advanced twice, or the time is up. */
    bool blockClockAdvances (Subprocess& app) const
    {
        juce::int64 first = -1;
        for (int waited = 0; waited < startTimeoutMs && app.isRunning(); waited += 100)
        {
            auto text = probeFile.loadFileAsString();
            if (text.startsWith ("takeClock "))
            {
                auto clock = text.fromFirstOccurrenceOf (" ", false, false).trim().getLargeIntValue();
                if (first < 0 && clock > 0)
                    first = clock;
                else if (first > 0 && clock > first)
                    return true;
            }
            juce::Thread::sleep (100);
        }
        return false;
    }

    juce::File settingsFile() const { return home.getChildFile (".config/Murmel MIDI.settings"); }

    /** The takes SAVE MIDI wrote into the test's home. */
    juce::Array<juce::File> savedTakes() const
    {
        return home.getChildFile ("Music/Murmel MIDI").findChildFiles (juce::File::findFiles, false, "Take *.mid");
    }

    juce::StringPairArray storedSettings() const
    {
        juce::StringPairArray result;
        if (auto xml = juce::parseXML (settingsFile()))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                result.set (value->getStringAttribute ("name"),
                            value->getNumChildElements() > 0 ? value->getFirstChildElement()->toString()
                                                             : value->getStringAttribute ("val"));
        return result;
    }

    void writeSettings (const std::map<juce::String, juce::var>& values) const
    {
        juce::PropertiesFile file (settingsFile(), murmel::StandaloneApp::settingsOptions());
        for (auto& [key, value] : values)
            file.setValue (key, value);
        ASSERT_TRUE (file.save());
    }

    juce::File home;
    juce::File probeFile;
};

/** How many different colours the area shows, looked at every `step` pixels across
    and down: a blank or unpainted area shows few. */
inline int coloursIn (const juce::Image& image, juce::Rectangle<int> area, int step)
{
    std::set<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); y += step)
        for (int x = area.getX(); x < area.getRight(); x += step)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}

inline void expectScreenshotShowsTheWindow (const juce::File& shot, const Geometry& window)
{
    auto image = juce::ImageFileFormat::loadFrom (shot);
    ASSERT_TRUE (image.isValid()) << shot.getFullPathName();
    EXPECT_EQ (image.getWidth(), window.width);
    EXPECT_EQ (image.getHeight(), window.height);
    EXPECT_GE (image.getWidth(), 1000);
    EXPECT_GE (image.getHeight(), 720);

    EXPECT_GT (coloursIn (image, image.getBounds(), 7), 50) << "the window looks blank";
}

} // namespace murmel::test
