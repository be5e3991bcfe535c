// ADD SAMPLES, EXPORT PACK, OPEN PACK and CLEAR on a real page with real files.
#include "PageRig.h"

#include "params/ParameterIds.h"

using namespace murmel;
using murmel::test::SamplerPage;

namespace
{
// The parameter stores its value normalised from 0 to 1, and convertFrom0to1 maps that back to its
// own range, so tests can compare with plain numbers such as 3300. The id must name an existing
// parameter, because the pointer is used unchecked.
float plainValue (Processor& p, const char* id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

class PackActions : public SamplerPage
{
protected:
    /** Three pianos of three formats on the page, loaded. */
    void dropPianos()
    {
        drop ({ test::soxFile (temp / "Piano C3.wav", 0.3, 261.6), test::soxFile (temp / "Piano C4.aiff", 0.3, 523.3),
                test::soxFile (temp / "Piano C5.flac", 0.3, 1046.5) });
        waitForLoads();
    }

    // nextChoice has to be set first, because the rig's chooser answers inside exportPack(), and
    // that answer is what opens the name prompt. Result 1 confirms the prompt and 0 cancels it.
    void exportAs (const juce::String& name, const juce::File& folder)
    {
        nextChoice = { folder };
        page->exportPack();
        answerPrompt (name, 1);
    }

    // No prompt follows, so the status line and the grid can be checked as soon as this returns.
    // The buffers arrive later, and tests that need them call waitForLoads().
    void openFolder (const juce::File& folder)
    {
        nextChoice = { folder };
        page->openPack();
    }
};
} // namespace

// Files without a note in their name count up from key 50, here 50 and 51, and the "#2" in the
// second name is not taken for a note. "Bell A4" gets root 81, counting C3 as key 60: C4 is 72 and
// A4 lies nine keys above it. The pitch of the sound plays no part, since 440 Hz would be key 69.
TEST_F (PackActions, AddSamplesMapsTheChosenFilesAsIfDroppedAtAThirdOfTheGrid)
{
    nextChoice = { test::soxFile (temp / "KICK.WAV", 0.2, 60.0), test::soxFile (temp / "Pad #2 soft.wav", 0.2, 220.0),
                   test::soxFile (temp / "Bell A4.ogg", 0.2, 440.0) };
    page->addSamples();

    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].title, "Add samples");
    EXPECT_EQ (requests[0].initial, juce::File());
    // The comparison is case-sensitive, so the upper-case patterns must be listed in their own
    // right for a file such as KICK.WAV to be offered.
    for (auto* pattern : { "*.wav", "*.aiff", "*.flac", "*.ogg", "*.WAV", "*.AIF", "*.FLAC" })
        EXPECT_TRUE (juce::StringArray::fromTokens (requests[0].patterns, ";", "").contains (pattern)) << pattern;
    EXPECT_NE (requests[0].flags & juce::FileBrowserComponent::canSelectMultipleItems, 0);

    const auto& zones = page->grid.zones;
    ASSERT_EQ (zones.size(), 3u);
    EXPECT_EQ (juce::File (zones[0].file).getFileName(), "KICK.WAV");
    EXPECT_EQ (zones[0].root, 50) << "counted from key 50";
    EXPECT_EQ (juce::File (zones[1].file).getFileName(), "Pad #2 soft.wav");
    EXPECT_EQ (zones[1].root, 51);
    EXPECT_EQ (zones[2].root, 81);
    waitForLoads();
    for (const auto& loaded : installed())
        EXPECT_NE (loaded.buffer, nullptr) << loaded.zone.file;

    // An empty list is what the page gets when the chooser is cancelled.
    nextChoice = {};
    page->addSamples();
    EXPECT_EQ (page->grid.zones.size(), 3u) << "cancelling adds nothing";
}

