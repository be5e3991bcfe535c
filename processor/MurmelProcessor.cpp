/*
 * Builds the processor, prepares its sound parts for playback and tears it down again. A 100 ms
 * timer on the message thread follows the port and mic parameters by polling, so a change made by
 * the host, a program or a page takes the same path. The audio thread and the port sender meet
 * through portFifo and the portOpen flag, which is raised after the sender starts and cleared
 * before it goes. Zone lists pass through setZones, which remembers the request and leaves the
 * loading to ZoneLoader.
 */
#include "processor/MurmelProcessor.h"

#include "editor/Editor.h"
#include "params/ParameterIds.h"
#include "processor/ParameterLayout.h"
#include "processor/port/PortThread.h"
#include "processor/RawParameters.h"
#include "sound/sampler/ZoneLoader.h"


namespace murmel
{
namespace
{
using namespace rawValue;
} // namespace

//==============================================================================
Processor::Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "MURMEL", layout())
{
    // Replaces the whole state tree, so it has to run before resetBoard adds the board to that
    // tree; the other way round the board would be lost.
    keepParameterChildrenInParameterOrder();
    for (size_t i = 0; i < fxOnValues.size(); ++i)
        fxOnValues[i] = apvts.getRawParameterValue (ids::fxOn ((int) i));

    // Atomics can't be copied, so the built-in calibration is stored value by value.
    for (size_t i = 0; i < calibration.size(); ++i)
        calibration[i].store (CalibrationLayout::builtIn[i]);

    // Fills fxParams with scaled starting values, so the effects' copy doesn't begin as zeros.
    raw = std::make_unique<RawParameters> (apvts);
    for (size_t i = 0; i < fxParams.size(); ++i)
        fxParams[i] = toFloat (raw->fx[i].value) * raw->fx[i].scale;

    // The standalone application always publishes to its own virtual port.
    if (wrapperType == wrapperType_Standalone)
        if (auto* port = apvts.getParameter (ids::port))
            port->setValueNotifyingHost (1.0f);

    // Starts at the slot the parameter already shows, so the first timer tick sees no change and
    // doesn't apply a profile by itself.
    micSlot.store (toInt (apvts.getRawParameterValue (ids::mic)));
    formatManager.registerBasicFormats();

    // The order matters from here: defaultCCMap reads both the board and learnParams, so these two
    // are filled before it is called.
    resetBoard();
    for (auto* parameter : getParameters())
        if (auto* learnable = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            learnParams.push_back (learnable);
    for (auto& entry : ccMap)
        entry.store (-1);
    defaultCCMap();

    // Started last, so the callback can't meet a half-built processor.
    startTimer (100);
}

Processor::~Processor()
{
    // Before anything else: late load jobs and completions hold this token.
    alive->store (false);
    ZoneLoader::finishJobs (loaderPool);
    // Stopped before the port is taken down, since a later tick could open it again.
    stopTimer();
    portOpen.store (false);
    portThread.reset();
}

// The framework creates one "PARAM" child per parameter sorted by ID; the saved
// state lists them in parameter order instead, so the tree starts out that way.
void Processor::keepParameterChildrenInParameterOrder()
{
    // Values are stored in plain units rather than 0 to 1, the form the parameter tree keeps in
    // its state. Parameters that aren't ranged get no child.
    juce::ValueTree ordered (apvts.state.getType());
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ordered.appendChild (juce::ValueTree ("PARAM", { { "id", ranged->getParameterID() },
                                                             { "value", ranged->convertFrom0to1 (ranged->getValue()) } }),
                                 nullptr);
    apvts.replaceState (ordered);
}

//==============================================================================
const juce::String Processor::getName() const { return "Murmel MIDI"; }
double Processor::getTailLengthSeconds() const { return 0.5; }
bool Processor::acceptsMidi() const { return true; }
bool Processor::producesMidi() const { return true; }
bool Processor::isMidiEffect() const { return false; }
bool Processor::hasEditor() const { return true; }
void Processor::releaseResources() {}

// The caller takes ownership of the editor.
juce::AudioProcessorEditor* Processor::createEditor() { return new Editor (*this); }

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Both an input and an output bus are required, even though the processor can make sound
    // without a microphone signal.
    if (layouts.inputBuses.isEmpty() || layouts.outputBuses.isEmpty())
        return false;

    auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };

    // The two sides are checked separately, so mono in with stereo out is accepted.
    return monoOrStereo (layouts.getMainInputChannelSet()) && monoOrStereo (layouts.getMainOutputChannelSet());
}

