#include "InstanceWakeup.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace murmel
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
/** In the per-user runtime folder (private to the user) when there is one, otherwise
    beside the settings; never in a shared folder such as /tmp. */
juce::File wakeupFifo()
{
    auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    auto folder = juce::File::isAbsolutePath (runtime) && juce::File (runtime).isDirectory()
                      ? juce::File (runtime)
                      : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    return folder.getChildFile ("Murmel MIDI.wakeup");
}

/** Opens the FIFO only if it is one and belongs to this user: a file or a link put
    in its place must never be written to. */
int openOwnFifo (const juce::File& file, int flags)
{
    auto fd = ::open (file.getFullPathName().toRawUTF8(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;

    struct stat info {};
    if (::fstat (fd, &info) != 0 || ! S_ISFIFO (info.st_mode) || info.st_uid != ::getuid())
    {
        ::close (fd);
        return -1;
    }
    return fd;
}
} // namespace

InstanceWakeup::InstanceWakeup (std::function<void()> onWakeup)
    : callback (std::move (onWakeup)), fifo (wakeupFifo())
{
    fifo.getParentDirectory().createDirectory();
    ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);

    readEnd = openOwnFifo (fifo, O_RDONLY);
    if (readEnd < 0)
        return;

    // Holding a writer open keeps the read end from reporting end-of-file (and waking
    // the message loop) after every visitor has gone.
    keepAliveEnd = openOwnFifo (fifo, O_WRONLY);

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int fd)
    {
        char buffer[64];
        bool woken = false;
        while (::read (fd, buffer, sizeof (buffer)) > 0)
            woken = true;

        if (woken && callback)
            callback();
    });
}

InstanceWakeup::~InstanceWakeup()
{
    if (readEnd < 0)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (readEnd);
    if (keepAliveEnd >= 0)
        ::close (keepAliveEnd);
    fifo.deleteFile();
}

void InstanceWakeup::wakeRunningInstance()
{
    auto fd = openOwnFifo (wakeupFifo(), O_WRONLY);
    if (fd < 0)
        return;

    const char byte = 1;
    [[maybe_unused]] auto written = ::write (fd, &byte, 1);
    ::close (fd);
}

bool InstanceWakeup::anotherInstanceRuns (const juce::String& applicationName)
{
    // The framework's own lock, tried and let go at once.
    juce::InterProcessLock lock ("juceAppLock_" + applicationName);
    return ! lock.enter (0);
}
#else
InstanceWakeup::InstanceWakeup (std::function<void()> onWakeup) : callback (std::move (onWakeup)) {}
InstanceWakeup::~InstanceWakeup() = default;
void InstanceWakeup::wakeRunningInstance() {}
bool InstanceWakeup::anotherInstanceRuns (const juce::String&) { return false; }
#endif

} // namespace murmel
