/*
 * Converts between pixels of the zone grid and keys or velocities, and works out what presses,
 * drags and drops mean. Boxes are built from keyLeft and velocityTop while keyAt and velocityAt go
 * the other way, so both directions must keep the same scale. No state is held: dragged applies
 * the whole offset to the zone as it was when the drag began.
 */
#include "sound/sampler/ZoneGridGeometry.h"

#include <cmath>

namespace murmel::zonegrid
{

float keyLeft (int key, float width) noexcept { return (float) (key - firstKey) / (float) numKeys * width; }
float keyRight (int key, float width) noexcept { return keyLeft (key + 1, width); }

// Pixels grow downwards while velocities grow upwards. At a height of 256, velocity 127 spans 2 to
// 4 and velocity 1 ends at 256.
float velocityTop (int velocity, float height) noexcept { return (1.0f - (float) velocity / 128.0f) * height; }
float velocityBottom (int velocity, float height) noexcept { return velocityTop (velocity - 1, height); }

juce::Rectangle<float> zoneBox (const SampleZone& zone, float width, float height) noexcept
{
    const auto x = keyLeft (zone.lowKey, width);
    const auto y = velocityTop (zone.highVel, height);
    const auto w = keyRight (zone.highKey, width) - x;
    const auto h = velocityBottom (zone.lowVel, height) - y;
    return { x + 1.0f, y + 1.0f, std::max (0.0f, w - 2.0f), std::max (0.0f, h - 2.0f) };
}

juce::Rectangle<float> hitArea (const SampleZone& zone, float width, float height) noexcept
{
    return zoneBox (zone, width, height).expanded (hitMargin);
}

int keyAt (float x, float width) noexcept
{
    if (! (width > 0.0f))
        return firstKey;
    const auto whole = std::trunc (x / width * (float) numKeys);
    // Limited while still a float, so an x far outside the grid cannot overflow the int.
    return (int) juce::jlimit (0.0f, 127.0f, whole + (float) firstKey);
}

int velocityAt (float y, float height) noexcept
{
    if (! (height > 0.0f))
        return 64;
    return juce::jlimit (1, 127, (int) std::lround ((1.0f - y / height) * 128.0f));
}

// The order decides corners: a press near two edges takes the key edge, and in a very narrow box
// the low key edge wins. Each test looks at one axis only, so the point must already lie in the
// hit area.
DragMode dragModeAt (juce::Rectangle<float> box, juce::Point<float> point) noexcept
{
    if (std::abs (point.x - box.getX()) <= edgeGrab)
        return DragMode::lowKeyEdge;
    if (std::abs (point.x - box.getRight()) <= edgeGrab)
        return DragMode::highKeyEdge;
    if (std::abs (point.y - box.getY()) <= edgeGrab)
        return DragMode::highVelEdge;
    if (std::abs (point.y - box.getBottom()) <= edgeGrab)
        return DragMode::lowVelEdge;
    return DragMode::move;
}

SampleZone dragged (const SampleZone& s, DragMode mode, int dk, int dv) noexcept
{
    auto z = s;
    switch (mode)
    {
        case DragMode::lowKeyEdge:  z.lowKey = juce::jlimit (0, z.highKey, s.lowKey + dk); break;
        case DragMode::highKeyEdge: z.highKey = juce::jlimit (z.lowKey, 127, s.highKey + dk); break;
        case DragMode::highVelEdge: z.highVel = juce::jlimit (z.lowVel, 127, s.highVel + dv); break;
        case DragMode::lowVelEdge:  z.lowVel = juce::jlimit (1, z.highVel, s.lowVel + dv); break;
        case DragMode::move:
        {
            // The offset is limited, not the edges, so the zone keeps its width: 60..72 dragged by
            // 100 moves 55 keys to 115..127.
            const auto keys = juce::jlimit (-s.lowKey, 127 - s.highKey, dk);
            z.lowKey = s.lowKey + keys;
            z.highKey = s.highKey + keys;
            // Limited separately, because the root may lie outside the zone's own keys.
            z.root = juce::jlimit (0, 127, s.root + keys);
            break;
        }
        case DragMode::none: break;
    }
    return z;
}

VelocityBand dropLayerBand (float y, float height, bool gridHasZones) noexcept
{
    const auto vy = height > 0.0f ? (int) std::lround ((1.0f - y / height) * 128.0f) : 64;
    if (gridHasZones && vy >= 97)
        return { 97, 127 };
    if (gridHasZones && vy <= 31)
        return { 1, 31 };
    return {};
}

int32_t dropStartKey (float x, float width) noexcept
{
    // Left of the grid the count goes negative, which reaches the keys below 21.
    const auto whole = width > 0.0f ? std::trunc (x / width * (float) numKeys) : 0.0f;
    if (whole < -(float) firstKey)
        return 0;
    return (int32_t) std::min (127.0f, whole + (float) firstKey);
}

} // namespace murmel::zonegrid
