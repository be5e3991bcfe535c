// The zone grid on a real page: drops of real files, the mouse, the keys and what it paints.
#include "PageRig.h"

#include "art/ArtTestSupport.h"
#include "editor/look/Palettes.h"
#include "sound/sampler/ZoneGridGeometry.h"

using namespace murmel;
using murmel::test::SamplerPage;

namespace
{
// The helpers below and zonegrid both scale by these two values, so the expected boxes and painted
// pixels match only while the page lays the grid out at this size.
constexpr float W = 944.0f, H = 192.0f; // the grid's size on the page

// Aims at the middle of a key, so the cut to whole pixels in a drop cannot land on the
// neighbouring key.
float keyCentre (int key) { return (zonegrid::keyLeft (key, W) + zonegrid::keyRight (key, W)) / 2.0f; }
// Velocity grows upwards while y grows downwards: 64 gives y 96, 120 gives 12 and 10 gives 177, so
// one velocity step is 1.5 pixels.
float velocityY (int velocity) { return (1.0f - (float) velocity / 128.0f) * H; }

// The root is the midpoint by whole-number division, so keys 40 to 50 give root 45. The drag cases
// rely on this to see the root move along with its zone.
SampleZone zone (int lowKey, int highKey, int lowVel, int highVel, const char* name = "/s/z.wav")
{
    SampleZone z;
    z.file = name;
    z.lowKey = lowKey;
    z.highKey = highKey;
    z.lowVel = lowVel;
    z.highVel = highVel;
    z.root = (lowKey + highKey) / 2;
    return z;
}

// Counts matching pixels; the right and bottom edges of the area are exclusive. Text and outlines
// are checked by amount instead of by exact pixels.
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += test::near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}
} // namespace

TEST_F (SamplerPage, ThreeRealPianoFilesDroppedAnywhereMapThemselvesAndLoad)
{
    const auto c3 = test::soxFile (temp / "Piano C3.wav", 0.5, 261.6);
    const auto c4 = test::soxFile (temp / "Piano C4.aiff", 0.5, 523.3, 48000, 2, 24);
    const auto c5 = test::soxFile (temp / "Piano C5.flac", 0.5, 1046.5);
    // The files go in out of pitch order, so the expected order below shows that the list is
    // sorted by root and not by drop order.
    drop ({ c4, c5, c3 }, 700, 20);

    auto& zones = page->grid.zones;
    ASSERT_EQ (zones.size(), 3u);
    // Each row is root, low key, high key. Neighbours meet halfway: between roots 60 and 72 the
    // lower zone ends at 66 and the upper starts at 67. The outer sides reach 12 keys beyond their
    // root, to 48 and 96.
    const int expected[3][3] { { 60, 48, 66 }, { 72, 67, 78 }, { 84, 79, 96 } };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (zones[i].root, expected[i][0]);
        EXPECT_EQ (zones[i].lowKey, expected[i][1]);
        EXPECT_EQ (zones[i].highKey, expected[i][2]);
        EXPECT_EQ (zones[i].lowVel, 1) << "the first drop covers every velocity";
        EXPECT_EQ (zones[i].highVel, 127);
    }
    EXPECT_EQ (page->grid.selected, 2);

    // Loading finishes later than the drop, so the installed list may only be read after this
    // wait.
    waitForLoads();
    ASSERT_EQ (installed().size(), 3u);
    for (const auto& loaded : installed())
        EXPECT_NE (loaded.buffer, nullptr) << loaded.zone.file;
    // Entry 1 is the C4 file, the only one written with two channels at 48 kHz, so this also shows
    // that the loaded entries keep the order of the zones.
    EXPECT_EQ (installed()[1].buffer->getNumChannels(), 2);
    EXPECT_EQ (installed()[1].sourceSampleRate, 48000.0);
    EXPECT_EQ (page->waveView.shownZone(), &installed()[2]) << "the dropped zone is shown";
}

