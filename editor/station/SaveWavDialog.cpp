/*
 * Saves a WAV through a chain of callbacks: the chooser returns a file, wavFileFor turns it into
 * the target, a second question follows if that target needs one, and only then does write run.
 * The dialogs are looked up through SaveWavDialogs::current() at each step. With the system
 * dialogs the calls return before the user has answered, so the callbacks keep copies of what they
 * need.
 */
#include "editor/station/SaveWavDialog.h"

#include "sound/files/WavName.h"

namespace murmel
{

SaveWavDialogs SaveWavDialogs::system()
{
    SaveWavDialogs dialogs;
    dialogs.chooseFile = [] (std::unique_ptr<juce::FileChooser>& owner, const juce::String& title,
                             const juce::File& start, std::function<void (const juce::File&)> chosen)
    {
        // Dropping the earlier chooser first means two never exist at once; the assignment alone
        // would build the new one before deleting the old.
        owner.reset();
        owner = std::make_unique<juce::FileChooser> (title, start, "*.wav");
        const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                           | juce::FileBrowserComponent::warnAboutOverwriting;
        owner->launchAsync (flags, [chosen] (const juce::FileChooser& fc)
        {
            const auto file = fc.getResult();
            // A cancelled chooser returns an empty File, so chosen is not called.
            if (file != juce::File())
                chosen (file);
        });
    };
    dialogs.confirmReplace = [] (const juce::File& file, std::function<void (bool)> answer)
    {
        // With a callback given, the box returns at once and the answer arrives later; Cancel
        // gives 0.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Replace the file?",
                                            "\"" + file.getFileName() + "\" already exists. Replace it?",
                                            "Replace", "Cancel", nullptr,
                                            juce::ModalCallbackFunction::create ([answer] (int result)
                                            { answer (result != 0); }));
    };
    return dialogs;
}

SaveWavDialogs& SaveWavDialogs::current()
{
    static SaveWavDialogs dialogs = system();
    return dialogs;
}

juce::File saveWavFolder()
{
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    return music.isDirectory() ? music : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void saveWav (juce::Component& page, std::unique_ptr<juce::FileChooser>& owner, const juce::String& title,
              const juce::File& start, std::function<void (const juce::File& target, const juce::File& returned)> write)
{
    juce::Component::SafePointer<juce::Component> safe (&page);
    SaveWavDialogs::current().chooseFile (owner, title, start, [safe, write] (const juce::File& returned)
    {
        if (safe == nullptr)
            return;
        // A returned "kick" becomes "kick.wav", which needs its own question if it exists; a
        // returned "kick.wav" is unchanged and goes straight to write.
        const auto target = wavFileFor (returned);
        // The chooser warned about the name it returned; it knew nothing of the
        // name with ".wav" added.
        if (target == returned || ! target.exists())
            return write (target, returned);

        SaveWavDialogs::current().confirmReplace (target, [safe, write, target, returned] (bool yes)
        {
            // The page may have been deleted while this second question was open, so it is checked
            // again.
            if (yes && safe != nullptr)
                write (target, returned);
        });
    });
}

} // namespace murmel
