#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace murmel
{

/** The circuit board behind the editor: the static board and the glow traces drawn
    live over it; an empty image means not generated yet. */
struct Pcb
{
    juce::Image image;
    std::vector<std::pair<juce::Path, juce::Colour>> glowTraces;
};

/** Generates the board for a w by h editor; the same size always gives the same board. */
Pcb generateBoard (int width, int height);

/** The glow traces, each stroked three times, and when sparks is set the spark that
    travels along it at this phase: trace by trace, so a later trace's glow lies over
    an earlier trace's spark. The strokes are built once per board and scale. */
class GlowTraces
{
public:
    void paint (juce::Graphics&, const Pcb&, float phase, bool sparks);

    /** The disc of each spark at this phase, grown to whole pixels. */
    std::vector<juce::Rectangle<int>> sparkBounds (const Pcb&, float phase);

private:
    /** Where each trace's spark is at this phase; a trace too short for one has none.
        Kept for the last phase asked: every patch of a frame asks for the same. */
    const std::vector<std::pair<bool, juce::Point<float>>>& sparksAt (const Pcb&, float phase);

    struct Strokes
    {
        juce::Path wide, middle, core;
        juce::Rectangle<int> bounds;
    };

    void build (const Pcb&, float scale);

    std::vector<Strokes> strokes;
    const void* builtFor = nullptr;
    float builtScale = 0.0f;

    std::vector<float> lengths;
    std::vector<std::pair<bool, juce::Point<float>>> sparks;
    const void* placedFor = nullptr;
    float placedPhase = 0.0f;
};

} // namespace murmel
