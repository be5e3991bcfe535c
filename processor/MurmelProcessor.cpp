#include "MurmelProcessor.h"

#include "FactoryPrograms.h"
#include "editor/Editor.h"
#include "ParameterLayout.h"
#include "PortThread.h"
#include "sound/ZoneLoader.h"

#include <cmath>

namespace murmel
{

/** Raw values of the parameters the block reads, looked up once so that the audio
    thread never searches the tree. */
struct Processor::RawParameters
{
    explicit RawParameters (juce::AudioProcessorValueTreeState& tree)
        : get ([&tree] (const char* id)
               {
                   auto* value = tree.getRawParameterValue (id);
                   jassert (value != nullptr);
                   return value;
               })
    {
    }

    std::function<std::atomic<float>* (const char*)> get;

    std::atomic<float>* mode = get ("mode");
    std::atomic<float>* bend = get ("bend");
    std::atomic<float>* snap = get ("snap");
    std::atomic<float>* stick = get ("stick");
    std::atomic<float>* glide = get ("glide");
    std::atomic<float>* range = get ("range");
    std::atomic<float>* a4 = get ("a4");
    std::atomic<float>* gate = get ("gate");
    std::atomic<float>* sens = get ("sens");
    std::atomic<float>* ghost = get ("ghost");
    std::atomic<float>* hp = get ("hp");
    std::atomic<float>* root = get ("root");
    std::atomic<float>* scale = get ("scale");
    std::atomic<float>* octave = get ("octave");
    std::atomic<float>* channel = get ("channel");
    std::atomic<float>* chordOn = get ("chordOn");
    std::atomic<float>* chord = get ("chord");
    std::atomic<float>* voicing = get ("voicing");
    std::array<std::atomic<float>*, 3> custom { get ("cust1"), get ("cust2"), get ("cust3") };
    std::atomic<float>* resOn = get ("resOn");
    std::array<std::atomic<float>*, 5> res { get ("res0"), get ("res1"), get ("res2"), get ("res3"), get ("res4") };
    std::atomic<float>* vowelOn = get ("vowelOn");
    std::atomic<float>* ccX = get ("ccX");
    std::atomic<float>* ccY = get ("ccY");
    std::atomic<float>* ccEnv = get ("ccEnv");
    std::atomic<float>* ccVowel = get ("ccVowel");
    std::atomic<float>* response = get ("response");
    std::atomic<float>* synth = get ("synth");
    std::atomic<float>* synthVol = get ("synthVol");
    std::atomic<float>* voice = get ("voice");
    std::atomic<float>* input = get ("input");
    std::atomic<float>* source = get ("source");
    std::atomic<float>* smpVol = get ("smpVol");
    std::atomic<float>* smpAtk = get ("smpAtk");
    std::atomic<float>* smpDec = get ("smpDec");
    std::atomic<float>* smpSus = get ("smpSus");
    std::atomic<float>* smpRel = get ("smpRel");
    std::atomic<float>* smpCut = get ("smpCut");
    std::atomic<float>* smpRes = get ("smpRes");
    std::atomic<float>* lfoShape = get ("lfoShape");
    std::atomic<float>* lfoRate = get ("lfoRate");
    std::atomic<float>* lfoDepth = get ("lfoDepth");
    std::atomic<float>* lfoTarget = get ("lfoTarget");

