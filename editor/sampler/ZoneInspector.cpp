/*
 * Puts a zone's fields into number boxes and controls, and writes edits back through a pointer to
 * that zone. show() sets the pointer and fills the controls with the updating flag raised, so
 * filling them is not taken for an edit. A user's edit goes the other way: the control's callback
 * writes its field and then calls onChange. Positions are shown as percentages of the file and the
 * crossfade in milliseconds, so both directions depend on the length and rate last given to
 * show(). The zone must outlive its stay here, or show() must be called with another one or null.
 */
#include "editor/sampler/ZoneInspector.h"

#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"
#include "sound/sampler/PlayMode.h"

#include <cmath>

namespace murmel
{
namespace
{
struct BoxSpec
{
    const char* name;
    double min, max, step;
};

// The order must match the Box enum: one index picks the spec, the slider, the caption, the value
// in show() and the case in write().
constexpr BoxSpec boxSpecs[ZoneInspector::numBoxes] {
    { "Root", 0, 127, 1 },           { "Low key", 0, 127, 1 },       { "High key", 0, 127, 1 },
    { "Low vel", 1, 127, 1 },        { "High vel", 1, 127, 1 },      { "Gain dB", -48, 24, 0.1 },
    { "Tune cents", -1200, 1200, 1 }, { "Pan", -1, 1, 0.01 },        { "Start %", 0, 100, 0.01 },
    { "End %", 0, 100, 0.01 },       { "Loop start %", 0, 100, 0.01 }, { "Loop end %", 0, 100, 0.01 },
    { "Crossfade ms", 0, 2000, 1 },
};

// Cuts towards zero, so 99.9 becomes 99 and -1.5 becomes -1.
int32_t whole (double value) { return (int32_t) std::trunc (value); }
} // namespace

ZoneInspector::ZoneInspector()
{
    for (int i = 0; i < numBoxes; ++i)
    {
        const auto& spec = boxSpecs[i];
        auto box = std::make_unique<juce::Slider> (juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft);
        box->setRange (spec.min, spec.max, spec.step);
        box->setTitle (spec.name);
        box->setColour (juce::Slider::textBoxBackgroundColourId, col::card2);
        box->onValueChange = [this, i]
        {
            if (! updating)
                write (i);
        };
        addAndMakeVisible (*box);
        boxes[(size_t) i] = std::move (box);
        names.add (spec.name);
    }

    playMode.setTitle ("Play mode");
    // Item ids start at 1 because a ComboBox uses 0 for no selection; show() and writeMode() shift
    // by the same one.
    for (int m = 0; m < 4; ++m)
        playMode.addItem (playModeText ((PlayMode) m), m + 1);
    playMode.onChange = [this]
    {
        if (! updating)
            writeMode();
    };
    addAndMakeVisible (playMode);

    releaseToggle.setClickingTogglesState (true);
    releaseToggle.setColour (juce::TextButton::buttonColourId, col::hot);
    releaseToggle.onClick = [this]
    {
        if (! updating)
            writeRelease();
    };
    addAndMakeVisible (releaseToggle);
}

ZoneInspector::~ZoneInspector() = default;

void ZoneInspector::show (SampleZone* z, int32_t f, double r, bool known)
{
    zone = z;
    // At least 1, because percent() divides by it.
    frames = std::max (1, f);
    rate = r;
    framesKnown = known;
    setEnabled (zone != nullptr);

    updating = true;
    if (zone != nullptr)
    {
        // Frame 12000 of 48000 shows as 25. An end or loop end below 1 stands for the end of the
        // file and shows as 100.
        const auto percent = [this] (int32_t position) { return position * 100.0 / frames; };
        const double values[numBoxes] {
            (double) zone->root, (double) zone->lowKey, (double) zone->highKey, (double) zone->lowVel,
            (double) zone->highVel, zone->gain, zone->tune, zone->pan,
            percent (zone->start), percent (zone->end < 1 ? frames : zone->end), percent (zone->loopStart),
            percent (zone->loopEnd < 1 ? frames : zone->loopEnd), zone->crossfade * 1000.0 / rate,
        };
        // The slider may round the value to its step, but without a notification nothing is
        // written back, so showing a zone leaves it unchanged.
        for (int i = 0; i < numBoxes; ++i)
            boxes[(size_t) i]->setValue (values[i], juce::dontSendNotification);
        playMode.setSelectedId ((int) zone->mode + 1, juce::dontSendNotification);
        releaseToggle.setToggleState (zone->release, juce::dontSendNotification);
    }
    updating = false;
    repaint();
}

void ZoneInspector::write (int box)
{
    if (zone == nullptr)
        return;

    const auto value = boxes[(size_t) box]->getValue();
    // A position needs the file's length: before the audio is loaded every
    // percentage would name frame 0 or 1 and silence the zone.
    const auto position = [&] (int32_t& field)
    {
        if (! framesKnown)
            return false;
        // The reverse of percent() in show(): 25 percent of 48000 frames is frame 12000.
        field = whole (frames * (value / 100.0));
        return true;
    };

    switch (box)
    {
        case root:    zone->root = whole (value); break;
        case lowKey:  zone->lowKey = whole (value); break;
        // A high key below the low key is raised to it: 40 entered over a low key of 48 stores 48.
        // The high velocity is held in the same way.
        case highKey: zone->highKey = std::max (whole (value), zone->lowKey); break;
        case lowVel:  zone->lowVel = whole (value); break;
        case highVel: zone->highVel = std::max (whole (value), zone->lowVel); break;
        case gain:    zone->gain = (float) value; break;
        case tune:    zone->tune = (float) value; break;
        case pan:     zone->pan = (float) value; break;
        // Without a known length the field stays as it was, and returning here also skips
        // onChange.
        case start:     if (! position (zone->start)) return; break;
        case end:       if (! position (zone->end)) return; break;
        case loopStart: if (! position (zone->loopStart)) return; break;
        case loopEnd:   if (! position (zone->loopEnd)) return; break;
        case crossfade:
            if (! framesKnown)
                return;
            // Milliseconds become frames at the file's own rate: 250 ms at 48000 is 12000 frames.
            zone->crossfade = whole ((value / 1000.0) * rate);
            break;
        default: return;
    }
    if (onChange)
        onChange();
}

void ZoneInspector::writeMode()
{
    if (zone == nullptr)
        return;
    // No selection has id 0, which gives -1 and is held at mode 0.
    zone->mode = (PlayMode) juce::jlimit (0, 3, playMode.getSelectedId() - 1);
    if (onChange)
        onChange();
}

void ZoneInspector::writeRelease()
{
    if (zone == nullptr)
        return;
    zone->release = releaseToggle.getToggleState();
    if (onChange)
        onChange();
}

void ZoneInspector::resized()
{
    // Five columns with four gaps of 10: a width of 540 gives boxes 100 wide, and box 7 lands in
    // column 2 of row 1, at x 220 and y 62.
    const auto a = (getWidth() - 40) / 5;
    for (int i = 0; i < numBoxes; ++i)
        boxes[(size_t) i]->setBounds ((a + 10) * (i % 5), (i / 5) * 46 + 16, a, 26);
    // The last three boxes fill columns 0 to 2 of the third row, so the mode and the toggle take
    // columns 3 and 4. The taller toggle starts 4 pixels higher to share their centre line.
    playMode.setBounds (3 * a + 30, 108, a, 26);
    releaseToggle.setBounds (4 * (a + 10), 104, a, 34);
}

void ZoneInspector::paint (juce::Graphics& g)
{
    g.setColour (col::muted);
    g.setFont (quento::art::rounded (12.0f));
    for (int i = 0; i < numBoxes; ++i)
    {
        // Captions are painted just above each box, in the space the 16 pixel offset in resized()
        // leaves free.
        const auto b = boxes[(size_t) i]->getBounds();
        g.drawText (names[i], b.getX(), b.getY() - 15, b.getWidth(), 14, juce::Justification::centredLeft, false);
    }
    const auto m = playMode.getBounds();
    g.drawText ("Play mode", m.getX(), m.getY() - 15, m.getWidth(), 14, juce::Justification::centredLeft, false);
}

} // namespace murmel
