#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace murmel
{

/** The framework's JSON and XML parsers recurse once per nesting level, so a file
    someone sent with a few hundred thousand nested brackets or elements would
    exhaust the stack. Files we read from outside (saved states, mic profiles) are
    parsed through these instead: text nested deeper than maxDepth is refused. */

/** The parsed value, or a void var when the text is nested too deeply or is not JSON. */
juce::var parseGuardedJson (const juce::String& text, int maxDepth);

/** The parsed document element, or null when the text is nested too deeply, has a
    document type, holds far more markup than any of our files, or is not XML. */
std::unique_ptr<juce::XmlElement> parseGuardedXml (const juce::String& text, int maxDepth);

/** Whether parseGuardedXml would go on to parse the text: false for text it refuses
    before parsing (nested too deeply, a document type, far too much markup), which
    would take any recursive XML parser too deep. */
bool xmlSafeToParse (const juce::String& text, int maxDepth);

} // namespace murmel
