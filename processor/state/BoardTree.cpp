/*
 * Finds the board inside the saved parameter state and rebuilds it from a fixed table. The board
 * is a BOARD child of apvts.state with one ITEM child per control, so it travels with that state.
 * Items held from before a reset are detached, and isOnBoard then reports false for them.
 */
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"

namespace murmel
{
namespace
{
// Positions are in board coordinates, and itemPageBounds adds boardTop for the page: y 40 is drawn
// at 90. The colour is hexadecimal ARGB text, as boardColourOf reads it.
struct BoardItem
{
    const char* type;
    const char* param;
    int x, y, w, h;
    const char* colour;
};

// The default arrangement: six knobs and two faders on top, four knobs below, in
// the pink, yellow, periwinkle and mint of the palette.
constexpr BoardItem defaultBoard[] {
    { "knob", ids::glide, 40, 40, 110, 130, "ffffa6c9" },
    { "knob", ids::snap, 170, 40, 110, 130, "ffffe58a" },
    { "knob", ids::smpCut, 300, 40, 110, 130, "ffa9b4ff" },
    { "knob", ids::smpRes, 430, 40, 110, 130, "ff9ef0c9" },
    { "knob", ids::rvbMix, 560, 40, 110, 130, "ffffa6c9" },
    { "knob", ids::dlyMix, 690, 40, 110, 130, "ffffe58a" },
    { "fader", ids::synthVol, 806, 30, 80, 220, "ffa9b4ff" },
    { "fader", ids::smpVol, 886, 30, 80, 220, "ff9ef0c9" },
    { "knob", ids::lfoDepth, 40, 200, 110, 130, "ffa9b4ff" },
    { "knob", ids::lfoRate, 170, 200, 110, 130, "ff9ef0c9" },
    { "knob", ids::smpAtk, 300, 200, 110, 130, "ffffa6c9" },
    { "knob", ids::smpRel, 430, 200, 110, 130, "ffffe58a" },
};
} // namespace

// Gives an invalid tree when the state has no BOARD child.
juce::ValueTree Processor::board() { return apvts.state.getChildWithName ("BOARD"); }

void Processor::resetBoard()
{
    // The old board has to go first, since getChildWithName returns the first match and would keep
    // finding it.
    if (auto old = board(); old.isValid())
        apvts.state.removeChild (old, nullptr);

    juce::ValueTree fresh ("BOARD");
    for (auto& item : defaultBoard)
    {
        juce::ValueTree child ("ITEM");
        child.setProperty ("type", item.type, nullptr);
        child.setProperty ("param", item.param, nullptr);
        child.setProperty ("x", item.x, nullptr);
        child.setProperty ("y", item.y, nullptr);
        child.setProperty ("w", item.w, nullptr);
        child.setProperty ("h", item.h, nullptr);
        child.setProperty ("colour", item.colour, nullptr);
        fresh.appendChild (child, nullptr);
    }
    // Attached once complete, so listeners on the state never see a half-filled board.
    apvts.state.appendChild (fresh, nullptr);
}

} // namespace murmel
