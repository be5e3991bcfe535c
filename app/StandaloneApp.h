#pragma once

#include "TerminationSignal.h"

#include "StandaloneWindow.h"

#include <memory>

namespace murmel
{

class AppProbe;
class InstanceWakeup;
class LastGoodSettings;

/** The application object: owns the settings file and the main window and leaves
    everything audio to the framework's standalone wrapper. */
class StandaloneApp : public juce::JUCEApplication,
                      private juce::Timer
{
public:
    StandaloneApp();
    ~StandaloneApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    /** Switches on MIDI inputs that appeared since the last look, by the name rule. */
    void enableMidiKeyboards();

    /** Where the settings live: the per-user application data folder, no sub-folder. */
    static juce::PropertiesFile::Options settingsOptions();

private:
    void timerCallback() override;
    /** The user settings, once an unreadable settings file has been kept aside. */
    juce::PropertiesFile* openSettings();

    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::PropertiesFile> unsavedSettings;
    std::unique_ptr<LastGoodSettings> lastGoodSettings;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    juce::StringArray seenMidiInputs;
    std::unique_ptr<TerminationSignal> termination;
    std::unique_ptr<InstanceWakeup> wakeup;
    std::unique_ptr<AppProbe> probe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneApp)
};

} // namespace murmel