void Processor::prepareToPlay (double newSampleRate, int blockSize)
{
    sampleRate = newSampleRate;
    // Small blocks still get room for 64 samples: a block size of 32 gives 64, one of 512 gives
    // 512.
    auto chunkCapacity = juce::jmax (64, blockSize);

    noteEngine.prepare (newSampleRate);
    candySynth.prepare (newSampleRate);

    monoIn.assign ((size_t) chunkCapacity, 0.0f);
    synthBuffer.assign ((size_t) chunkCapacity, 0.0f);
    mixBuffer.setSize (2, chunkCapacity);
    mixBuffer.clear();
    // Reserves the bytes now, so that ordinary MIDI traffic doesn't allocate memory on the audio
    // thread.
    inputMidi.ensureSize (8192);
    instrumentMidi.ensureSize (8192);

    sampler.prepare (newSampleRate, chunkCapacity);

    keyDetector->prepare (newSampleRate);

    rack.prepare (newSampleRate, chunkCapacity, 2);

    keyboardState.reset();
    station.prepare (newSampleRate);
}

//==============================================================================
void Processor::timerCallback()
{
    sampler.freeRetiredMap();
    followPortParameter();
    followMicChoice();
}

void Processor::followPortParameter()
{
    // The switch is stored as a float, 0 or 1, so the halfway point separates off from on.
    if (apvts.getRawParameterValue (ids::port)->load() <= 0.5f)
    {
        // Cleared first, so the audio thread stops queueing before the sender goes.
        portOpen.store (false);
        portThread.reset();
        portStatus = "MIDI port off";
        return;
    }

    if (portThread != nullptr)
        return;

    // A failed attempt leaves portThread empty, so the next tick tries again for as long as the
    // parameter stays on.
    auto output = portOutputFactory();
    if (output == nullptr)
    {
        portStatus = "Couldn't open the MIDI port";
        return;
    }

    // No reader exists yet and the audio thread does not push while portOpen is
    // clear, so dropping what an earlier port left behind is safe here.
    portFifo.discard();
    // The sender runs before portOpen is raised, so events are queued only once there is a thread
    // to take them.
    portThread = std::make_unique<PortThread> (*this, std::move (output));
    portThread->startThread();
    portOpen.store (true);
    portStatus = "Sending to the \"Murmel MIDI\" port";
}

void Processor::followMicChoice()
{
    const auto slot = (int32_t) apvts.getRawParameterValue (ids::mic)->load();
    // A change is applied once, because the new slot is recorded first. With skipMicApply set the
    // slot is recorded but its profile is not applied.
    if (slot != micSlot.load())
    {
        micSlot.store (slot);
        if (! skipMicApply.load())
            applyMicProfile (slot);
    }
    // Cleared on each tick, changed slot or not, so a skip request lasts no longer than the next
    // tick.
    skipMicApply.store (false);
}

//==============================================================================
void Processor::setZones (std::vector<SampleZone> zones)
{
    // Copied before the list is moved away below, so that later edits can build on it while it is
    // still loading.
    requestedZones = zones;
    ZoneLoader (formatManager, loaderPool, sampler, zonesChanged, pendingLoads, loadGeneration, alive)
        .setZones (std::move (zones));
}

//==============================================================================
void Processor::drainRecording (std::vector<RecEvent>& events)
{
    takeFifo.drain ([&events] (const RecEvent& e) { events.push_back (e); });
}

} // namespace murmel

// The entry point JUCE's plugin wrappers call; the wrapper owns the returned processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new murmel::Processor(); }
