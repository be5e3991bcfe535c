#include "editor/Editor.h"

#include "editor/look/CandyLook.h"
#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "editor/look/ReduceMotion.h"
#include "editor/voice/TasteTest.h"
#include "processor/MurmelProcessor.h"
#include "quento/EmbeddedImage.h"
#include "quento/QuentoArt.h"

#include <cmath>
#include <map>

namespace murmel
{

namespace
{
constexpr int editorWidth = 1000;
constexpr int editorHeight = 720;
constexpr int headerHeight = 74;
constexpr int tabRadioGroup = 369;
constexpr int boardSeed = 369;
constexpr int numPrograms = 7;

const juce::Image& headerImage (const char* name)
{
    // One static per name; the two header images are looked up by literal.
    static std::map<juce::String, juce::Image> images;
    auto found = images.find (name);
    if (found == images.end())
        found = images.emplace (name, quento::art::embeddedImage (name)).first;
    return found->second;
}

float snap (float v) { return std::round (v / 12.0f) * 12.0f; }

juce::Point<float> step (int direction, float length)
{
    switch (direction)
    {
        case 0:  return { length, 0.0f };
        case 1:  return { 0.0f, length };
        case 2:  return { -length, 0.0f };
        default: return { 0.0f, -length };
    }
}

juce::Point<float> randomGridPoint (juce::Random& random, int w, int h)
{
    const auto x = snap (random.nextFloat() * (float) w);
    const auto y = snap (random.nextFloat() * (float) h);
    return { x, y };
}

/** A trace of the board: straight runs joined by 45-degree turns. */
juce::Path randomTrace (juce::Random& random, int w, int h, int minimumSegments)
{
    auto p = randomGridPoint (random, w, h);
    const auto segments = minimumSegments + random.nextInt (4);
    auto direction = random.nextInt (4);

    juce::Path path;
    path.startNewSubPath (p);
    for (int s = 0; s < segments; ++s)
    {
        p += step (direction, 36.0f + 12.0f * (float) random.nextInt (14));
        path.lineTo (p);
        const auto old = direction;
        direction = (direction + (random.nextBool() ? 1 : 3)) % 4;
        p += step (old, 24.0f) + step (direction, 24.0f);
        path.lineTo (p);
    }
    return path;
}

juce::PathStrokeType traceStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded };
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour c)
{
    g.setColour (c);
    g.fillEllipse (centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);
}

void drawCopperTraces (juce::Graphics& g, juce::Random& random, int w, int h)
{
    for (int i = 0; i < 70; ++i)
    {
        auto path = randomTrace (random, w, h, 2);
        g.setColour (choc::trace.withAlpha ((juce::uint8) 0xCC));
        g.strokePath (path, traceStroke (i % 5 == 0 ? 4.0f : 2.0f));

        const auto end = path.getCurrentPosition();
        fillCircle (g, end, 7.0f, choc::gold.withAlpha ((juce::uint8) 0xD9));
        fillCircle (g, end, 3.0f, choc::maskDark);
    }
}

void drawResistor (juce::Graphics& g, juce::Point<float> c)
{
    g.setColour (choc::gold.withAlpha ((juce::uint8) 0xD9));
    g.fillRect (c.x - 8.0f, c.y - 3.5f, 3.0f, 7.0f);
    g.fillRect (c.x + 5.0f, c.y - 3.5f, 3.0f, 7.0f);
    g.setColour (juce::Colour (0xFFE9DCC4));
    g.fillRect (c.x - 5.0f, c.y - 3.5f, 10.0f, 7.0f);
}

void drawChip (juce::Graphics& g, juce::Point<float> c)
{
    const juce::Point<float> b { c.x - 23.0f, c.y - 15.0f };

    g.setColour (choc::gold.withAlpha ((juce::uint8) 0xCC));
    for (auto dx : { 6.0f, 14.0f, 22.0f, 30.0f, 38.0f })
    {
        g.fillRect (b.x + dx, b.y - 4.0f, 3.0f, 4.0f);
        g.fillRect (b.x + dx, b.y + 30.0f, 3.0f, 4.0f);
    }

    g.setColour (juce::Colour (0xFF1B1A20));
    g.fillRoundedRectangle (b.x, b.y, 46.0f, 30.0f, 3.0f);

    const auto face = juce::Colours::white.withAlpha ((juce::uint8) 0xBF);
    g.setColour (face);
    g.fillEllipse (c.x - 9.0f, c.y - 4.0f, 4.0f, 4.0f);
    g.fillEllipse (c.x + 5.0f, c.y - 4.0f, 4.0f, 4.0f);

    juce::Path smile;
    smile.addCentredArc (c.x, c.y + 2.0f, 4.0f, 3.0f, 0.0f, 1.88496f, 4.39823f, true);
    g.strokePath (smile, juce::PathStrokeType (1.2f));

    g.setColour (col::pink.withAlpha ((juce::uint8) 0x80));
    g.fillEllipse (c.x - 15.0f, c.y + 1.0f, 5.0f, 3.0f);
    g.fillEllipse (c.x + 10.0f, c.y + 1.0f, 5.0f, 3.0f);
}

