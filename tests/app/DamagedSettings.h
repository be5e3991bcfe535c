#pragma once

// Settings files the application must survive: one cut short, one nested absurdly
// deep, one whose value holds markup nested absurdly deep. Shared by the unit tests of the check and the real-application tests.
#include "app/StandaloneApp.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace murmel::test
{

/** The file's bytes, held where comparing two empty ones is defined (the framework's
    block comparison hands a null pointer to memcmp). */
inline std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

/** A processor state holding these parameter values, as the settings file keeps it:
    the binary form of its XML, in base 64. `complete` adds what else the state holds. */
inline juce::String stateBase64 (std::initializer_list<std::pair<const char*, const char*>> params,
                                 const std::function<void (juce::XmlElement&)>& complete)
{
    juce::XmlElement state ("MURMEL");
    for (auto [id, value] : params)
    {
        auto* param = state.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    complete (state);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block.toBase64Encoding();
}

/** The processor state of these files: a few parameters away from their defaults. */
inline juce::String userStateBase64()
{
    return stateBase64 ({ { "gate", "-30" }, { "a4", "440" } },
                        [] (juce::XmlElement& state) { state.setAttribute ("pack", "My Choir"); });
}

/** A settings file as the framework writes it, cut off right after the line that
    holds the processor state (as a full disk or a crash during a save leaves it). */
inline juce::String settingsCutAfterTheState (const juce::File& scratch)
{
    {
        juce::PropertiesFile file (scratch, StandaloneApp::settingsOptions());
        file.setValue ("filterState", userStateBase64());
        file.setValue ("shouldMuteInput", false);
        file.setValue ("windowX", 30);
        file.setValue ("windowY", 5);
        file.save();
    }
    const auto text = scratch.loadFileAsString();
    scratch.deleteFile();
    const auto stateLine = text.indexOf ("filterState");
    return text.substring (0, text.indexOfChar (stateLine, '\n') + 1);
}

/** A well-formed settings document whose one value nests 50 000 elements (350 KB). */
inline juce::String deeplyNestedSettings()
{
    constexpr int depth = 50000;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"audioSetup\">"
           + juce::String::repeatedString ("<e>", depth) + juce::String::repeatedString ("</e>", depth)
           + "</VALUE></PROPERTIES>\n";
}

/** A settings document nested two deep whose audio set-up is held as text: markup of
    50 000 elements, escaped (950 KB). The framework parses the set-up as XML when it
    starts the audio, and every value at each save. */
inline juce::String settingsWithDeeplyNestedValue()
{
    constexpr int depth = 50000;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"audioSetup\" val=\""
           + juce::String::repeatedString ("&lt;e&gt;", depth) + juce::String::repeatedString ("&lt;/e&gt;", depth)
           + "\"/></PROPERTIES>\n";
}

} // namespace murmel::test
