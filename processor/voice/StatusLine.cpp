/*
 * Picks the line by one test: a message wins while it is held or its deadline lies ahead,
 * otherwise the port status shows.
 */
#include "processor/voice/StatusLine.h"

namespace murmel
{

void StatusLine::post (const juce::String& text, double nowMs)
{
    message = text;
    shownUntilMs = nowMs + postedMs;
    held = false;
}

void StatusLine::hold (const juce::String& text)
{
    message = text;
    // An empty text also drops the hold, so the port status returns at once.
    held = text.isNotEmpty();
}

juce::String StatusLine::text (const juce::String& portStatus, bool recording, int numEvents, double nowMs) const
{
    if (message.isNotEmpty() && (held || nowMs < shownUntilMs))
        return message;

    if (! recording)
        return portStatus;
    return portStatus + "  -  recording " + juce::String (numEvents) + " events";
}

} // namespace murmel