void drawParts (juce::Graphics& g, juce::Random& random, int w, int h)
{
    for (int i = 0; i < 28; ++i)
    {
        const auto c = randomGridPoint (random, w, h);
        if (i % 4 != 0)
            drawResistor (g, c);
        else
            drawChip (g, c);
    }
}

void drawSilkscreen (juce::Graphics& g, juce::Random& random, int w, int h)
{
    const auto ink = juce::Colours::white.withAlpha ((juce::uint8) 0x59);
    g.setColour (ink);
    g.setFont (quento::art::gothic (10.0f));

    static const char* const prefixes[] { "U", "R", "C" };
    for (int i = 0; i < 14; ++i)
    {
        const auto text = juce::String (prefixes[i % 3]) + juce::String (1 + random.nextInt (69));
        const auto p = randomGridPoint (random, w, h);
        g.drawText (text, (int) p.x, (int) p.y, 40, 12, juce::Justification::centredLeft, false);
    }

    g.setFont (quento::art::gothic (11.0f));
    g.drawText ("MURMEL MIDI  rev 3.6.9  <3", w - 230, h - 16, 220, 14, juce::Justification::centredRight, false);
}

void drawMountingHoles (juce::Graphics& g, int w, int h)
{
    const auto fw = (float) w, fh = (float) h;
    for (auto centre : { juce::Point<float> { 12.0f, 12.0f }, { fw - 12.0f, 12.0f },
                         { 12.0f, fh - 12.0f }, { fw - 12.0f, fh - 12.0f } })
    {
        fillCircle (g, centre, 16.0f, choc::gold);
        fillCircle (g, centre, 8.0f, juce::Colour (0xFF050807));
    }
}
} // namespace

//==============================================================================
Editor::Editor (Processor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setLookAndFeel (&look());

    for (int i = 0; i < numTabs; ++i)
    {
        const auto& spec = tabSpecs()[(size_t) i];
        auto* tab = tabs.add (std::make_unique<juce::TextButton> (spec.name));
        tab->setColour (juce::TextButton::buttonColourId, spec.accent);
        tab->setClickingTogglesState (true);
        tab->setRadioGroupId (tabRadioGroup, juce::dontSendNotification);
        tab->onClick = [this, i] { showPage (i); };
        addAndMakeVisible (tab);
    }

    for (auto* page : pages())
        addChildComponent (page);
    addAndMakeVisible (prevButton);
    addAndMakeVisible (nextButton);

    prevButton.setColour (juce::TextButton::buttonColourId, col::peri);
    nextButton.setColour (juce::TextButton::buttonColourId, col::peri);
    prevButton.setTooltip ("Previous preset");
    nextButton.setTooltip ("Next preset");
    prevButton.onClick = [this] { stepProgram (numPrograms - 1); };
    nextButton.onClick = [this] { stepProgram (1); };

    tabs[0]->setToggleState (true, juce::dontSendNotification);
    showPage (0);

    setWantsKeyboardFocus (false);
    setSize (editorWidth, editorHeight);

    startTimer (readReduceMotion() ? 250 : 83);
}

Editor::~Editor()
{
    setLookAndFeel (nullptr);
}

std::array<Page*, numTabs> Editor::pages()
{
    return { &voiceTab, &samplerTab, &fxTab, &boardTab, &stationTab };
}

void Editor::showPage (int index)
{
    // The board page rebuilds itself whenever it becomes visible; a click on BOARD
    // while it is already shown rebuilds it here.
    const bool boardWasShown = boardTab.isVisible();
    const auto all = pages();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setVisible ((int) i == index);

    if (index == 3 && boardWasShown)
        boardTab.rebuild();
}

void Editor::stepProgram (int step)
{
    processor.setCurrentProgram ((processor.getCurrentProgram() + step) % numPrograms);
    repaint();
}

void Editor::openTaste()
{
    auto taste = std::make_unique<TasteTest> (processor);
    taste->onClose = [this] { closeOverlay(); };
    showOverlay (std::move (taste));
}

void Editor::showOverlay (std::unique_ptr<juce::Component> component)
{
    overlay = std::move (component);
    if (overlay == nullptr)
        return;

    addAndMakeVisible (*overlay);
    overlay->toFront (false);
    overlay->setBounds (getLocalBounds());
    overlay->grabKeyboardFocus();
}

void Editor::closeOverlay()
{
    juce::Component::SafePointer<Editor> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (self != nullptr)
        {
            self->overlay = nullptr;
            self->repaint();
        }
    });
}

