// The zone inspector and the waveform view on real files, a minute long where
// rounding to the boxes' steps would show.
#include "PageRig.h"

#include "art/ArtTestSupport.h"
#include "editor/look/Palettes.h"

using namespace murmel;
using murmel::test::SamplerPage;

namespace
{
// The length in samples, 2880000. One 0.01 % step of a position box is therefore 288 samples,
// coarse enough to reveal a position that was rounded on its way through a box.
constexpr int minute = 48000 * 60;

int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += test::near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}

class Inspector : public SamplerPage
{
protected:
    /** One zone on a minute of sine at 48 kHz, loaded, selected and shown; its
        loop end lies between two of the boxes' 0.01 % steps. */
    void loadMinute()
    {
        const auto file = test::soxFile (temp / "Long C3.wav", 60.0, 220.0, 48000);
        SampleZone z;
        z.file = file.getFullPathName();
        z.mode = PlayMode::loop;
        z.loopStart = 12345;
        // This is about 34.72226 %, which a box shows as 34.72. Writing that back would give
        // 999936 and lose 65 samples.
        z.loopEnd = 1000001;
        page->grid.zones = { z };
        // The change callback starts the load. Selecting comes last because the position boxes
        // need the length of the loaded audio to show percentages.
        page->grid.onChange();
        waitForLoads();
        select (0);
    }

    // Setting the index alone does not refresh anything here; showSelected() brings the inspector
    // and the waveform up to date.
    void select (int index)
    {
        page->grid.selected = index;
        page->showSelected();
    }

    juce::Slider& box (int i) { return *page->inspector.boxes[(size_t) i]; }
    // This is the first zone of the page's own list, whatever is selected. The reference must not
    // be kept across an assignment to that list.
    SampleZone& shown() { return page->grid.zones[0]; }
};

// The change is applied to a copy of the zone before the edit, which gives the complete zone
// expected after it.
struct EditCase
{
    const char* what;
    int box;
    double value;
    std::function<void (SampleZone&)> change;
};
} // namespace

TEST_F (Inspector, ShowsTheZoneInItsBoxesWithPositionsAsPercentagesOfItsAudio)
{
    loadMinute();
    ASSERT_EQ (installed()[0].buffer->getNumSamples(), minute);
    EXPECT_TRUE (page->inspector.isEnabled());
    EXPECT_EQ (box (ZoneInspector::root).getValue(), 60.0);
    EXPECT_EQ (box (ZoneInspector::start).getValue(), 0.0);
    EXPECT_EQ (box (ZoneInspector::end).getValue(), 100.0) << "the loader's end is the whole minute";
    // The box rounds to 0.01, so it may be off by half a step, 0.005; the tolerance is just above
    // that.
    EXPECT_NEAR (box (ZoneInspector::loopEnd).getValue(), 1000001 * 100.0 / minute, 0.006);
    EXPECT_EQ (page->inspector.playMode.getSelectedId(), 3);
    EXPECT_FALSE (page->inspector.releaseToggle.getToggleState());

    // A zone of the list whose end is still 0 shows 100 % too.
    shown().end = 0;
    // An end of 0 in the list stands for the end of the audio, and the loop end is treated alike.
    shown().loopEnd = 0;
    page->showSelected();
    EXPECT_EQ (box (ZoneInspector::end).getValue(), 100.0);
    EXPECT_EQ (box (ZoneInspector::loopEnd).getValue(), 100.0);
}

