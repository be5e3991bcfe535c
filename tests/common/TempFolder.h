#pragma once

#include <juce_core/juce_core.h>

namespace murmel::test
{

/** A folder of fixture files that lives as long as the test. */
struct TempFolder
{
    TempFolder() { dir.createDirectory(); }
    ~TempFolder() { dir.deleteRecursively(); }
    juce::File operator/ (const char* name) const { return dir.getChildFile (name); }
    juce::File dir = juce::File::createTempFile ("murmel-test");
};

} // namespace murmel::test