TEST_F (SamplerPage, LaterDropsLayerByHeightAndCountFromTheKeyUnderThem)
{
    // A zone already in the list makes each of the following drops a later one, for which the
    // height decides the velocity range.
    page->grid.zones = { zone (0, 127, 1, 127) };
    struct Case
    {
        float x, y;
        // Near the top a drop takes 97 to 127, near the bottom 1 to 31, and halfway up the full 1
        // to 127.
        int root, lowVel, highVel;
    };
    // Pad.wav has no note: it goes to the key under the drop.
    const std::vector<Case> cases { { keyCentre (40), velocityY (120), 40, 97, 127 },
                                    { keyCentre (41), velocityY (10), 41, 1, 31 },
                                    { keyCentre (42), velocityY (64), 42, 1, 127 } };
    // The tone is the same in all cases while the expected root follows the drop position, so the
    // root cannot come from the pitch of the audio.
    const auto pad = test::soxFile (temp / "Pad.wav", 0.1, 220.0);
    for (const auto& c : cases)
    {
        // The text file travels along with the audio in each drop. Three drops on top of the first
        // zone must therefore end at four zones, not seven.
        drop ({ pad, temp / "notes.txt" }, (int) c.x, (int) c.y);
        const auto& z = page->grid.zones.back();
        EXPECT_EQ (z.root, c.root);
        EXPECT_EQ (z.lowVel, c.lowVel);
        EXPECT_EQ (z.highVel, c.highVel);
    }
    EXPECT_EQ (page->grid.zones.size(), 4u) << "files that are no audio take no part";
    EXPECT_EQ (processor->requestedZones, page->grid.zones) << "every drop goes to the processor";

    // One usable file is enough to accept a drag, and the extension matches in upper case too. A
    // list with only .txt and .mp3 is refused.
    EXPECT_TRUE (page->grid.isInterestedInFileDrag ({ "/x/a.txt", "/x/KICK.WAV" }));
    EXPECT_FALSE (page->grid.isInterestedInFileDrag ({ "/x/a.txt", "/x/b.mp3" }));
}

// The points are in grid coordinates. The expected value is a whole zone, so a drag that also
// changes some other field fails the case.
struct MouseCase
{
    const char* what;
    juce::Point<float> from, to;
    SampleZone expected;
};

TEST_F (SamplerPage, EachPartOfAZoneBoxDragsItsOwnEdgeOrTheWholeZone)
{
    const auto start = zone (40, 50, 30, 90);
    const auto box = zonegrid::zoneBox (start, W, H);
    const auto midY = box.getCentreY(), midX = box.getCentreX();
    // Edits a copy of the start zone, so each case names only the fields its drag should change
    // and the rest must stay as they were.
    const auto with = [&] (auto edit) { auto z = start; edit (z); return z; };

    // A press 3 pixels inside the left side still takes the edge. An edge dragged past its
    // opposite stops there, so the low key ends at 50. Moving the middle keeps the width and the
    // root's offset: at the right end 40 to 50 with root 45 becomes 117 to 127 with root 122. The
    // seven-key case also drags 40 pixels upwards, yet its velocities must not change.
    const std::vector<MouseCase> cases {
        { "left edge to key 35", { box.getX(), midY }, { keyCentre (35), midY }, with ([] (SampleZone& z) { z.lowKey = 35; }) },
        { "left edge past the right", { box.getX() + 3, midY }, { keyCentre (70), midY }, with ([] (SampleZone& z) { z.lowKey = 50; }) },
        { "right edge to key 60", { box.getRight(), midY }, { keyCentre (60), midY }, with ([] (SampleZone& z) { z.highKey = 60; }) },
        { "top edge up to 111", { midX, box.getY() }, { midX, velocityY (110) }, with ([] (SampleZone& z) { z.highVel = 111; }) },
        { "bottom edge down to 10", { midX, box.getBottom() }, { midX, velocityY (10) }, with ([] (SampleZone& z) { z.lowVel = 10; }) },
        { "middle right by seven keys", { midX, midY }, { midX + 7 * W / 88.0f, midY - 40.0f },
          with ([] (SampleZone& z) { z.lowKey = 47; z.highKey = 57; z.root = 52; }) },
        { "middle far right stops at key 127", { midX, midY }, { 5000.0f, midY },
          with ([] (SampleZone& z) { z.lowKey = 117; z.highKey = 127; z.root = 122; }) },
        { "a click without movement", { midX, midY }, { midX, midY }, start },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The list is rebuilt for each case because the previous drag changed it. The zone under
        // test comes second, so selecting index 1 differs from falling back to the first zone.
        page->grid.zones = { zone (100, 110, 1, 127), start };
        // The counter keeps growing across cases, so it is read just before the gesture and
        // compared by difference. Even the click without movement counts as one handover.
        const auto generation = processor->loadGeneration.load();
        pressDragRelease (c.from, c.to);
        EXPECT_EQ (page->grid.selected, 1);
        EXPECT_EQ (page->grid.zones[1], c.expected);
        EXPECT_EQ (processor->loadGeneration.load(), generation + 1) << "the release hands the list over once";
        EXPECT_EQ (processor->requestedZones, page->grid.zones);
        EXPECT_EQ (page->inspector.isEnabled(), true);
    }

    // A press on empty ground selects nothing, hands nothing over, and disables the inspector.
    const auto generation = processor->loadGeneration.load();
    pressDragRelease ({ 5.0f, 5.0f }, { 60.0f, 60.0f });
    EXPECT_EQ (page->grid.selected, -1);
    EXPECT_EQ (processor->loadGeneration.load(), generation);
    EXPECT_FALSE (page->inspector.isEnabled());
}