    // The effect parameters in the order the rack reads them, with their scale.
    struct Scaled
    {
        std::atomic<float>* value;
        float scale;
    };
    std::array<Scaled, 25> fx { {
        { get ("fxGain"), 1.0f },   { get ("eqLow"), 1.0f },     { get ("eqMid"), 1.0f },
        { get ("eqHigh"), 1.0f },   { get ("compThr"), 1.0f },   { get ("compRatio"), 1.0f },
        { get ("drive"), 1.0f },    { get ("driveMix"), 0.01f }, { get ("choRate"), 1.0f },
        { get ("choDepth"), 0.01f }, { get ("choMix"), 0.01f },  { get ("phRate"), 1.0f },
        { get ("phDepth"), 0.01f }, { get ("phMix"), 0.01f },    { get ("dlyTime"), 1.0f },
        { get ("dlyFb"), 0.01f },   { get ("dlyMix"), 0.01f },   { get ("rvbSize"), 0.01f },
        { get ("rvbDamp"), 0.01f }, { get ("rvbMix"), 0.01f },   { get ("convMix"), 0.01f },
        { get ("tapeNoise"), 0.01f }, { get ("tapeSat"), 0.01f }, { get ("tapeWow"), 0.01f },
        { get ("tapeLofi"), 1.0f },
    } };
};

namespace
{
constexpr std::array<float, 7> bendRanges { 1.0f, 2.0f, 3.0f, 5.0f, 7.0f, 12.0f, 24.0f };

// Slot 0 of the mic profiles: vowel first formants A E I O U, second formants,
// then the low-band and high-band ratios of kick, snare and hat.
constexpr std::array<float, Processor::numCalibrationValues> defaultCalibration {
    750.0f, 480.0f, 300.0f, 480.0f, 330.0f,
    1250.0f, 2000.0f, 2300.0f, 900.0f, 800.0f,
    0.55f, 0.12f, 0.03f,
    0.03f, 0.18f, 0.55f
};

int toInt (const std::atomic<float>* value) noexcept { return (int) value->load (std::memory_order_relaxed); }
float toFloat (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed); }
bool isOn (const std::atomic<float>* value) noexcept { return toFloat (value) > 0.5f; }
int controllerOrOff (const std::atomic<float>* value) noexcept { return toFloat (value) < 0.5f ? -1 : toInt (value); }

float decibelsToGainAboveFloor (float db) noexcept
{
    return db > -60.0f ? std::pow (10.0f, db / 20.0f) : 0.0f;
}

/** Saves the floating-point state and sets flush-to-zero and denormals-are-zero. */
using ScopedFlushDenormals = juce::ScopedNoDenormals;
} // namespace

//==============================================================================
Processor::Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "MURMEL", layout())
{
    keepParameterChildrenInParameterOrder();
    for (size_t i = 0; i < calibration.size(); ++i)
        calibration[i].store (defaultCalibration[i]);

    for (size_t i = 0; i < fxOnValues.size(); ++i)
        fxOnValues[i] = apvts.getRawParameterValue ("fxOn" + juce::String ((int) i));

    raw = std::make_unique<RawParameters> (apvts);
    for (size_t i = 0; i < fxParams.size(); ++i)
        fxParams[i] = toFloat (raw->fx[i].value) * raw->fx[i].scale;

    // The standalone application always publishes to its own virtual port.
    if (wrapperType == wrapperType_Standalone)
        if (auto* port = apvts.getParameter ("port"))
            port->setValueNotifyingHost (1.0f);

    micSlot.store (toInt (apvts.getRawParameterValue ("mic")));
    formatManager.registerBasicFormats();

    resetBoard();
    for (auto* parameter : getParameters())
        if (auto* learnable = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            learnParams.push_back (learnable);
    for (auto& entry : ccMap)
        entry.store (-1);
    defaultCCMap();

    startTimer (100);
}

Processor::~Processor()
{
    // Before anything else: late load jobs and completions hold this token.
    alive->store (false);
    ZoneLoader::finishJobs (loaderPool);
    stopTimer();
    portOpen.store (false);
    portThread.reset();
}

// The framework creates one "PARAM" child per parameter sorted by ID; the saved
// state lists them in parameter order instead, so the tree starts out that way.
void Processor::keepParameterChildrenInParameterOrder()
{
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

juce::AudioProcessorEditor* Processor::createEditor() { return new Editor (*this); }

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.isEmpty() || layouts.outputBuses.isEmpty())
        return false;

    auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };

    return monoOrStereo (layouts.getMainInputChannelSet()) && monoOrStereo (layouts.getMainOutputChannelSet());
}

