#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** What the Voice page's status line says. Normally the port status, with the
    number of events while a take records; a message of an action (a saved take,
    a SPRINKLE result) stands in its place long enough to be read, and a held one
    (SPRINKLE listening) until the next message. Times are milliseconds of one
    clock, passed in. */
class StatusLine
{
public:
    /** How long a posted message stays at least. */
    static constexpr double postedMs = 5000.0;

    /** Shows text for postedMs from now; an empty text gives the line back at once. */
    void post (const juce::String& text, double nowMs);

    /** Shows text until the next post or hold. */
    void hold (const juce::String& text);

    /** The line at nowMs. */
    juce::String text (const juce::String& portStatus, bool recording, int numEvents, double nowMs) const;

private:
    juce::String message;
    double shownUntilMs = 0.0;
    bool held = false;
};

} // namespace murmel