TEST_F (SamplerPage, OverlappingZonesAreHitFromTheLastDrawnDown)
{
    page->grid.zones = { zone (40, 60, 1, 127), zone (50, 70, 1, 127) };
    // Press and release share one point, so the click selects without moving the zone and the
    // second click still meets the original layout. Key 55 lies in both zones, key 44 only in the
    // first.
    pressDragRelease ({ keyCentre (55), H / 2 }, { keyCentre (55), H / 2 });
    EXPECT_EQ (page->grid.selected, 1);
    pressDragRelease ({ keyCentre (44), H / 2 }, { keyCentre (44), H / 2 });
    EXPECT_EQ (page->grid.selected, 0);
}

// An index of -1 means no selection. The zone count after the key also decides whether a handover
// is expected.
struct KeyCase
{
    const char* what;
    int selectedBefore;
    juce::KeyPress key;
    bool handled;
    int selectedAfter;
    size_t zonesAfter;
};

TEST_F (SamplerPage, KeysDeleteTheSelectedZoneAndStepThroughZonesWithWrapAround)
{
    using K = juce::KeyPress;
    // With three zones, Right goes from 2 to 0 and Left from 0 to 2. Without a selection, Right
    // enters at the first zone and Left at the last. Keys with a modifier, and Up, return false,
    // which lets JUCE offer them to the parent component.
    const std::vector<KeyCase> cases {
        { "Delete", 1, K (K::deleteKey), true, -1, 2 },
        { "Backspace", 0, K (K::backspaceKey), true, -1, 2 },
        { "Delete with shift", 1, K (K::deleteKey, juce::ModifierKeys::shiftModifier, 0), false, 1, 3 },
        { "Delete with control", 1, K (K::deleteKey, juce::ModifierKeys::ctrlModifier, 0), false, 1, 3 },
        { "Delete with nothing selected", -1, K (K::deleteKey), false, -1, 3 },
        { "Right", 1, K (K::rightKey), true, 2, 3 },
        { "Right from the last", 2, K (K::rightKey), true, 0, 3 },
        { "Left from the first", 0, K (K::leftKey), true, 2, 3 },
        { "Right with nothing selected", -1, K (K::rightKey), true, 0, 3 },
        { "Left with nothing selected", -1, K (K::leftKey), true, 2, 3 },
        { "Left with option", 1, K (K::leftKey, juce::ModifierKeys::altModifier, 0), false, 1, 3 },
        { "Up", 1, K (K::upKey), false, 1, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        page->grid.zones = { zone (30, 40, 1, 127, "/s/a.wav"), zone (41, 50, 1, 127, "/s/b.wav"),
                             zone (51, 60, 1, 127, "/s/c.wav") };
        page->grid.selected = c.selectedBefore;
        const auto generation = processor->loadGeneration.load();
        EXPECT_EQ (page->grid.keyPressed (c.key), c.handled);
        EXPECT_EQ (page->grid.selected, c.selectedAfter);
        EXPECT_EQ (page->grid.zones.size(), c.zonesAfter);
        // Only a deletion changes the list, leaving two zones and one handover. Stepping the
        // selection must not start a new load.
        EXPECT_EQ (processor->loadGeneration.load(), generation + (c.zonesAfter == 2 ? 1 : 0));
    }

    // The table above checks only the count after a deletion. Here the file name tells which zone
    // is left.
    page->grid.zones = { zone (30, 40, 1, 127, "/s/a.wav"), zone (41, 50, 1, 127, "/s/b.wav") };
    page->grid.selected = 0;
    page->grid.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    ASSERT_EQ (processor->requestedZones.size(), 1u);
    EXPECT_EQ (processor->requestedZones[0].file, "/s/b.wav") << "the selected zone is the one removed";

    page->grid.zones.clear();
    // The selection is reset together with the list, since an index of 0 would point past the end
    // of an empty one.
    page->grid.selected = -1;
    EXPECT_FALSE (page->grid.keyPressed (juce::KeyPress (juce::KeyPress::rightKey))) << "nothing to step through";
}

TEST_F (SamplerPage, TheGridPaintsTheHintUntilItHasZonesThenCandyBoxes)
{
    auto& grid = page->grid;
    // This shot without zones also serves below as the ground colour that the translucent boxes
    // are blended over.
    const auto empty = snapshot (grid);
    EXPECT_GT (pixelsNear (empty, { 20, 20, 904, 152 }, col::muted, 40), 300) << "the hint is shown";
    EXPECT_EQ (pixelsNear (empty, { 0, 0, 944, 14 }, col::muted, 40), 0) << "and stays in its area";

    grid.zones = { zone (30, 50, 1, 127, "/s/Low.wav"), zone (51, 70, 1, 127, "/s/Mid.wav"),
                   zone (71, 90, 1, 127, "/s/High.wav"), zone (91, 100, 1, 127, "/s/Top.wav") };
    grid.selected = 2;
    const auto shot = snapshot (grid);
    EXPECT_LT (pixelsNear (shot, { 380, 70, 160, 40 }, col::muted, 20), 20) << "no hint once zones exist";

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto box = zonegrid::zoneBox (grid.zones[(size_t) i], W, H);
        // Away from the name (top left), the root dot (bottom) and the key lines.
        const auto at = juce::Point<int> ((int) (box.getX() + box.getWidth() * 0.7f), (int) (box.getBottom() - 30));
        const auto ground = empty.getPixelAt (at.x, at.y);
        // The selected box is painted more opaquely: 0xd9 of 255 is about 85 %, against about 45 %
        // for 0x73 on the others.
        const auto alpha = i == 2 ? 0xd9 : 0x73;
        EXPECT_TRUE (test::near (shot.getPixelAt (at.x, at.y), ground.interpolatedWith (candies[(size_t) i], alpha / 255.0f), 4))
            << shot.getPixelAt (at.x, at.y).toDisplayString (true);

        // Samples the left outline at half height, which is yellow on the selected zone and ink on
        // the others.
        const auto edge = shot.getPixelAt ((int) box.getX(), (int) box.getCentreY());
        EXPECT_TRUE (test::near (edge, i == 2 ? col::yellow : col::ink, i == 2 ? 40 : 60)) << edge.toDisplayString (true);
    }
    // Taken before the release flag is set, so the hot pixels counted afterwards can only come
    // from that flag.
    EXPECT_LT (pixelsNear (shot, zonegrid::zoneBox (grid.zones[0], W, H).toNearestInt(), col::hot, 30), 5);

    grid.zones[0].release = true;
    const auto rel = snapshot (grid);
    const auto box = zonegrid::zoneBox (grid.zones[0], W, H).toNearestInt();
    EXPECT_GT (pixelsNear (rel, box.withTrimmedLeft (box.getWidth() / 2).withTrimmedTop (box.getHeight() - 20), col::hot, 30), 10)
        << "REL in the bottom-right corner of a release-trigger zone";

    grid.fileDragEnter ({ "/s/a.wav" }, 10, 10);
    const auto hover = snapshot (grid);
    EXPECT_GT (hover.getPixelAt (5, 100).getRed(), rel.getPixelAt (5, 100).getRed() + 20) << "a drag over the grid lights it";
    grid.fileDragExit ({ "/s/a.wav" });
    // Leaving must undo the highlight completely, so every pixel is compared with the shot from
    // before the drag.
    EXPECT_TRUE (test::samePixels (snapshot (grid), rel));
}