void Editor::resized()
{
    auto strip = juce::Rectangle<int> (382, 14, 410, 36);
    for (auto* tab : tabs)
    {
        tab->setBounds (strip.removeFromLeft (79));
        strip.removeFromLeft (4);
    }

    prevButton.setBounds (400, 52, 28, 22);
    nameArea = { 430, 52, 190, 22 };
    nextButton.setBounds (622, 52, 28, 22);

    for (auto* page : pages())
        page->setBounds (0, headerHeight, getWidth(), getHeight() - headerHeight);

    if (overlay != nullptr)
        overlay->setBounds (getLocalBounds());
}

void Editor::timerCallback()
{
    phase += 1.0f / 12.0f;

    for (auto* page : pages())
        if (page->isVisible())
            page->tick();

    repaint();
}

//==============================================================================
Editor::Pcb Editor::generateBoard (int width, int height)
{
    const auto w = juce::jmax (width, 1), h = juce::jmax (height, 1);
    Pcb board;
    board.image = juce::Image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (board.image);
    juce::Random random (boardSeed);

    g.setGradientFill (juce::ColourGradient (choc::mask, 0.0f, 0.0f, choc::maskDark, (float) w, (float) h, false));
    g.fillAll();

    drawCopperTraces (g, random, w, h);
    drawParts (g, random, w, h);
    drawSilkscreen (g, random, w, h);
    drawMountingHoles (g, w, h);

    for (int i = 0; i < 16; ++i)
    {
        auto path = randomTrace (random, w, h, 3);
        board.glowTraces.emplace_back (std::move (path), candies[(size_t) (i % 4)]);
    }
    return board;
}

void Editor::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    if (! pcb.image.isValid() || pcb.image.getWidth() != w || pcb.image.getHeight() != h)
        pcb = generateBoard (w, h);
    g.drawImageAt (pcb.image, 0, 0);

    paintGlowTraces (g);
    paintLightBeams (g, getLocalBounds().toFloat(), 1.0f, true);
    paintHeader (g);
}

void Editor::paintGlowTraces (juce::Graphics& g)
{
    const auto sparks = ! reduceMotion();

    for (size_t i = 0; i < pcb.glowTraces.size(); ++i)
    {
        const auto& [path, c] = pcb.glowTraces[i];
        g.setColour (c.withAlpha ((juce::uint8) 0x29));
        g.strokePath (path, traceStroke (9.0f));
        g.setColour (c.withAlpha ((juce::uint8) 0x59));
        g.strokePath (path, traceStroke (4.0f));
        g.setColour (c.brighter (0.3f).withAlpha (c.getAlpha()));
        g.strokePath (path, traceStroke (1.6f));

        const auto length = path.getLength();
        if (! sparks || length < 1.0f)
            continue;

        const auto d = std::fmod (97.0f * (float) i + 140.0f * phase, length);
        const auto p = path.getPointAlongPath (d);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0xE6), p,
                                                 c.withAlpha ((juce::uint8) 0), p.translated (14.0f, 0.0f), true));
        g.fillEllipse (p.x - 14.0f, p.y - 14.0f, 28.0f, 28.0f);
    }
}

void Editor::paintHeader (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = getHeight();

    cardBox (g, { 6.0f, 4.0f, w - 12.0f, 70.0f }, {}, col::yellow);

    if (const auto& mascot = headerImage ("knob_murmel-midi_128.png"); mascot.isValid())
        g.drawImage (mascot, { 10.0f, 4.0f, 60.0f, 60.0f }, juce::RectanglePlacement::centred);

    candyTitle (g, "MURMEL MIDI", { 76.0f, 10.0f, 300.0f, 44.0f }, 32.0f);

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (12.5f));
    g.drawText ("voice -> MIDI  -  by QUENTO", 80, 48, 260, 16, juce::Justification::centredLeft, true);

    if (const auto& badge = headerImage ("quento_badge_128.png"); badge.isValid())
        g.drawImage (badge, { w - 66.0f, 6.0f, 56.0f, 56.0f }, juce::RectanglePlacement::centred);

    g.setColour (col::text);
    g.setFont (quento::art::rounded (14.0f));
    g.drawText (processor.getProgramName (processor.getCurrentProgram()), nameArea, juce::Justification::centred, true);

    g.setColour (col::muted.withAlpha ((juce::uint8) 0xCC));
    g.setFont (quento::art::gothic (10.5f));
    g.drawText ("Made with JUCE", 0, h - 14, getWidth() - 14, 14, juce::Justification::centredRight, true);
}

void Editor::paintOverChildren (juce::Graphics& g)
{
    paintLightBeams (g, getLocalBounds().toFloat(), 0.3f, false);

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || ! isParentOf (focused) || ! focused->isShowing())
        return;

    g.setColour (col::yellow);
    g.drawRoundedRectangle (getLocalArea (focused, focused->getLocalBounds()).toFloat().expanded (3.0f), 10.0f, 2.5f);
}

} // namespace murmel