void Processor::prepareToPlay (double newSampleRate, int blockSize)
{
    sampleRate = newSampleRate;
    auto chunkCapacity = juce::jmax (64, blockSize);

    noteEngine.prepare (newSampleRate);
    candySynth.prepare (newSampleRate);

    monoIn.assign ((size_t) chunkCapacity, 0.0f);
    synthBuffer.assign ((size_t) chunkCapacity, 0.0f);
    mixBuffer.setSize (2, chunkCapacity);
    mixBuffer.clear();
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
    if (apvts.getRawParameterValue ("port")->load() <= 0.5f)
    {
        // Cleared first, so the audio thread stops queueing before the sender goes.
        portOpen.store (false);
        portThread.reset();
        portStatus = "MIDI port off";
        return;
    }

    if (portThread != nullptr)
        return;

    auto output = portOutputFactory();
    if (output == nullptr)
    {
        portStatus = "Couldn't open the MIDI port";
        return;
    }

    // No reader exists yet and the audio thread does not push while portOpen is
    // clear, so dropping what an earlier port left behind is safe here.
    portFifo.finishedRead (portFifo.getNumReady());
    portThread = std::make_unique<PortThread> (*this, std::move (output));
    portThread->startThread();
    portOpen.store (true);
    portStatus = "Sending to the \"Murmel MIDI\" port";
}

void Processor::followMicChoice()
{
    const auto slot = (int32_t) apvts.getRawParameterValue ("mic")->load();
    if (slot != micSlot.load())
    {
        micSlot.store (slot);
        if (! skipMicApply.load())
            applyMicProfile (slot);
    }
    skipMicApply.store (false);
}

//==============================================================================
void Processor::setZones (std::vector<SampleZone> zones)
{
    requestedZones = zones;
    ZoneLoader (formatManager, loaderPool, sampler, zonesChanged, pendingLoads, loadGeneration, alive)
        .setZones (std::move (zones));
}

//==============================================================================
int Processor::getNumPrograms() { return numFactoryPrograms; }
int Processor::getCurrentProgram() { return currentProgram; }

const juce::String Processor::getProgramName (int index)
{
    auto& names = quento::presetNames();
    return juce::isPositiveAndBelow (index, numFactoryPrograms) && index < names.size() ? names[index]
                                                                                       : juce::String();
}

void Processor::changeProgramName (int, const juce::String&) {}

