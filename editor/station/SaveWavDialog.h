#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace murmel
{

/** The two dialogs behind every SAVE WAV of the Station page: the save chooser, and
    the question whether to replace a file that the chooser never warned about (the
    user typed a name without ".wav" and the name with it already exists). Tests put
    their own answers in here; the application never changes them. */
struct SaveWavDialogs
{
    /** Opens a save chooser titled title at start, for "*.wav", kept alive in owner
        (which deletes an earlier one); calls chosen with the picked file, or never
        when the user cancels. */
    std::function<void (std::unique_ptr<juce::FileChooser>& owner, const juce::String& title,
                        const juce::File& start, std::function<void (const juce::File&)> chosen)> chooseFile;

    /** Asks whether file may be replaced; calls answer with the user's yes or no. */
    std::function<void (const juce::File& file, std::function<void (bool)> answer)> confirmReplace;

    /** The dialogs in use: the framework's, unless a test has put others in. */
    static SaveWavDialogs& current();

    /** The framework's save chooser and an asynchronous OK / Cancel alert. */
    static SaveWavDialogs system();
};

/** Where SAVE WAV starts: the user's music folder, or the home folder when there is
    no music folder yet (a fresh account). */
juce::File saveWavFolder();

/** Asks where to save and calls write with the file to write (the returned name with
    ".wav" appended unless it ends in it) and the file as the user returned it. Never
    calls write for a file that exists and that the user was not asked about; nothing
    happens when the user cancels, says no, or page has gone meanwhile. */
void saveWav (juce::Component& page, std::unique_ptr<juce::FileChooser>& owner, const juce::String& title,
              const juce::File& start, std::function<void (const juce::File& target, const juce::File& returned)> write);

} // namespace murmel
