// A saved state someone edited, or one a damaged disk gave back, may hold NaN or an
// infinity wherever a number belongs. Each such value keeps its default, and the
// processor restored from it still hears the voice and plays finite sound.
#include "common/ProcessorFixture.h"
#include "common/TestVoice.h"
#include "params/ParameterIds.h"
#include "processor/state/BoardGeometry.h"
#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace murmel;
using namespace murmel::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
const char* const unusable[] { "nan", "inf", "-inf" };

juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

std::unique_ptr<juce::XmlElement> stateXml (Processor& p)
{
    const auto block = saveState (p);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

/** A saved state with every effect on, so a bad value of any effect's parameter
    reaches the sound. */
std::unique_ptr<juce::XmlElement> everyEffectOnState()
{
    auto p = makeStandaloneProcessor();
    for (int i = 0; i < 10; ++i)
        setParameter (*p, ids::fxOn (i), 1.0f);
    return stateXml (*p);
}

juce::XmlElement* paramElement (juce::XmlElement& state, const juce::String& id)
{
    for (auto* param : state.getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            return param;
    return nullptr;
}

float defaultOf (Processor& p, const juce::String& id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

struct Heard
{
    int noteOns = 0;
    int nonFinite = 0;
    float peak = 0.0f;
};

/** Two sung notes through processBlock, the way the device feeds the processor. */
Heard sing (Processor& p, const std::vector<float>& voice)
{
    juce::AudioBuffer<float> block (2, blockSize);
    auto midi = reservedMidiBuffer();
    Heard heard;
    for (size_t start = 0; start + blockSize <= voice.size(); start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, voice.data() + start, blockSize);
        midi.clear();
        p.processBlock (block, midi);
        for (const auto m : midi)
            heard.noteOns += m.getMessage().isNoteOn();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto s = block.getSample (ch, i);
                if (! std::isfinite (s))
                    ++heard.nonFinite;
                else
                    heard.peak = std::max (heard.peak, std::abs (s));
            }
    }
    return heard;
}

std::vector<float> testVoice()
{
    TestVoiceStyle style;
    style.sampleRate = rate;
    return renderTestVoice ({ { hzOfNote (57, 432.0), 0.35, 0.15 }, { hzOfNote (62, 432.0), 0.35, 0.1 } }, style).samples;
}
} // namespace

TEST (UnusableStoredNumbers, everyParameterKeepsItsDefaultAndTheRestoredProcessorStillPlays)
{
    const auto base = everyEffectOnState();
    ASSERT_NE (base, nullptr);
    const auto voice = testVoice();

    auto reference = makeStandaloneProcessor();
    const auto baseBlock = blockOf (*base);
    reference->setStateInformation (baseBlock.getData(), (int) baseBlock.getSize());
    reference->prepareToPlay (rate, blockSize);
    const auto usual = sing (*reference, voice);
    ASSERT_GT (usual.noteOns, 0) << "the test voice plays no note even from a good state";
    ASSERT_GT (usual.peak, 0.01f);

    int cases = 0;
    for (auto* parameter : reference->getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        for (auto* text : unusable)
        {
            SCOPED_TRACE (id + "=\"" + text + "\"");
            auto state = std::make_unique<juce::XmlElement> (*base);
            auto* param = paramElement (*state, id);
            ASSERT_NE (param, nullptr);
            param->setAttribute ("value", text);

            auto p = makeStandaloneProcessor();
            const auto block = blockOf (*state);
            p->setStateInformation (block.getData(), (int) block.getSize());
            p->prepareToPlay (rate, blockSize);

            const auto restored = p->apvts.getRawParameterValue (id)->load();
            const auto expected = defaultOf (*p, id);
            EXPECT_EQ (restored, expected);

            const auto heard = sing (*p, voice);
            EXPECT_EQ (heard.nonFinite, 0);
            EXPECT_GT (heard.noteOns, 0) << "the voice engine is deaf";
            EXPECT_GT (heard.peak, 0.01f) << "the output is silent";

            // What is saved next is the default, never the bad text again.
            const auto saved = stateXml (*p);
            ASSERT_NE (saved, nullptr);
            const auto* savedParam = paramElement (*saved, id);
            ASSERT_NE (savedParam, nullptr);
            EXPECT_FLOAT_EQ ((float) savedParam->getDoubleAttribute ("value"), expected);
            ++cases;
        }
    }
    EXPECT_EQ (cases, 87 * 3);
}

