#pragma once

#include <juce_core/juce_core.h>

namespace murmel::test
{

/** A MIDI file as the midicsv reader lists it, one event per line, or the reader's
    complaint. The reader is a separate program (Debian package midicsv), so a file
    that only our own code could read back would fail here. */
inline juce::String midiCsv (const juce::File& file)
{
    juce::ChildProcess reader;
    if (! reader.start (juce::StringArray { "midicsv", file.getFullPathName() },
                        juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return "midicsv is missing (tools/setup.sh installs it)";
    auto text = reader.readAllProcessOutput();
    reader.waitForProcessToFinish (10000);
    return text.replace ("\r\n", "\n");
}

} // namespace murmel::test
