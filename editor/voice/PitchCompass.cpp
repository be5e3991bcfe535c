/*
 * Copies the note engine's values and five parameters into one Shown record and draws the dial
 * from such a record. refresh() compares a new reading with the one kept by the last whole paint
 * and repaints on a difference. paint() lets toDraw() choose the record, then layers segments,
 * snap window, needle and bend arc, with paintHub() last. Angles run clockwise from the top, a
 * semitone being a twelfth of a turn.
 */
#include "editor/voice/PitchCompass.h"

#include "editor/look/NoteName.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/voice/CompassReading.h"
#include "theory/NoteNames.h"
#include "theory/Scales.h"
#include "quento/QuentoArt.h"

#include <cmath>

namespace murmel
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Takes fractions as well: 3 is a quarter turn, pointing right, and 9.5 is 285 degrees.
float classAngle (float pitchClass) { return pitchClass / 12.0f * twoPi; }

juce::Point<float> onDial (float cx, float cy, float angle, float radius)
{
    // Screen y grows downwards, so subtracting the cosine puts angle 0 at the top, which matches
    // the angles JUCE uses for arcs and pie segments.
    return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
}

void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to, juce::Colour c, float width)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    g.setColour (c);
    g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// A parameter id that is not found yields a null pointer, which reads as 0 here. Relaxed order is
// enough, as each value is shown for itself and guards no other data.
float load (const std::atomic<float>* value) { return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f; }

// The reading's line sits below the hub's centre, where the disc narrows: the text
// must fit the chord there, inside the outline's inner edge with a pixel to spare
// for the glyphs' antialiased edges.
float chordBelow (juce::Rectangle<float> hub, float lineBottom)
{
    // For a hub 100 wide and a line ending 25 below its centre, inner is 48 and the chord about
    // 82. A line ending at or below the inner edge gets 0, so no text fits.
    const auto inner = hub.getWidth() / 2.0f - 2.0f;
    const auto dy = lineBottom - hub.getCentreY();
    return dy < inner ? 2.0f * std::sqrt (inner * inner - dy * dy) : 0.0f;
}

// readingTop is shared by readingFont() and paintHub(): the fit is worked out for the very place
// where the line is drawn.
constexpr float readingHeight = 12.5f, smallestReadingHeight = 6.0f, readingTop = 0.6f;
} // namespace

PitchCompass::PitchCompass (Processor& p)
    : processor (p),
      octave (p.apvts.getRawParameterValue (ids::octave)),
      scale (p.apvts.getRawParameterValue (ids::scale)),
      root (p.apvts.getRawParameterValue (ids::root)),
      bend (p.apvts.getRawParameterValue (ids::bend)),
      snap (p.apvts.getRawParameterValue (ids::snap))
{
}

PitchCompass::~PitchCompass() = default;

juce::Font PitchCompass::readingFont (const juce::String& text, juce::Rectangle<float> hub)
{
    // High pitches give the longest texts ("-49 cents  1975.5 Hz"): the font
    // shrinks in small steps, only as far as the text needs to fit the disc.
    const auto top = hub.getY() + readingTop * hub.getHeight();
    auto font = quento::art::gothic (readingHeight);
    // A smaller font gains twice, as the text gets narrower and its bottom edge rises to where the
    // disc is wider. The last size tried is 6.25, and it is kept even if the text still does not
    // fit.
    for (auto height = readingHeight; height > smallestReadingHeight; height -= 0.25f)
    {
        font = quento::art::gothic (height);
        if (font.getStringWidthFloat (text) <= chordBelow (hub, top + height))
            break;
    }
    return font;
}

juce::String PitchCompass::hubNote (int soundingNote)
{
    return soundingNote >= 0 ? noteName (soundingNote) : juce::String ("...");
}

// Exact float comparison works because both sides are plain copies of loaded values. A field added
// to Shown must be added here too, or its changes will not cause a repaint.
bool PitchCompass::Shown::operator== (const Shown& o) const
{
    return note == o.note && voiced == o.voiced && sungNote == o.sungNote && bendSemitones == o.bendSemitones
        && hz == o.hz && octave == o.octave && scale == o.scale && root == o.root && bend == o.bend && snap == o.snap;
}

PitchCompass::Shown PitchCompass::current() const
{
    const auto& e = processor.noteEngine;
    Shown s;
    s.note = e.soundingNote.load();
    s.voiced = e.voiced.load();
    // Without a voice these three stay 0, so their changes, which the dial would not show, cause
    // no repaint.
    if (s.voiced)
    {
        s.sungNote = e.pitchNote.load();
        s.bendSemitones = e.bendSemitones.load();
        s.hz = e.pitchHz.load();
    }
    s.octave = load (octave);
    s.scale = load (scale);
    s.root = load (root);
    s.bend = load (bend);
    s.snap = load (snap);
    return s;
}

void PitchCompass::refresh()
{
    if (shown.differs (current()))
        repaint();
}

