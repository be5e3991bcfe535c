#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace murmel
{

/** Lets a second launch bring the running window to the front on Linux, where the
    framework refuses the second instance but its message to the first one goes
    nowhere. The running instance listens on a FIFO in the user's runtime folder; a
    launch that finds the instance lock taken writes one byte into it. Elsewhere the
    framework does this itself and both sides do nothing. */
class InstanceWakeup
{
public:
    /** Starts listening (message thread); onWakeup runs on the message thread. */
    explicit InstanceWakeup (std::function<void()> onWakeup);
    ~InstanceWakeup();

    /** Wakes the running instance, if one listens. */
    static void wakeRunningInstance();

    /** True when another process holds the framework's instance lock for this name. */
    static bool anotherInstanceRuns (const juce::String& applicationName);

private:
    std::function<void()> callback;
    int readEnd = -1, keepAliveEnd = -1;
    juce::File fifo;

    JUCE_DECLARE_NON_COPYABLE (InstanceWakeup)
};

} // namespace murmel