void Processor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, numFactoryPrograms))
        return;

    currentProgram = index;
    const auto& program = murmelPresets[(size_t) index];

    auto write = [this] (const char* id, float value)
    {
        if (auto* parameter = apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };

    write ("bend", (float) program.bend);
    write ("snap", program.snap);
    write ("glide", program.glide);
    write ("synth", (float) program.synth);
    write ("scale", (float) program.scale);
    write ("octave", (float) program.octave);
    write ("chordOn", program.chordOn ? 1.0f : 0.0f);
    write ("chord", (float) program.chord);
    write ("voicing", (float) program.voicing);
    write ("resOn", program.resOn ? 1.0f : 0.0f);
    write ("vowelOn", program.vowelOn ? 1.0f : 0.0f);
    write ("a4", program.a4);
    write ("response", (float) program.response);

    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

//==============================================================================
void Processor::drainRecording (std::vector<RecEvent>& events)
{
    auto ready = takeFifo.getNumReady();
    if (ready <= 0)
        return;

    int start1, size1, start2, size2;
    takeFifo.prepareToRead (ready, start1, size1, start2, size2);
    events.insert (events.end(), takeEvents.begin() + start1, takeEvents.begin() + start1 + size1);
    events.insert (events.end(), takeEvents.begin() + start2, takeEvents.begin() + start2 + size2);
    takeFifo.finishedRead (size1 + size2);
}

//==============================================================================
void Processor::takeSnapshot() noexcept
{
    auto& e = noteEngine;
    auto& r = *raw;

    e.mode = toInt (r.mode);
    e.bendMode = toInt (r.bend);
    e.snap = toFloat (r.snap);
    e.stick = toFloat (r.stick);
    e.glide = toFloat (r.glide);
    e.bendRange = bendRanges[(size_t) juce::jlimit (0, 6, toInt (r.range))];
    e.a4 = toFloat (r.a4);
    e.gate = toFloat (r.gate);
    e.sens = toFloat (r.sens) * 0.01f;
    e.ghost = toFloat (r.ghost);
    e.hp = toFloat (r.hp);
    e.keyRoot = toInt (r.root);
    e.scale = toInt (r.scale);
    e.octave = toInt (r.octave);
    auto channel = toInt (r.channel);
    e.channelIndex = channel <= 0 ? 0 : juce::jmin (channel, 15) - 1;
    e.chordOn = isOn (r.chordOn);
    e.chord = toInt (r.chord);
    e.voicing = toInt (r.voicing);
    for (size_t i = 0; i < e.custom.size(); ++i)
        e.custom[i] = toInt (r.custom[i]);
    e.resOn = isOn (r.resOn);
    for (size_t i = 0; i < e.resLevels.size(); ++i)
        e.resLevels[i] = toFloat (r.res[i]) * 0.01f;
    e.vowelOn = isOn (r.vowelOn);
    e.ccX = controllerOrOff (r.ccX);
    e.ccY = controllerOrOff (r.ccY);
    e.ccEnv = controllerOrOff (r.ccEnv);
    e.ccVowel = controllerOrOff (r.ccVowel);
    e.snappy = isOn (r.response);

    for (size_t i = 0; i < 5; ++i)
    {
        e.calibF1[i] = calibration[i].load (std::memory_order_relaxed);
        e.calibF2[i] = calibration[5 + i].load (std::memory_order_relaxed);
    }
    for (size_t i = 0; i < 3; ++i)
    {
        e.calibLow[i] = calibration[10 + i].load (std::memory_order_relaxed);
        e.calibHigh[i] = calibration[13 + i].load (std::memory_order_relaxed);
    }

    candySynth.presetIndex = (int32_t) toFloat (r.synth);
    candySynth.a4 = e.a4;
    candySynth.bendRange = e.bendRange;
    takeSamplerSnapshot();

    for (size_t i = 0; i < fxOn.size(); ++i)
        fxOn[i] = fxOnValues[i] != nullptr && toFloat (fxOnValues[i]) > 0.5f;
    for (size_t i = 0; i < fxParams.size(); ++i)
        fxParams[i] = toFloat (r.fx[i].value) * r.fx[i].scale;
}

void Processor::takeSamplerSnapshot() noexcept
{
    auto& r = *raw;
    sampler.adsr = { toFloat (r.smpAtk) * 0.001f, toFloat (r.smpDec) * 0.001f,
                     toFloat (r.smpSus) * 0.01f, toFloat (r.smpRel) * 0.001f };
    sampler.cutoff = toFloat (r.smpCut);
    sampler.resonance = toFloat (r.smpRes);
    sampler.lfoShape = toInt (r.lfoShape);
    sampler.lfoTarget = toInt (r.lfoTarget);
    sampler.lfoRate = toFloat (r.lfoRate);
    sampler.lfoDepth = toFloat (r.lfoDepth) * 0.01f;
    sampler.bendRange = noteEngine.bendRange;
}

Processor::BlockGains Processor::computeGains() const noexcept
{
    BlockGains gains;
    if (noteEngine.calibStep.load (std::memory_order_relaxed) >= 0)
        return gains;

    auto source = toInt (raw->source);
    gains.voice = toFloat (raw->voice) * 0.01f;
    gains.synth = source != 1 ? decibelsToGainAboveFloor (toFloat (raw->synthVol)) : 0.0f;
    gains.sampler = source != 0 ? decibelsToGainAboveFloor (toFloat (raw->smpVol)) : 0.0f;
    return gains;
}

void Processor::takeIncomingMidi (juce::MidiBuffer& midi, int numSamples) noexcept
{
    inputMidi.clear();
    for (const auto metadata : midi)
        if (metadata.samplePosition >= 0 && metadata.samplePosition < numSamples)
            inputMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    midi.clear();

    for (const auto metadata : inputMidi)
        if (metadata.numBytes >= 3 && (metadata.data[0] & 0xf0) == 0xb0)
            handleController (metadata.data[1] & 0x7f, metadata.data[2] & 0x7f);
}

void Processor::updateTempo() noexcept
{
    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    if (auto bpm = position->getBpm())
        hostBpm.store (std::isfinite (*bpm) && *bpm >= 20.0 ? juce::jmin (*bpm, 999.0) : 120.0);
}

void Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    ScopedFlushDenormals noDenormals;

    takeSnapshot();
    auto numSamples = buffer.getNumSamples();
    takeIncomingMidi (midi, numSamples);
    updateTempo();
    auto gains = computeGains();

    auto chunkCapacity = (int) monoIn.size();
    if (chunkCapacity > 0)
        for (int start = 0; start < numSamples; start += chunkCapacity)
            processChunk (buffer, midi, start, juce::jmin (chunkCapacity, numSamples - start), gains);

    for (auto ch = getTotalNumOutputChannels(); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    takeClock.fetch_add (numSamples);
}

void Processor::processChunk (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int start, int length,
                              const BlockGains& gains) noexcept
{
    chooseInput (buffer, start, length);
    appendToInputRing (length);

    engineOut.clear();
    noteEngine.analyseChunk (monoIn.data(), length, engineOut);
    appendUiMidi();
    if (keyListen.load (std::memory_order_acquire))
        keyDetector->process (monoIn.data(), length);

    routeInstrumentMidi (start, length);
    renderSynth (length);
    mixInstruments (length, gains);
    rack.process (mixBuffer.getArrayOfWritePointers(), 2, length, fxOn.data(), fxParams.data());
    station.process (mixBuffer.getArrayOfWritePointers(), length);

    sendToOutlets (midi, start, takeRecording.load());
    writeAudioOut (buffer, start, length, gains.voice);
}

void Processor::chooseInput (const juce::AudioBuffer<float>& buffer, int start, int length) noexcept
{
    auto inputs = juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels());
    auto choice = toInt (raw->input);
    int channel = 0;

    if (choice == 0 && inputs >= 2)
    {
        if (! buffer.hasBeenCleared())
        {
            auto peak0 = buffer.getMagnitude (0, start, length);
            auto peak1 = buffer.getMagnitude (1, start, length);
            channel = peak1 > 1.4f * peak0 ? 1 : 0;
        }
    }
    else if (inputs == 0)
    {
        std::fill_n (monoIn.begin(), length, 0.0f);
        return;
    }
    else if (choice == 2)
    {
        channel = juce::jmin (inputs, 2) - 1;
    }

    std::copy_n (buffer.getReadPointer (channel, start), length, monoIn.begin());
}

