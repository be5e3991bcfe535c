// Loads still running when the user edits: the grid builds on the newest requested
// list, so no edit, drop or load loses zones the user can see.
#include "PageRig.h"

#include "sound/sampler/ZoneGridGeometry.h"

using namespace murmel;
using murmel::test::SamplerPage;

namespace
{
// Compares by bare file name, because zones opened from a pack have paths inside the pack's folder
// and not those of the files first dropped. The order of the list is kept, so the tests check
// order too.
juce::StringArray namesOf (const std::vector<SampleZone>& zones)
{
    juce::StringArray names;
    for (const auto& z : zones)
        names.add (juce::File (z.file).getFileName());
    return names;
}

juce::StringArray namesOf (const std::vector<LoadedZone>& zones)
{
    juce::StringArray names;
    for (const auto& z : zones)
        names.add (juce::File (z.zone.file).getFileName());
    return names;
}

class PendingLoads : public SamplerPage
{
protected:
    // Leaves a pack of two zones on disk and an empty page behind it, so zones seen later come
    // from what the test itself does.
    juce::File pianos()
    {
        drop ({ test::soxFile (temp / "Piano C3.wav", 0.3, 261.6), test::soxFile (temp / "Piano C4.wav", 0.3, 523.3) });
        waitForLoads();
        nextChoice = { temp.dir };
        page->exportPack();
        answerPrompt ("Pianos", 1);
        page->clear();
        waitForLoads();
        return temp / "Pianos.murmel";
    }
};
} // namespace

TEST_F (PendingLoads, AClickOnAZoneWhileAPackLoadsKeepsThePacksZones)
{
    const auto pack = pianos();
    // Gives the installed map a zone of its own. While the pack loads, that map still holds
    // Old.wav, so a click that built on the installed map instead of the requested list would
    // bring it back.
    drop ({ test::soxFile (temp / "Old.wav", 0.3, 100.0) });
    waitForLoads();

    nextChoice = { pack };
    page->openPack();
    ASSERT_GT (processor->pendingLoads.load(), 0);
    // The width and height are those of the grid, so the centre of the box is a point the grid
    // itself finds on the zone.
    const auto box = zonegrid::zoneBox (page->grid.zones[0], 944.0f, 192.0f);
    // Start and end are the same point, so no drag is sent: a plain click, which must not send an
    // outdated list.
    pressDragRelease (box.getCentre(), box.getCentre());
    waitForLoads();

    EXPECT_EQ (namesOf (installed()), juce::StringArray ({ "Piano C3.wav", "Piano C4.wav" }));
    EXPECT_EQ (namesOf (page->grid.zones), namesOf (installed()));
}

TEST_F (PendingLoads, ADropDuringTheStartUpReloadAddsToTheRestoredZones)
{
    // A second processor makes the saved state, so the one under test knows nothing of the two
    // zones until it is restored.
    auto other = test::makeStandaloneProcessor();
    SampleZone a, b;
    a.file = test::soxFile (temp / "Restored A.wav", 0.3, 200.0).getFullPathName();
    b.file = test::soxFile (temp / "Restored B.wav", 0.3, 300.0).getFullPathName();
    other->setZones ({ a, b });
    for (int i = 0; i < 500 && other->pendingLoads.load() > 0; ++i)
        pump (10);
    const auto state = test::saveState (*other);
    // Made before the state is restored, because running sox takes time in which the reload could
    // finish.
    const auto dropped = test::soxFile (temp / "Dropped.wav", 0.3, 400.0);

    processor->setStateInformation (state.getData(), (int) state.getSize());
    // The reload is posted, not run at once. A changed generation shows that it has asked for its
    // zones, and the loop stops there, without waiting for the load itself.
    const auto generation = processor->loadGeneration.load();
    for (int i = 0; i < 200 && processor->loadGeneration.load() == generation; ++i)
        pump (1); // the posted reload has asked for its zones; its map is not installed yet
    drop ({ dropped });
    waitForLoads();

    EXPECT_EQ (namesOf (installed()), juce::StringArray ({ "Restored A.wav", "Restored B.wav", "Dropped.wav" }));
    EXPECT_EQ (namesOf (page->grid.zones), namesOf (installed()));
}

TEST_F (PendingLoads, ALoadStartedElsewhereIsTakenInWhenThePageSeesIt)
{
    drop ({ test::soxFile (temp / "Mine.wav", 0.3, 100.0) });
    waitForLoads();

    SampleZone station;
    station.file = test::soxFile (temp / "Station.wav", 0.3, 300.0).getFullPathName();
    auto list = processor->requestedZones;
    list.push_back (station);
    // This goes past the page, straight to the processor. The grid learns of it only when the
    // page's timer callback, called by hand here, compares lists.
    processor->setZones (list);
    page->timerCallback();
    EXPECT_EQ (namesOf (page->grid.zones), juce::StringArray ({ "Mine.wav", "Station.wav" }));

    // A map installed while a newer list is already loading does not take it back.
    list.push_back (station);
    processor->setZones (list);
    // Stands in for the notice of an installed map, arriving while the three-zone list is still
    // loading. The grid must keep three zones, and the same station file twice counts as two.
    page->changeListenerCallback (nullptr);
    EXPECT_EQ (page->grid.zones.size(), 3u);
    waitForLoads();
    EXPECT_EQ (installed().size(), 3u);
}

TEST_F (PendingLoads, AnExportConfirmedWhileLoadsArePendingWaitsForTheNewest)
{
    drop ({ test::soxFile (temp / "Piano C3.wav", 0.3, 261.6) });
    waitForLoads();
    drop ({ test::soxFile (temp / "Piano C5.wav", 0.3, 1046.5) });
    ASSERT_GT (processor->pendingLoads.load(), 0);

    nextChoice = { temp.dir };
    page->exportPack();
    // The name is confirmed while the second piano is still loading. Written at once from the
    // installed map, the pack would hold one zone instead of two.
    answerPrompt ("Both", 1);
    waitForLoads();

    const auto pack = juce::JSON::parse ((temp / "Both.murmel").getChildFile ("pack.json"));
    // A missing or unreadable pack.json parses to a value without an array, so this stops the test
    // before the zones are counted.
    ASSERT_NE (pack["zones"].getArray(), nullptr);
    EXPECT_EQ (pack["zones"].size(), 2) << "the pack holds what the grid shows";
    EXPECT_EQ (page->statusText(), "Exported. It's in " + temp.dir.getFileName());
}
