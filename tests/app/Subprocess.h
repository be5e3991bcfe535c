#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <sys/types.h>

namespace murmel::test
{

/** A child process for the real-application tests: started with its own environment
    changes and its output in a file, stopped with a chosen signal. The process is
    killed when the object dies, so a failing test leaves nothing running. */
class Subprocess
{
public:
    struct Options
    {
        juce::StringArray arguments;                         // the program first
        std::map<juce::String, std::optional<juce::String>> environment; // empty optional: unset
        juce::File output;                                   // stdout and stderr; none: /dev/null
        int passWriteEndAsFd = -1;                           // a pipe end handed to the child as fd 3
    };

    explicit Subprocess (const Options& options);
    ~Subprocess();

    bool started() const { return pid > 0; }
    bool isRunning();
    void signal (int signalNumber);

    /** Waits until the process ends or the time is up; the exit code, or nothing. */
    std::optional<int> waitForExit (int timeoutMs);

    /** Runs a program to its end and returns what it printed (stdout only). */
    static juce::String run (const juce::StringArray& arguments,
                             const std::map<juce::String, std::optional<juce::String>>& environment = {},
                             int* exitCode = nullptr);

    static juce::File findProgram (const juce::String& name);

private:
    pid_t pid = -1;
    std::optional<int> exitCode;

    JUCE_DECLARE_NON_COPYABLE (Subprocess)
};

} // namespace murmel::test
