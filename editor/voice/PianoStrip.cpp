#include "editor/voice/PianoStrip.h"

#include "editor/look/NoteName.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "processor/voice/StripKeys.h"
#include "quento/QuentoArt.h"

namespace murmel
{

PianoStrip::PianoStrip (Processor& p) : processor (p) {}

PianoStrip::~PianoStrip() = default;

PianoStrip::Mask PianoStrip::current() const
{
    Mask mask;
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = processor.noteEngine.noteMask[i].load (std::memory_order_relaxed);
    return mask;
}

void PianoStrip::refresh()
{
    if (shown.differs (current()))
        repaint();
}

void PianoStrip::paint (juce::Graphics& g)
{
    // One reading of the mask for the whole strip, kept to compare the next with only
    // when this paint draws all of the strip. A paint of a part draws what the rest
    // still shows, so the next refresh finds any change and draws it everywhere.
    const auto now = current();
    const auto& lit = shown.toDraw (g, getLocalBounds(), now);
    auto held = [&lit] (int note) { return ((lit[(size_t) (note / 32)] >> (note % 32)) & 1u) != 0; };

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto kw = w / (float) stripWhiteKeys;
    const auto labelHeight = juce::jmin (h, 14.0f);

    for (int note = stripLowest; note <= stripHighest; ++note)
    {
        const auto key = stripKey (note);
        if (key->black)
            continue;
        const auto x = (float) key->index * kw;
        g.setColour (held (note) ? col::pink : col::text.withAlpha ((juce::uint8) 0xEB));
        g.fillRoundedRectangle (x + 1.0f, 0.0f, kw - 2.0f, h, 5.0f);
        if (note % 12 == 0)
        {
            g.setColour (col::ink.withAlpha ((juce::uint8) 0x99));
            g.setFont (quento::art::gothic (10.0f));
            g.drawText (noteName (note), juce::Rectangle<float> (x + 1.0f, h - labelHeight, kw - 2.0f, labelHeight),
                        juce::Justification::centred, false);
        }
    }

    for (int note = stripLowest; note <= stripHighest; ++note)
    {
        const auto key = stripKey (note);
        if (! key->black)
            continue;
        g.setColour (held (note) ? col::hot : col::ink);
        g.fillRoundedRectangle ((float) key->index * kw - 0.32f * kw, 0.0f, 0.64f * kw, 0.6f * h, 4.0f);
    }
}

} // namespace murmel
