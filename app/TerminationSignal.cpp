/*
 * A pipe carries SIGTERM from the handler to the message loop, where the callback may do what a
 * signal handler must not. Setup goes from pipe to reader to handler, and teardown runs the other
 * way.
 */
#include "TerminationSignal.h"

#if JUCE_LINUX || JUCE_BSD
 #include <csignal>
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace murmel
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
volatile std::sig_atomic_t writeEnd = -1;
struct sigaction previousAction {};

void onSignal (int)
{
    if (writeEnd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] auto written = ::write (writeEnd, &byte, 1);
    }
}
} // namespace

TerminationSignal::TerminationSignal (std::function<void()> onTerminate)
    : callback (std::move (onTerminate))
{
    if (::pipe (pipeEnds) != 0)
    {
        // Without a pipe SIGTERM keeps its earlier action, and -1 tells the destructor there is
        // nothing to undo.
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }

    for (auto end : pipeEnds)
    {
        ::fcntl (end, F_SETFL, ::fcntl (end, F_GETFL) | O_NONBLOCK);
        ::fcntl (end, F_SETFD, FD_CLOEXEC);
    }

    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [this] (int fd)
    {
        char buffer[16];
        // Emptied before the callback, so signals that arrived together give one call; the
        // non-blocking read ends the loop once nothing is left.
        while (::read (fd, buffer, sizeof (buffer)) > 0) {}

        if (callback)
            callback();
    });

    // Set before the handler is installed, so the first signal already finds the pipe.
    writeEnd = pipeEnds[1];
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, &previousAction);
}

TerminationSignal::~TerminationSignal()
{
    if (pipeEnds[0] < 0)
        return;

    ::sigaction (SIGTERM, &previousAction, nullptr);
    writeEnd = -1;
    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);
}
#else
TerminationSignal::TerminationSignal (std::function<void()> onTerminate) : callback (std::move (onTerminate)) {}
TerminationSignal::~TerminationSignal() = default;
#endif

} // namespace murmel
