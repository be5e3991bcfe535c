#pragma once

// Stand-ins for the user at SAVE WAV, and soxi to read back what was written.
#include "editor/station/SaveWavDialog.h"

#include <juce_core/juce_core.h>

namespace murmel::test
{

/** Answers the save dialogs in place of a user, and records what they were asked. */
struct ScriptedDialogs
{
    ScriptedDialogs()
    {
        SaveWavDialogs::current().chooseFile = [this] (std::unique_ptr<juce::FileChooser>&, const juce::String& t,
                                                       const juce::File& start, std::function<void (const juce::File&)> chosen)
        {
            title = t;
            proposed = start;
            pendingChoice = chosen;
        };
        SaveWavDialogs::current().confirmReplace = [this] (const juce::File& file, std::function<void (bool)> answer)
        {
            askedAbout = file;
            pendingAnswer = answer;
        };
    }
    ~ScriptedDialogs() { SaveWavDialogs::current() = SaveWavDialogs::system(); }

    void choose (const juce::File& file)
    {
        auto c = std::move (pendingChoice);
        pendingChoice = nullptr;
        if (c)
            c (file);
    }
    void answer (bool yes)
    {
        auto a = std::move (pendingAnswer);
        pendingAnswer = nullptr;
        if (a)
            a (yes);
    }

    juce::String title;
    juce::File proposed, askedAbout;
    std::function<void (const juce::File&)> pendingChoice;
    std::function<void (bool)> pendingAnswer;
};

/** What soxi says about a file: bits, rate, channels, samples. */
struct SoxInfo
{
    int bits = 0, rate = 0, channels = 0;
    juce::int64 samples = 0;
};

inline juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess child;
    if (! child.start (command))
        return {};
    auto out = child.readAllProcessOutput();
    child.waitForProcessToFinish (10000);
    return out.trim();
}

inline SoxInfo soxi (const juce::File& file)
{
    const auto path = file.getFullPathName();
    return { run ({ "soxi", "-b", path }).getIntValue(), run ({ "soxi", "-r", path }).getIntValue(),
             run ({ "soxi", "-c", path }).getIntValue(), run ({ "soxi", "-s", path }).getLargeIntValue() };
}

} // namespace murmel::test