TEST_F (Inspector, EachBoxWritesOnlyItsOwnFieldAndHandsTheListOver)
{
    loadMinute();
    // Percentages turn into samples of the minute: 50 gives 1440000, 75 gives 2160000 and 10 gives
    // 288000. The crossfade is in milliseconds, so 10 ms at 48 kHz are 480 samples. A high key or
    // velocity below its low partner is raised to it.
    const std::vector<EditCase> cases {
        { "start at half", ZoneInspector::start, 50.0, [] (SampleZone& z) { z.start = minute / 2; } },
        { "end", ZoneInspector::end, 75.0, [] (SampleZone& z) { z.end = minute / 4 * 3; } },
        { "loop start", ZoneInspector::loopStart, 10.0, [] (SampleZone& z) { z.loopStart = minute / 10; } },
        { "crossfade 10 ms at 48 kHz", ZoneInspector::crossfade, 10.0, [] (SampleZone& z) { z.crossfade = 480; } },
        { "gain leaves the loop alone", ZoneInspector::gain, -3.5, [] (SampleZone& z) { z.gain = -3.5f; } },
        { "tune", ZoneInspector::tune, -20.0, [] (SampleZone& z) { z.tune = -20.0f; } },
        { "pan", ZoneInspector::pan, 0.5, [] (SampleZone& z) { z.pan = 0.5f; } },
        { "root", ZoneInspector::root, 64.0, [] (SampleZone& z) { z.root = 64; } },
        { "low key", ZoneInspector::lowKey, 30.0, [] (SampleZone& z) { z.lowKey = 30; } },
        { "high key below the low key", ZoneInspector::highKey, 10.0, [] (SampleZone& z) { z.highKey = z.lowKey; } },
        { "high vel below the low vel", ZoneInspector::highVel, 1.0, [] (SampleZone& z) { z.highVel = z.lowVel; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts from the zone as the loader installed it, with its end filled in, so each case is
        // independent of the edit before it.
        page->grid.zones = { installed()[0].zone };
        // These lower limits give the two clamping cases room to fail: high key 10 must become 20,
        // and high velocity 1 must become 40.
        page->grid.zones[0].lowKey = 20;
        page->grid.zones[0].lowVel = 40;
        select (0);
        auto expected = shown();
        c.change (expected);

        const auto generation = processor->loadGeneration.load();
        // The synchronous notification runs the box's handler before the call returns, so the
        // result can be checked at once.
        box (c.box).setValue (c.value, juce::sendNotificationSync);
        // Comparing the whole zone catches a box that writes back its neighbours' rounded values,
        // such as the loop end of 1000001.
        EXPECT_EQ (shown(), expected);
        EXPECT_EQ (processor->loadGeneration.load(), generation + 1);
        EXPECT_EQ (processor->requestedZones[0], expected);
    }

    select (0);
    page->inspector.playMode.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (shown().mode, PlayMode::crossfadeLoop);
    page->inspector.releaseToggle.triggerClick();
    // triggerClick() only posts the click, so the message loop has to run before the flag can
    // change.
    pump();
    EXPECT_TRUE (shown().release);
    EXPECT_TRUE (processor->requestedZones[0].release);
}

TEST_F (Inspector, PositionsAreNotWrittenBeforeTheAudioIsLoaded)
{
    const auto file = test::soxFile (temp / "Late.wav", 1.0, 220.0, 48000);
    SampleZone z;
    z.file = file.getFullPathName();
    // The list is filled without calling onChange(), so no load is started and the positions have
    // no length to be a percentage of.
    page->grid.zones = { z };
    select (0); // nothing is loaded yet: the length is unknown

    const auto generation = processor->loadGeneration.load();
    for (int i : { ZoneInspector::start, ZoneInspector::end, ZoneInspector::loopStart, ZoneInspector::loopEnd,
                   ZoneInspector::crossfade })
        box (i).setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (shown(), z) << "a position written now would silence the zone";
    EXPECT_EQ (processor->loadGeneration.load(), generation);

    box (ZoneInspector::gain).setValue (-6.0, juce::sendNotificationSync);
    EXPECT_EQ (shown().gain, -6.0f) << "other fields are written at once";
    // Writing the gain must not carry the end box's value along; 0 still means the whole file.
    EXPECT_EQ (shown().end, 0);
}

TEST_F (Inspector, FillingTheBoxesWritesNothing)
{
    loadMinute();
    const auto generation = processor->loadGeneration.load();
    page->grid.zones[0].gain = 5.0f;
    page->grid.zones[0].root = 70;
    // Filling sets the same boxes a user edits. If that counted as an edit, merely selecting a
    // zone would reload it and round its positions.
    page->showSelected();
    EXPECT_EQ (processor->loadGeneration.load(), generation);
    EXPECT_EQ (box (ZoneInspector::gain).getValue(), 5.0);
}

TEST_F (Inspector, WithoutASelectionItIsDisabledAndTheWaveformAsksForAZone)
{
    select (-1);
    EXPECT_FALSE (page->inspector.isEnabled());
    const auto shot = snapshot (page->waveView);
    EXPECT_GT (pixelsNear (shot, { 150, 35, 272, 20 }, col::muted, 40), 40) << "Pick a zone to see its sample";
}

TEST_F (Inspector, TheWaveformDrawsTheAudioAndTheMarksOfTheModeItPlaysIn)
{
    loadMinute();
    auto& view = page->waveView;
    // The pixel columns below are worked out for this width: a quarter of 572 is 143 and half is
    // 286, each in the middle of a strip three pixels wide.
    ASSERT_EQ (view.getWidth(), 572);

    // A sustain zone: only the pink start and end marks.
    page->grid.zones[0].mode = PlayMode::sustain;
    page->grid.onChange();
    waitForLoads();
    select (0);
    auto shot = snapshot (view);
    EXPECT_GT (pixelsNear (shot, { 0, 0, 572, 90 }, col::peri, 10), 3000) << "the sine fills the view";
    EXPECT_GT (pixelsNear (shot, { 0, 0, 3, 90 }, col::pink, 10), 60) << "start at the left";
    // The zone still carries the loop points set by loadMinute(), so it is the mode that keeps
    // their marks away.
    EXPECT_EQ (pixelsNear (shot, { 0, 0, 572, 90 }, col::mint, 10), 0);

    // A crossfade loop: the mint loop marks and the yellow region before the loop end.
    auto& z = page->grid.zones[0];
    z.mode = PlayMode::crossfadeLoop;
    z.loopStart = minute / 4;
    z.loopEnd = minute / 2;
    // A tenth of the minute is about 57 pixels, so the region runs from about x 229 to the loop
    // end at 286. Column 260 lies inside it and column 200 before it.
    z.crossfade = minute / 10;
    page->grid.onChange();
    waitForLoads();
    select (0);
    shot = snapshot (view);
    EXPECT_GT (pixelsNear (shot, { 142, 0, 3, 90 }, col::mint, 10), 60) << "loop start at a quarter";
    EXPECT_GT (pixelsNear (shot, { 285, 0, 3, 90 }, col::mint, 10), 60) << "loop end at half";
    const auto inFade = shot.getPixelAt (260, 2), beforeFade = shot.getPixelAt (200, 2);
    // Yellow raises red and green, so their sum is compared between the two columns.
    EXPECT_GT (inFade.getRed() + inFade.getGreen(), beforeFade.getRed() + beforeFade.getGreen() + 30)
        << "the crossfade region is tinted yellow";
}

TEST_F (Inspector, SilenceDrawsNoWaveform)
{
    // A frequency of 0 gives a file of silence with a normal length, so the zone loads like any
    // other.
    const auto file = test::soxFile (temp / "Quiet.wav", 1.0, 0.0, 48000);
    drop ({ file });
    waitForLoads();
    select (0);
    // The area is inset from the view's borders, which keeps the start and end marks at the sides
    // out of the count.
    EXPECT_EQ (pixelsNear (snapshot (page->waveView), { 4, 14, 564, 70 }, col::peri, 10), 0);
}

TEST_F (Inspector, TheWaveformShowsTheSelectedZonesOwnEntryAmongZonesOfOneFile)
{
    const auto file = test::soxFile (temp / "Shared.wav", 1.0, 220.0, 48000);
    SampleZone first, second;
    first.file = second.file = file.getFullPathName();
    // Half of the one-second file, so 50 % in the start box. The first zone starts at 0, so a
    // lookup by file name alone would show the wrong entry.
    second.start = 24000;
    second.lowKey = 70;
    page->grid.zones = { first, second };
    page->grid.onChange();
    waitForLoads();

    select (1);
    // Compares addresses, because both entries name the same file and only their identity tells
    // them apart for certain.
    EXPECT_EQ (page->waveView.shownZone(), &installed()[1]);
    EXPECT_EQ (page->waveView.shownZone()->zone.start, 24000);
    EXPECT_EQ (box (ZoneInspector::start).getValue(), 50.0);
}
