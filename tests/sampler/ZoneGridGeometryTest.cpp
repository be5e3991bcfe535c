/*
 * Checks how a zone grid turns pixels into MIDI keys and velocities and back, and how presses,
 * drags and drops use that mapping. The work is plain arithmetic on values, so no window or audio
 * is set up. Most tests walk a table and print the failing row's input. Drags are tested in key
 * and velocity steps, apart from the pixel mapping.
 */
#include "sound/sampler/ZoneGridGeometry.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::zonegrid;

namespace
{
constexpr float W = 880.0f, H = 128.0f; // ten pixels a key, one a velocity

SampleZone zoneAt (int lowKey, int highKey, int lowVel, int highVel, int root)
{
    SampleZone z;
    z.lowKey = lowKey;
    z.highKey = highKey;
    z.lowVel = lowVel;
    z.highVel = highVel;
    z.root = root;
    return z;
}
} // namespace

TEST (ZoneGridGeometry, keysRunAcrossAndVelocitiesUp)
{
    EXPECT_FLOAT_EQ (keyLeft (21, W), 0.0f);
    EXPECT_FLOAT_EQ (keyRight (108, W), W);
    EXPECT_FLOAT_EQ (velocityTop (127, H), 1.0f);
    EXPECT_FLOAT_EQ (velocityBottom (1, H), H);

    // Keys 60 to 62 span x 390 to 420, as (60 - 21) * 10 = 390, and velocities 1 to 64 span y 64
    // to 128. The box is one pixel smaller on each side.
    const auto box = zoneBox (zoneAt (60, 62, 1, 64, 60), W, H);
    EXPECT_EQ (box, juce::Rectangle<float> (391.0f, 65.0f, 28.0f, 62.0f));
    EXPECT_EQ (hitArea (zoneAt (60, 62, 1, 64, 60), W, H), box.expanded (4.0f));

    // Keys outside the piano lie outside the grid; a box never has a negative size.
    EXPECT_LT (zoneBox (zoneAt (0, 5, 1, 127, 0), W, H).getRight(), 0.0f);
    EXPECT_EQ (zoneBox (zoneAt (60, 60, 1, 1, 60), 1.0f, 1.0f).getWidth(), 0.0f);
}

TEST (ZoneGridGeometry, pointerPositionsGiveKeysAndVelocitiesInRange)
{
    // The offset is cut toward zero before 21 is added: -5 is half a key and still gives 21, -215
    // gives 21 - 21 = 0. The limit is 0..127, not the piano's range.
    const std::vector<std::pair<float, int>> keys { { 0.0f, 21 }, { 9.9f, 21 }, { 10.0f, 22 }, { W - 1, 108 },
                                                    { -5.0f, 21 }, { -215.0f, 0 }, { 5000.0f, 127 } };
    for (auto [x, key] : keys)
        EXPECT_EQ (keyAt (x, W), key) << x;

    // On this grid the velocity is 128 - y, rounded and kept in 1..127: 64.4 gives 63.6, so 64,
    // and 64.6 gives 63.4, so 63.
    const std::vector<std::pair<float, int>> velocities { { 0.0f, 127 }, { H, 1 }, { 64.0f, 64 }, { 64.4f, 64 },
                                                          { 64.6f, 63 }, { -50.0f, 127 }, { 500.0f, 1 } };
    for (auto [y, velocity] : velocities)
        EXPECT_EQ (velocityAt (y, H), velocity) << y;
}

TEST (ZoneGridGeometry, aPressGrabsTheNearestEdgeWithinSixPixelsElseTheMiddle)
{
    const juce::Rectangle<float> box (100.0f, 20.0f, 100.0f, 60.0f);
    // Six pixels still count (106, 194), seven do not (107), and a press just outside the box
    // counts too. In the corner case the key edge wins although the top edge is nearer, 1 pixel
    // against 3.
    const std::vector<std::pair<juce::Point<float>, DragMode>> cases {
        { { 96.0f, 50.0f }, DragMode::lowKeyEdge },   { { 106.0f, 50.0f }, DragMode::lowKeyEdge },
        { { 107.0f, 50.0f }, DragMode::move },        { { 194.0f, 50.0f }, DragMode::highKeyEdge },
        { { 150.0f, 17.0f }, DragMode::highVelEdge }, { { 150.0f, 85.0f }, DragMode::lowVelEdge },
        { { 103.0f, 21.0f }, DragMode::lowKeyEdge },  // a corner belongs to the key edge
        { { 150.0f, 50.0f }, DragMode::move },
    };
    for (auto [point, mode] : cases)
        EXPECT_EQ (dragModeAt (box, point), mode) << point.toString();
}

