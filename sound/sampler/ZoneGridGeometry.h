#pragma once

#include "sound/sampler/SampleZone.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace murmel
{

/** What a press on the zone grid drags: one of the zone box's four edges or the whole zone. */
enum class DragMode : int32_t
{
    none = 0,
    lowKeyEdge = 1,
    highKeyEdge = 2,
    highVelEdge = 3,
    lowVelEdge = 4,
    move = 5
};

/** The zone grid's field: the 88 piano keys (21..108) across a width W and the
    velocities 1..127 up a height H, in pixels of the grid. */
namespace zonegrid
{
constexpr int firstKey = 21;
constexpr int numKeys = 88;
constexpr float edgeGrab = 6.0f;   // how near an edge a press grabs it
constexpr float hitMargin = 4.0f;  // how far outside its box a zone is still hit

float keyLeft (int key, float width) noexcept;
float keyRight (int key, float width) noexcept;
float velocityTop (int velocity, float height) noexcept;
float velocityBottom (int velocity, float height) noexcept;

/** The rectangle a zone is drawn in: its keys and velocities, inset by one pixel. */
juce::Rectangle<float> zoneBox (const SampleZone& zone, float width, float height) noexcept;
/** Where a press still hits the zone: its box grown on every side. */
juce::Rectangle<float> hitArea (const SampleZone& zone, float width, float height) noexcept;

/** The key under x and the velocity at y, within 0..127 and 1..127. */
int keyAt (float x, float width) noexcept;
int velocityAt (float y, float height) noexcept;

/** What a press at point inside a zone's hit area grabs, edges before the middle. */
DragMode dragModeAt (juce::Rectangle<float> box, juce::Point<float> point) noexcept;

/** The zone started as s, dragged dk keys and dv velocities in that mode, kept
    in range and never turned inside out. */
SampleZone dragged (const SampleZone& s, DragMode mode, int dk, int dv) noexcept;

struct VelocityBand
{
    int32_t low = 1, high = 127;
};

/** The velocities files dropped at height y get: the top or bottom quarter when
    dropped there onto a grid that already has zones, otherwise all of them. */
VelocityBand dropLayerBand (float y, float height, bool gridHasZones) noexcept;

/** The key from which files without a note are counted, for a drop at x. */
int32_t dropStartKey (float x, float width) noexcept;
} // namespace zonegrid

} // namespace murmel