void Processor::appendToInputRing (int length) noexcept
{
    auto write = inputRingWrite.load (std::memory_order_relaxed);
    for (int i = 0; i < length; ++i)
    {
        inputRing[(size_t) write] = monoIn[(size_t) i];
        write = (write + 1) & (inputRingSize - 1);
    }
    inputRingWrite.store (write, std::memory_order_release);
}

void Processor::appendUiMidi() noexcept
{
    auto ready = uiMidiFifo.getNumReady();
    if (ready <= 0)
        return;

    int start1, size1, start2, size2;
    uiMidiFifo.prepareToRead (ready, start1, size1, start2, size2);
    auto append = [this] (int first, int count)
    {
        for (int i = first; i < first + count; ++i)
        {
            auto word = uiMidiEvents[(size_t) i];
            engineOut.add (0, packedStatus (word), packedData1 (word), packedData2 (word));
        }
    };
    append (start1, size1);
    append (start2, size2);
    uiMidiFifo.finishedRead (size1 + size2);
}

void Processor::routeInstrumentMidi (int start, int length) noexcept
{
    instrumentMidi.clear();
    for (auto& e : engineOut)
    {
        const uint8_t bytes[] { e.status, e.data1, e.data2 };
        instrumentMidi.addEvent (bytes, 3, e.sampleOffset);
    }
    // Only channel messages play the instruments. A system-exclusive message would
    // be turned into a heap-allocated message object by the keyboard state and the
    // sampler on the audio thread, and neither does anything with it.
    for (const auto metadata : inputMidi)
        if (metadata.samplePosition >= start && metadata.samplePosition < start + length && metadata.numBytes <= 3)
            instrumentMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition - start);

    keyboardState.processNextMidiBuffer (instrumentMidi, 0, length, true);

    synthIn.clear();
    for (const auto metadata : instrumentMidi)
    {
        if (metadata.numBytes > 3)
            continue;
        auto byte = [&metadata] (int i) { return i < metadata.numBytes ? metadata.data[i] : (uint8_t) 0; };
        synthIn.add (metadata.samplePosition, byte (0), (uint8_t) (byte (1) & 0x7f), (uint8_t) (byte (2) & 0x7f));
    }
}