TEST (UnusableStoredNumbers, calibrationZoneFieldsAndBoardGeometryKeepTheirDefaults)
{
    auto source = makeStandaloneProcessor();
    auto state = stateXml (*source);
    ASSERT_NE (state, nullptr);

    // Calibration: NaN, both infinities and a magnitude no float holds.
    auto* calib = state->getChildByName ("CALIB");
    ASSERT_NE (calib, nullptr);
    const char* const calibTexts[] { "nan", "inf", "-inf", "1e308", "-1e39" };
    for (int i = 0; i < 16; ++i)
        calib->setAttribute ("c" + juce::String (i), i < 5 ? calibTexts[i] : juce::String (100 + i));

    // A zone: JSON has no NaN, but 1e999 reads as an infinity.
    state->setAttribute ("map", R"([{"file": "/nowhere/a.wav", "root": 1e999, "lowKey": -1e999, "highKey": 1e999,)"
                                R"( "gain": 1e999, "tune": -1e999, "pan": 1e999, "start": 1e999, "end": 1e999}])");

    // The board's first item placed and sized by unusable numbers.
    auto* board = state->getChildByName ("BOARD");
    ASSERT_NE (board, nullptr);
    auto* item = board->getFirstChildElement();
    ASSERT_NE (item, nullptr);
    item->setAttribute ("x", "nan");
    item->setAttribute ("y", "inf");
    item->setAttribute ("w", "-inf");
    item->setAttribute ("h", "nan");

    auto p = makeStandaloneProcessor();
    p->calibration[0].store (1.0f); // not the built-in value, so the default is seen to return
    const auto block = blockOf (*state);
    p->setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (settle (*p));

    const float builtIn[] { 750.0f, 480.0f, 300.0f, 480.0f, 330.0f };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (p->calibration[i].load(), builtIn[i]) << "c" << i << "=" << calibTexts[i];
    for (size_t i = 5; i < 16; ++i)
        EXPECT_EQ (p->calibration[i].load(), (float) (100 + i));

    ASSERT_EQ (p->sampler.sharedMap->zones.size(), 1u);
    const auto& zone = p->sampler.sharedMap->zones[0].zone;
    EXPECT_EQ (zone.gain, 0.0f);
    EXPECT_EQ (zone.tune, 0.0f);
    EXPECT_EQ (zone.pan, 0.0f);
    EXPECT_EQ (zone.root, 127); // a whole number beyond the range ends at its nearer end
    EXPECT_EQ (zone.lowKey, 0);

    const auto bounds = itemPageBounds (p->board().getChild (0), 1000);
    EXPECT_EQ (bounds, juce::Rectangle<int> (boardSideMargin, boardTopLimit, 110, 130)) << bounds.toString();

    // Nothing unusable is saved back.
    auto again = stateXml (*p);
    ASSERT_NE (again, nullptr);
    auto* savedCalib = again->getChildByName ("CALIB");
    ASSERT_NE (savedCalib, nullptr);
    for (int i = 0; i < savedCalib->getNumAttributes(); ++i)
        EXPECT_TRUE (std::isfinite ((float) savedCalib->getDoubleAttribute ("c" + juce::String (i))))
            << savedCalib->getAttributeValue (i);
    const auto savedZone = juce::JSON::parse (again->getStringAttribute ("map"))[0];
    for (auto* key : { "gain", "tune", "pan" })
        EXPECT_EQ ((double) savedZone[key], 0.0) << key;
}