struct DragCase
{
    const char* what;
    DragMode mode;
    int dk, dv;
    SampleZone expected;
};

TEST (ZoneGridGeometry, everyDragModeStaysInRangeAndNeverTurnsAZoneInsideOut)
{
    const auto s = zoneAt (40, 50, 30, 90, 45);
    // A move limits the step and not each edge, so the zone keeps its width: -100 becomes -40,
    // giving keys 0 to 10 and root 5. An edge drag stops at the opposite edge and leaves the root
    // alone, even outside the keys.
    const std::vector<DragCase> cases {
        { "left edge", DragMode::lowKeyEdge, -5, 9, zoneAt (35, 50, 30, 90, 45) },
        { "left edge past the right", DragMode::lowKeyEdge, 30, 0, zoneAt (50, 50, 30, 90, 45) },
        { "left edge below key 0", DragMode::lowKeyEdge, -60, 0, zoneAt (0, 50, 30, 90, 45) },
        { "right edge", DragMode::highKeyEdge, 4, 0, zoneAt (40, 54, 30, 90, 45) },
        { "right edge past the left", DragMode::highKeyEdge, -30, 0, zoneAt (40, 40, 30, 90, 45) },
        { "right edge past 127", DragMode::highKeyEdge, 200, 0, zoneAt (40, 127, 30, 90, 45) },
        { "top edge", DragMode::highVelEdge, 3, 10, zoneAt (40, 50, 30, 100, 45) },
        { "top edge under the bottom", DragMode::highVelEdge, 0, -100, zoneAt (40, 50, 30, 30, 45) },
        { "top edge past 127", DragMode::highVelEdge, 0, 100, zoneAt (40, 50, 30, 127, 45) },
        { "bottom edge", DragMode::lowVelEdge, 0, -10, zoneAt (40, 50, 20, 90, 45) },
        { "bottom edge below 1", DragMode::lowVelEdge, 0, -100, zoneAt (40, 50, 1, 90, 45) },
        { "bottom edge over the top", DragMode::lowVelEdge, 0, 100, zoneAt (40, 50, 90, 90, 45) },
        { "move keeps velocities", DragMode::move, 7, 20, zoneAt (47, 57, 30, 90, 52) },
        { "move stops at key 0", DragMode::move, -100, 0, zoneAt (0, 10, 30, 90, 5) },
        { "move stops at key 127", DragMode::move, 100, 0, zoneAt (117, 127, 30, 90, 122) },
        { "none", DragMode::none, 5, 5, s },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dragged (s, c.mode, c.dk, c.dv), c.expected) << c.what;

    // A root outside its keys is kept in 0..127 when the zone moves.
    EXPECT_EQ (dragged (zoneAt (0, 10, 1, 127, 125), DragMode::move, 50, 0).root, 127);
}

TEST (ZoneGridGeometry, aDropsBandDependsOnItsHeightOnceTheGridHasZones)
{
    struct Case
    {
        float y;
        bool hasZones;
        int low, high;
    };
    // vy = (1 - y / 128) * 128 rounded: y 31 gives 97, y 97 gives 31.
    const std::vector<Case> cases { { 0.0f, true, 97, 127 },   { 31.0f, true, 97, 127 },  { 31.6f, true, 1, 127 },
                                    { 64.0f, true, 1, 127 },   { 96.4f, true, 1, 127 },   { 97.0f, true, 1, 31 },
                                    { 128.0f, true, 1, 31 },   { 0.0f, false, 1, 127 },   { 128.0f, false, 1, 127 } };
    for (const auto& c : cases)
    {
        // Rounded heights from 97 up take the top band, up to 31 the bottom one, and those between
        // the full range: 31.6 gives 96.4, so 96.
        const auto band = dropLayerBand (c.y, H, c.hasZones);
        EXPECT_EQ (band.low, c.low) << c.y << " zones " << c.hasZones;
        EXPECT_EQ (band.high, c.high) << c.y << " zones " << c.hasZones;
    }
}

TEST (ZoneGridGeometry, aDropsStartKeyIsTheKeyUnderItWithinTheMidiRange)
{
    // The right border gives 88 + 21 = 109, one key past the piano, since only the MIDI range
    // limits a drop.
    const std::vector<std::pair<float, int>> cases { { 0.0f, 21 },  { 295.0f, 50 },   { W, 109 },
                                                     { -5.0f, 21 }, { -250.0f, 0 },   { 9000.0f, 127 } };
    for (auto [x, key] : cases)
        EXPECT_EQ (dropStartKey (x, W), key) << x;
}