void Processor::renderSynth (int length) noexcept
{
    // The synthesiser adds to its buffer, so each chunk starts from silence.
    std::fill_n (synthBuffer.begin(), length, 0.0f);
    candySynth.render (synthIn, synthBuffer.data(), length);
}

void Processor::mixInstruments (int length, const BlockGains& gains) noexcept
{
    mixBuffer.clear (0, length);
    sampler.gain = gains.sampler;
    sampler.renderChunk (length, mixBuffer, instrumentMidi);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::addWithMultiply (mixBuffer.getWritePointer (ch), synthBuffer.data(),
                                                      gains.synth, length);
}

void Processor::sendToOutlets (juce::MidiBuffer& midi, int start, bool recording) noexcept
{
    // Read for every chunk, so a take started while this block runs stamps its
    // remaining chunks from the fresh clock rather than from the one before.
    const auto clock = takeClock.load();
    for (auto& e : engineOut)
    {
        const uint8_t bytes[] { e.status, e.data1, e.data2 };
        midi.addEvent (bytes, 3, start + e.sampleOffset);

        if (portOpen.load (std::memory_order_relaxed) && portFifo.getFreeSpace() > 0)
        {
            int start1, size1, start2, size2;
            portFifo.prepareToWrite (1, start1, size1, start2, size2);
            portEvents[(size_t) (size1 > 0 ? start1 : start2)] = packMidi (e.status, e.data1, e.data2);
            portFifo.finishedWrite (1);
        }

        if (recording && takeFifo.getFreeSpace() > 0)
        {
            int start1, size1, start2, size2;
            takeFifo.prepareToWrite (1, start1, size1, start2, size2);
            auto time = (double) (clock + start + e.sampleOffset) / sampleRate;
            takeEvents[(size_t) (size1 > 0 ? start1 : start2)] = { time, e.status, e.data1, e.data2 };
            takeFifo.finishedWrite (1);
        }
    }
}

void Processor::writeAudioOut (juce::AudioBuffer<float>& buffer, int start, int length, float voiceGain) noexcept
{
    auto outputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    if (outputs <= 0)
        return;

    auto writeVoice = [&] (int ch)
    {
        auto* out = buffer.getWritePointer (ch, start);
        if (voiceGain > 0.0f)
            juce::FloatVectorOperations::copyWithMultiply (out, monoIn.data(), voiceGain, length);
        else
            juce::FloatVectorOperations::clear (out, length);
    };

    writeVoice (0);
    if (outputs == 1)
    {
        auto* out = buffer.getWritePointer (0, start);
        juce::FloatVectorOperations::addWithMultiply (out, mixBuffer.getReadPointer (0), 0.5f, length);
        juce::FloatVectorOperations::addWithMultiply (out, mixBuffer.getReadPointer (1), 0.5f, length);
        return;
    }

    juce::FloatVectorOperations::add (buffer.getWritePointer (0, start), mixBuffer.getReadPointer (0), length);
    for (int ch = 1; ch < outputs; ++ch)
    {
        writeVoice (ch);
        juce::FloatVectorOperations::add (buffer.getWritePointer (ch, start), mixBuffer.getReadPointer (1), length);
    }
}

void Processor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    midi.clear();
    engineOut.clear();
    noteEngine.releaseEverything (0, engineOut);

    // The note-offs go everywhere the note-ons went, or the notes would hang on the
    // virtual port and in a take.
    sendToOutlets (midi, 0, takeRecording.load());
    takeClock.fetch_add (buffer.getNumSamples());
}

} // namespace murmel

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new murmel::Processor(); }
