#include "StandaloneApp.h"

#include "AppProbe.h"
#include "InstanceWakeup.h"
#include "LastGoodSettings.h"
#include "MidiKeyboardRule.h"
#include "StoredWindowPosition.h"

namespace murmel
{

namespace
{
constexpr const char* appName = "Murmel MIDI";
constexpr int midiCheckIntervalMs = 2000;
constexpr int quitRetryDelayMs = 100;

/** The folder the settings file goes into, as the framework's folder name. On Linux
    the framework would otherwise invent "~/.Murmel MIDI/"; the user application data
    folder (~/.config) is where desktop settings belong. The name stays relative to
    the home folder so that the all-users fallback, which the framework roots
    elsewhere, can never resolve to the user file itself. */
juce::String settingsFolderName()
{
   #if JUCE_LINUX || JUCE_BSD
    auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    auto config = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    if (config.isAChildOf (home))
        return config.getRelativePathFrom (home);
    return ".config";
   #else
    return {};
   #endif
}
} // namespace

StandaloneApp::StandaloneApp()
{
    appProperties.setStorageParameters (settingsOptions());
}

StandaloneApp::~StandaloneApp() = default;

juce::PropertiesFile::Options StandaloneApp::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = appName;
    options.filenameSuffix = ".settings";
    options.folderName = settingsFolderName();
    options.osxLibrarySubFolder = "Application Support";
    return options;
}

const juce::String StandaloneApp::getApplicationName() { return appName; }
const juce::String StandaloneApp::getApplicationVersion() { return "0.1.0"; }
bool StandaloneApp::moreThanOneInstanceAllowed()
{
    // The framework asks just before it refuses a second instance. Where its message
    // to the running instance is lost (Linux), this launch knocks on its own.
    if (InstanceWakeup::anotherInstanceRuns (getApplicationName()))
        InstanceWakeup::wakeRunningInstance();
    return false;
}

juce::PropertiesFile* StandaloneApp::openSettings()
{
    if (! LastGoodSettings::prepare (settingsOptions().getDefaultFile()))
    {
        // An unreadable file that cannot be moved aside (its folder is read-only) is
        // neither read nor overwritten: this run keeps its settings in memory only.
        unsavedSettings = std::make_unique<juce::PropertiesFile> (juce::File(), settingsOptions());
        return unsavedSettings.get();
    }

    auto* settings = appProperties.getUserSettings();
    lastGoodSettings = std::make_unique<LastGoodSettings> (*settings);
    keepStoredWindowPositionInRange (*settings);
    return settings;
}

void StandaloneApp::initialise (const juce::String&)
{
    auto* settings = openSettings();
    const bool firstRun = ! settings->containsKey ("shouldMuteInput");

    mainWindow = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(),
                                                                 juce::Colour (0xff1e1b22),
                                                                 settings,
                                                                 false,
                                                                 juce::String(),
                                                                 nullptr,
                                                                 juce::Array<juce::StandalonePluginHolder::PluginInOuts>(),
                                                                 false);

    if (firstRun)
        if (auto* holder = mainWindow->getPluginHolder())
            holder->getMuteInputValue().setValue (false);

    mainWindow->setVisible (true);
    enableMidiKeyboards();
    startTimer (midiCheckIntervalMs);

    termination = std::make_unique<TerminationSignal> ([this] { systemRequestedQuit(); });
    wakeup = std::make_unique<InstanceWakeup> ([this] { anotherInstanceStarted ({}); });
    probe = AppProbe::createIfRequested (*mainWindow);
}

void StandaloneApp::shutdown()
{
    stopTimer();
    probe = nullptr;
    wakeup = nullptr;
    termination = nullptr;
    mainWindow = nullptr;

    if (lastGoodSettings == nullptr)
    {
        appProperties.saveIfNeeded();
        return;
    }
    // A timer's save not looked at yet is checked first, so that one undone is tried
    // again here.
    lastGoodSettings->check();
    appProperties.saveIfNeeded();
    lastGoodSettings->check();
    // The settings file's own save at destruction would only write a save that did
    // not fit cut short again.
    appProperties.getUserSettings()->setNeedsToBeSaved (false);
    lastGoodSettings = nullptr;
}

void StandaloneApp::anotherInstanceStarted (const juce::String&)
{
    if (mainWindow != nullptr)
        mainWindow->toFront (true);
}

void StandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        if (auto* holder = mainWindow->getPluginHolder())
            holder->savePluginState();

    auto& modals = *juce::ModalComponentManager::getInstance();
    if (modals.getNumModalComponents() > 0)
    {
        for (int i = modals.getNumModalComponents(); --i >= 0;)
            if (auto* modal = modals.getModalComponent (i))
                modal->exitModalState (0);

        juce::Timer::callAfterDelay (quitRetryDelayMs, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }

    quit();
}

void StandaloneApp::timerCallback()
{
    enableMidiKeyboards();
    // The framework's own timer saves the settings 3000 ms after a change.
    if (lastGoodSettings != nullptr)
        lastGoodSettings->check();
}

void StandaloneApp::enableMidiKeyboards()
{
    if (mainWindow == nullptr)
        return;

    auto* holder = mainWindow->getPluginHolder();
    if (holder == nullptr)
        return;

    auto& devices = holder->deviceManager;
    auto toEnable = midiInputsToEnable (juce::MidiInput::getAvailableDevices(), seenMidiInputs,
                                        [&devices] (const juce::String& id) -> bool
                                        { return devices.isMidiInputDeviceEnabled (id); });

    for (auto& id : toEnable)
        devices.setMidiInputDeviceEnabled (id, true);
}

} // namespace murmel

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new murmel::StandaloneApp(); }
