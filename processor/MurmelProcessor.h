#pragma once

#include "processor/Ring.h"
#include "processor/state/CalibrationLayout.h"
#include "processor/state/ControllerMap.h"
#include "processor/voice/Engine.h"
#include "midi/MidiEvent.h"
#include "processor/port/PortOutput.h"
#include "cadenzo/KeyDetector.h"
#include "sound/synth/CandySynth.h"
#include "sound/fx/FxRack.h"
#include "sound/sampler/MurmelSampler.h"
#include "sound/sampler/SampleZone.h"
#include "sound/station/StationAudio.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace murmel
{

/** The audio processor and the hub of the system. Pages hold a reference to it,
    read its published values on their timers and write its parameters, commands
    and queues; it never calls the editor after creating it. */
class Processor : public juce::AudioProcessor,
                  private juce::Timer
{
public:
    Processor();
    ~Processor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    /** Appends every event waiting in the take ring to events, oldest first (message thread). */
    void drainRecording (std::vector<RecEvent>& events);

    /** Loads a mic-profile slot and applies its gate, low cut, input and calibration (message thread). */
    void applyMicProfile (int32_t slot);

    class PortThread;

    /** The "BOARD" child of the parameter tree's state (invalid when there is none). */
    juce::ValueTree board();
    /** Replaces the board with the default twelve controls. */
    void resetBoard();
    /** Gives controllers 21 to 28 to the first eight learnable parameters on the board. */
    void defaultCCMap();

    /** Message thread: loads the whole zone list in the background; returns at once.
        zonesChanged fires once the newest list is installed in the sampler. */
    void setZones (std::vector<SampleZone> zones);

    /** Saves the installed zones, effect order, parameters and board as the pack
        "<name>.murmel" inside folder; on success lastPackName holds the pack name.
        The result's message is the text the page shows. Message thread. */
    juce::Result exportPack (const juce::File& folder, const juce::String& name);
    /** Opens the instrument pack in folder: its parameters (not the five of the
        microphone and computer), effect order, board and name, and then its zones
        that lie inside the folder, through setZones. Fails with the text the page
        shows when the folder holds no pack; then nothing changes. Message thread. */
    juce::Result openPack (const juce::File& folder);
    /** Writes the buffer as a 24-bit WAV file. Message thread. */
    juce::Result writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
    /** Keeps a made sound under "Station Sounds" in the application folder and maps
        it into the sampler, on top of the newest requested zone list. Message thread. */
    juce::Result addStationSound (const juce::AudioBuffer<float>& buffer, double sampleRate,
                                  const juce::String& name, int32_t note, bool single);

    static constexpr int takeCapacity = 16384;
    static constexpr int portCapacity = 8192;
    static constexpr int uiMidiCapacity = 256;
    static constexpr int inputRingSize = 16384;
    static constexpr int numCalibrationValues = (int) CalibrationLayout::count;

    juce::AudioProcessorValueTreeState apvts;
    Engine noteEngine;
    MurmelSampler sampler;
    FxRack rack;
    juce::MidiKeyboardState keyboardState;
    juce::AudioFormatManager formatManager;
    juce::ChangeBroadcaster zonesChanged;
    StationAudio station;

    LearnableParameters learnParams;
    std::atomic<int32_t> lastCc { -1 };
    std::atomic<int32_t> lastCcValue { 0 };
    std::atomic<bool> ccMapChanged { false };
    ControllerMap ccMap;
    std::atomic<int32_t> learnTarget { -1 };
    bool modWheelEngaged = false;

    CandySynth candySynth;

    EventList engineOut;
    EventList synthIn;
    std::vector<float> monoIn;
    std::vector<float> synthBuffer;
    juce::AudioBuffer<float> mixBuffer;
    juce::MidiBuffer inputMidi;
    juce::MidiBuffer instrumentMidi;
    std::array<bool, 10> fxOn {};
    std::array<float, 25> fxParams {};

    std::atomic<int32_t> pendingLoads { 0 };
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<int32_t> loadGeneration { 0 };
    juce::ThreadPool loaderPool { 1 };

    juce::String lastPackName;
    std::unique_ptr<cadenzo::KeyDetector> keyDetector = std::make_unique<cadenzo::KeyDetector>();
    std::atomic<bool> keyListen { false };
    // The last list handed to setZones, which may still be loading: edits build on
    // it rather than on the installed map, so they never undo a newer request.
    std::vector<SampleZone> requestedZones;
    int32_t currentProgram = 0;
    std::atomic<int32_t> micSlot { -1 };
    std::atomic<bool> skipMicApply { false };
    std::array<std::atomic<float>, numCalibrationValues> calibration;

    // Atomics, so that a page may read samples the audio thread is overwriting; a
    // relaxed store costs what a plain one does.
    std::array<std::atomic<float>, inputRingSize> inputRing {};
    std::atomic<int32_t> inputRingWrite { 0 };

    std::atomic<bool> takeRecording { false };
    std::atomic<int64_t> takeClock { 0 };
    Ring<RecEvent, takeCapacity> takeFifo;

    std::atomic<double> hostBpm { 120.0 };
    double sampleRate = 48000.0;

    std::unique_ptr<PortThread> portThread;
    std::atomic<bool> portOpen { false };
    juce::String portStatus;
    Ring<int32_t, portCapacity> portFifo;
    Ring<int32_t, uiMidiCapacity> uiMidiFifo;

    std::array<std::atomic<float>*, 10> fxOnValues {};

    /** Makes the output the port thread sends to; tests replace it with a recording one. */
    std::function<std::unique_ptr<PortOutput>()> portOutputFactory { [] { return createVirtualPort ("Murmel MIDI"); } };

private:
    struct RawParameters;
    struct BlockGains
    {
        float voice = 0.0f, synth = 0.0f, sampler = 0.0f;
    };

    void timerCallback() override;
    void followPortParameter();
    void followMicChoice();
    void keepParameterChildrenInParameterOrder();

    void takeSnapshot() noexcept;
    void takeSamplerSnapshot() noexcept;
    BlockGains computeGains() const noexcept;
    void takeIncomingMidi (juce::MidiBuffer& midi, int numSamples) noexcept;
    void handleController (int number, int value) noexcept;
    void driveTouchPlatesFromModWheel (int value) noexcept;
    void updateTempo() noexcept;
    void processChunk (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int start, int length,
                       const BlockGains& gains) noexcept;
    void chooseInput (const juce::AudioBuffer<float>& buffer, int start, int length) noexcept;
    void appendToInputRing (int length) noexcept;
    void appendUiMidi() noexcept;
    void routeInstrumentMidi (int start, int length) noexcept;
    void renderSynth (int length) noexcept;
    void mixInstruments (int length, const BlockGains& gains) noexcept;
    void sendToOutlets (juce::MidiBuffer& midi, int start, bool recording) noexcept;
    void writeAudioOut (juce::AudioBuffer<float>& buffer, int start, int length, float voiceGain) noexcept;

    std::unique_ptr<RawParameters> raw;
    int32_t inputChoice = 0; // per-block copy of "input"

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};

} // namespace murmel