// The round trip goes through the disk: state is set and exported, everything is moved to other
// values, and then the pack is opened and compared with what was installed before.
TEST_F (PackActions, ExportClearAndOpenGiveBackZonesParametersOrderBoardAndName)
{
    dropPianos();
    page->grid.zones[1].gain = -4.0f;
    page->grid.zones[2].mode = PlayMode::oneShot;
    // The zones were edited directly, so the grid's own change callback is called by hand to send
    // the edited list on for loading.
    page->grid.onChange();
    waitForLoads();
    test::setParameter (*processor, ids::smpCut, 3300.0f);
    test::setParameter (*processor, ids::lfoShape, 2.0f);
    processor->rack.setOrder ("5,4,3,2,1,0,6,7,8,9");
    processor->board().getChild (0).setProperty ("x", 77, nullptr);
    // This must be a copy. installed() returns a reference into the current map, which clear() and
    // the later load replace.
    const auto before = installed();

    exportAs ("Grand Set", temp.dir);
    EXPECT_EQ (page->statusText(), "Exported. It's in " + temp.dir.getFileName());
    const auto pack = temp / "Grand Set.murmel";
    EXPECT_EQ (pack.getChildFile ("samples").getNumberOfChildFiles (juce::File::findFiles), 3);

    page->clear();
    EXPECT_TRUE (page->grid.zones.empty());
    EXPECT_EQ (page->grid.selected, -1);
    waitForLoads();
    EXPECT_TRUE (installed().empty());
    // Each value is moved away from what was exported, so a match after opening can only come from
    // the pack and not from something left over.
    test::setParameter (*processor, ids::smpCut, 500.0f);
    test::setParameter (*processor, ids::lfoShape, 0.0f);
    processor->rack.setOrder ("");
    processor->resetBoard();
    processor->lastPackName = "";

    openFolder (pack);
    EXPECT_EQ (page->statusText(), "Opened Grand Set");
    EXPECT_EQ (page->grid.zones.size(), 3u) << "the pack's zones are on the grid at once";
    waitForLoads();

    // This stops the test on a different count, because the loop below indexes both lists by the
    // same i.
    ASSERT_EQ (installed().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        auto expected = before[i].zone;
        // Only the path may differ: an opened zone points at the pack's own copy under samples/,
        // not at the file first dropped. Gain, mode and the rest must come back equal.
        expected.file = pack.getChildFile ("samples/" + juce::File (before[i].zone.file).getFileName()).getFullPathName();
        EXPECT_EQ (installed()[i].zone, expected) << i;
        EXPECT_NE (installed()[i].buffer, nullptr);
    }
    EXPECT_EQ (page->grid.zones, processor->requestedZones);
    EXPECT_NEAR (plainValue (*processor, ids::smpCut), 3300.0f, 1.0f);
    EXPECT_EQ (plainValue (*processor, ids::lfoShape), 2.0f);
    EXPECT_EQ (processor->rack.getOrder(), "5,4,3,2,1,0,6,7,8,9");
    EXPECT_EQ ((int) processor->board().getChild (0)["x"], 77);
    EXPECT_EQ (processor->lastPackName, "Grand Set");

    // The next export proposes the name last used.
    nextChoice = { temp.dir };
    page->exportPack();
    // The rig adds one proposal for each prompt, so the first entry is from the export at the top,
    // before any pack name was in use, and the second is from this one.
    EXPECT_EQ (proposals, juce::StringArray ({ "My Murmel", "Grand Set" }));
    answerPrompt ({}, 0);
}

TEST_F (PackActions, CancellingAChooserOrTheNamePromptChangesNothing)
{
    dropPianos();
    // A copy again, so the comparison at the end is with the zones as they were before the
    // cancelled dialogs.
    const auto zones = page->grid.zones;

    nextChoice = {};
    page->exportPack();
    EXPECT_TRUE (pendingAnswer == nullptr) << "no folder, no prompt";

    nextChoice = { temp.dir };
    page->exportPack();
    // A name is typed but the button's result is 0, so the name must neither reach the disk nor be
    // remembered as the last one used.
    answerPrompt ("Kept Back", 0);
    EXPECT_FALSE ((temp / "Kept Back.murmel").exists());
    EXPECT_EQ (page->statusText(), "");
    EXPECT_EQ (processor->lastPackName, "");

    nextChoice = {};
    page->openPack();
    EXPECT_EQ (page->grid.zones, zones);
    EXPECT_EQ (page->statusText(), "");
}

TEST_F (PackActions, StatusLinesTellWhatHappened)
{
    openFolder (temp.dir);
    EXPECT_EQ (page->statusText(), "That folder isn't a Murmel pack.");

    // The prompt is confirmed, but a name made only of spaces counts as no name.
    exportAs ("   ", temp.dir);
    EXPECT_EQ (page->statusText(), "Give the instrument a name first.");

    // A pack without a name opens as "Opened " with nothing after it.
    exportAs ("Plain", temp.dir);
    const auto json = (temp / "Plain.murmel").getChildFile ("pack.json");
    auto pack = juce::JSON::parse (json);
    // The var shares its object, so removing the property here also changes what toString writes
    // out below.
    pack.getDynamicObject()->removeProperty ("name");
    ASSERT_TRUE (json.replaceWithText (juce::JSON::toString (pack)));
    openFolder (temp / "Plain.murmel");
    EXPECT_EQ (page->statusText(), "Opened ");

    // While samples load the status line says so, and afterwards the message is back.
    dropPianos();
    // There is no wait after this drop, so its load is still pending when the first picture is
    // taken.
    drop ({ temp / "Piano C3.wav" });
    ASSERT_GT (processor->pendingLoads.load(), 0);
    const auto loading = snapshot (*page);
    waitForLoads();
    const auto loaded = snapshot (*page);
    // The part of the page where the status line is drawn, 568 by 22 or 12496 pixels. More than 50
    // must differ, enough to tell changed text from a stray pixel.
    const juce::Rectangle<int> area (406, 12, 568, 22);
    int differing = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            differing += loading.getPixelAt (x, y) != loaded.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 50) << "\"Loading samples...\" replaces the status text while loads are pending";
    // The loading line is only drawn in place of the message. The stored text stays as it was.
    EXPECT_EQ (page->statusText(), "Opened ");
}