void PitchCompass::paint (juce::Graphics& g)
{
    // One reading of the values for the whole dial, kept to compare the next with only
    // when this paint draws all of the dial. A paint of a part draws what the rest
    // still shows, so the next refresh finds any change and draws it everywhere.
    const auto now = current();
    const auto& s = shown.toDraw (g, getLocalBounds(), now);

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto radius = juce::jmin (juce::jmax (w - 16.0f, 0.0f), juce::jmax (h - 16.0f, 0.0f)) / 2.0f;
    const auto cx = w / 2.0f, cy = h / 2.0f;

    const auto note = s.note;
    // Moves the sung pitch by the octave setting, so that the needle can be compared with the
    // sounding note: 57.3 with an octave of 1 becomes 69.3.
    const auto sungNote = s.sungNote + 12.0f * (float) (int) s.octave;
    const auto mask = scaleAt (juce::jlimit (0, numScales - 1, (int) s.scale)).mask;
    const auto keyRoot = (int) s.root;
    const auto voiced = s.voiced;

    for (int i = 0; i < 12; ++i)
    {
        juce::Path segment;
        // Each segment spans 30 degrees centred on its class, less 0.02 radians at both ends,
        // which leaves the gaps. The 0.68 is the inner radius as a share of the outer.
        segment.addPieSegment (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius,
                               ((float) i - 0.5f) / 12.0f * twoPi + 0.02f, ((float) i + 0.5f) / 12.0f * twoPi - 0.02f,
                               0.68f);
        const auto current = note >= 0 && i == note % 12;
        // The scale's bits count from the root. The second modulo is there because % keeps a
        // negative sign: i = 2 with root 9 gives -7, then 5, so bit 5 is tested.
        const auto inScale = ((mask >> (((i - keyRoot) % 12 + 12) % 12)) & 1) != 0;

        g.setColour (current ? col::pink : inScale ? candies[(size_t) (i % 4)].withAlpha ((juce::uint8) 0x52) : col::card2);
        g.fillPath (segment);
        if (current)
        {
            g.setColour (col::pink.withAlpha ((juce::uint8) 0x59));
            g.strokePath (segment, juce::PathStrokeType (6.0f));
        }

        const auto centre = onDial (cx, cy, classAngle ((float) i), 0.84f * radius);
        g.setFont (quento::art::rounded (i == keyRoot ? 16.0f : 13.5f));
        g.setColour (current ? col::ink : inScale ? col::text : col::muted.withAlpha ((juce::uint8) 0xBF));
        g.drawText (noteNames[(size_t) i], juce::Rectangle<float> (34.0f, 20.0f).withCentre (centre),
                    juce::Justification::centred, false);
    }

    if (note >= 0 && (int) s.bend == 1)
    {
        const auto a = classAngle ((float) (note % 12));
        // snap is in hundredths of a semitone: 50 reaches 15 degrees to each side of the note.
        const auto halfWindow = s.snap / 100.0f / 12.0f * twoPi;
        strokeArc (g, cx, cy, 0.6f * radius, a - halfWindow, a + halfWindow, col::yellow.withAlpha ((juce::uint8) 0xCC), 9.0f);
    }

    if (voiced)
    {
        // Only the place within the octave counts: 69.3 becomes 9.3, or 279 degrees. A negative
        // remainder still points the right way, since sine and cosine repeat every turn.
        const auto tip = onDial (cx, cy, classAngle (std::fmod (sungNote, 12.0f)), 0.62f * radius);
        const juce::Line<float> needle ({ cx, cy }, tip);
        g.setColour (col::ink);
        g.drawLine (needle, 7.0f);
        g.setColour (col::mint);
        g.drawLine (needle, 4.0f);
        g.fillEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (tip));

        // Bends up to 0.02 semitones, 0.6 degrees on the dial, are left out. A negative bend runs
        // anticlockwise from the note: -0.5 covers 15 degrees.
        if (note >= 0 && std::abs (s.bendSemitones) > 0.02f)
        {
            const auto a = classAngle ((float) (note % 12));
            strokeArc (g, cx, cy, 0.52f * radius, a, a + s.bendSemitones / 12.0f * twoPi, col::hot, 5.0f);
        }
    }

    paintHub (g, cx, cy, radius, note, sungNote, voiced, s.hz);
}

void PitchCompass::paintHub (juce::Graphics& g, float cx, float cy, float radius, int note, float sungNote, bool voiced,
                             float hz)
{
    const auto d = 0.82f * radius;
    // The hub reaches 0.41 of the radius and is painted over the needle, whose visible part
    // therefore runs from there to 0.62.
    const auto hub = juce::Rectangle<float> (d, d).withCentre ({ cx, cy });

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
    g.fillEllipse (hub.translated (0.0f, 4.0f));
    g.setGradientFill (juce::ColourGradient (col::card2.brighter (0.2f), hub.getTopLeft(), col::card, hub.getBottomRight(), false));
    g.fillEllipse (hub);
    g.setColour (col::pink.withAlpha ((juce::uint8) 0xB2));
    g.drawEllipse (hub, 2.0f);

    const auto hx = hub.getX(), hy = hub.getY();
    g.setColour (col::text);
    g.setFont (quento::art::rounded (0.2f * radius));
    g.drawText (hubNote (note), juce::Rectangle<float> (hx, hy, d, 0.65f * d),
                juce::Justification::centredBottom, false);

    const auto reading = compassReading (voiced, note, sungNote, hz);
    g.setColour (col::muted);
    g.setFont (readingFont (reading, hub));
    // Top justification keeps the line at the height readingFont() measured, whichever box height
    // applies.
    g.drawText (reading, juce::Rectangle<float> (hx, hy + readingTop * d, d, (voiced && note >= 0 ? 0.28f : 0.4f) * d),
                juce::Justification::centredTop, false);
}

} // namespace murmel
