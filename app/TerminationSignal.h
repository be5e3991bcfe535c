#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace murmel
{

/** Turns the desktop session's SIGTERM into a call on the message thread, so that a
    log-out or a plain `kill` quits the application the same way as its quit menu
    (saving the processor state) instead of ending it on the spot.

    The handler only writes one byte into a pipe; the message loop watches the
    other end and runs onTerminate there. One instance at a time. */
class TerminationSignal
{
public:
    explicit TerminationSignal (std::function<void()> onTerminate);
    ~TerminationSignal();

private:
    std::function<void()> callback;
    int pipeEnds[2] { -1, -1 };

    JUCE_DECLARE_NON_COPYABLE (TerminationSignal)
};

} // namespace murmel
