/*
 * Shows the effect modules as cards placed by the rack's processing order. An arrow click goes
 * through move(), which stores the new order in the rack and lays the cards out again; tick()
 * compares the rack's order with the last one laid out. The modules list stays in id order, and
 * only the cards' bounds move. Their frames belong to the page's static layer, so a layout also
 * invalidates that layer.
 */
#include "editor/fx/FxTab.h"

#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "quento/QuentoArt.h"
#include "sound/fx/FxCardLayout.h"
#include "sound/fx/FxOrderMove.h"

#include <utility>
#include <vector>

namespace murmel
{
namespace
{
constexpr int convolutionId = (int) FxModule::convolution;

/** The knobs of each card, in id order: parameter ID and label. */
const std::vector<std::pair<const char*, const char*>>& knobsOf (int id)
{
    // The row number is the module id, so a row out of place would put its knobs on another
    // module's card.
    static const std::vector<std::pair<const char*, const char*>> table[numFxModules] {
        { { ids::fxGain, "Gain" } },
        { { ids::eqLow, "Low" }, { ids::eqMid, "Mid" }, { ids::eqHigh, "High" } },
        { { ids::compThr, "Threshold" }, { ids::compRatio, "Ratio" } },
        { { ids::drive, "Drive" }, { ids::driveMix, "Mix" } },
        { { ids::choRate, "Rate" }, { ids::choDepth, "Depth" }, { ids::choMix, "Mix" } },
        { { ids::phRate, "Rate" }, { ids::phDepth, "Depth" }, { ids::phMix, "Mix" } },
        { { ids::dlyTime, "Time" }, { ids::dlyFb, "Feedback" }, { ids::dlyMix, "Mix" } },
        { { ids::rvbSize, "Size" }, { ids::rvbDamp, "Damping" }, { ids::rvbMix, "Mix" } },
        { { ids::convMix, "Mix" } },
        { { ids::tapeNoise, "Static" }, { ids::tapeSat, "Saturation" }, { ids::tapeWow, "Wow & Flutter" },
          { ids::tapeLofi, "Lo-fi" } },
    };
    return table[id];
}

// The four colours repeat, so ids 1 and 5 look alike. Switch, knobs and frame take their colour
// from here and therefore match.
juce::Colour cardColour (int id) { return candies[(size_t) (id % 4)]; }
} // namespace

//==============================================================================
FxTab::Module::Module (FxTab& page, int moduleId) : id (moduleId)
{
    const auto colour = cardColour (id);
    const juce::String name = fxNames()[(size_t) id];

    toggle = std::make_unique<Toggle> (page.processor.apvts, ids::fxOn (id), name, colour);
    addAndMakeVisible (*toggle);

    for (auto& [parameterId, label] : knobsOf (id))
        addAndMakeVisible (knobs.add (std::make_unique<Knob> (page.processor.apvts, parameterId, label, colour)));

    for (auto* arrow : { &earlierButton, &laterButton })
    {
        arrow->setColour (juce::TextButton::buttonColourId, col::peri);
        addAndMakeVisible (*arrow);
    }
    earlierButton.setTooltip ("Move " + name + " earlier");
    laterButton.setTooltip ("Move " + name + " later");
    // The arrows pass the module's id and not its slot, so they stay right after the card has
    // moved.
    earlierButton.onClick = [&page, this] { page.move (id, -1); };
    laterButton.onClick = [&page, this] { page.move (id, +1); };

    // The other cards own a loadButton too, but it is never added to them as a child, so placing
    // it in resized() shows nothing.
    if (id == convolutionId)
    {
        loadButton.setButtonText ("LOAD IR");
        loadButton.setColour (juce::TextButton::buttonColourId, col::mint);
        loadButton.onClick = [&page] { page.loadImpulseResponse(); };
        addAndMakeVisible (loadButton);
    }

    // A repaint that reaches a card from outside (the page drawn again, a card moved
    // past it, the focus ring) copies its picture, which looks the same under any
    // clip: a card is drawn again only when one of its controls changes.
    setBufferedToImage (true);
}

FxTab::Module::~Module() = default;

void FxTab::Module::resized()
{
    const auto layout = fxCardLayout (getWidth(), getHeight(), knobs.size(), id == convolutionId);
    toggle->setBounds (layout.toggle);
    earlierButton.setBounds (layout.earlier);
    laterButton.setBounds (layout.later);
    loadButton.setBounds (layout.load);
    // Knobs take their rectangles by index, in the order knobsOf() lists them.
    for (int j = 0; j < knobs.size(); ++j)
        knobs[j]->setBounds (layout.knobs[(size_t) j]);
}

//==============================================================================
FxTab::FxTab (Processor& p) : processor (p)
{
    setName ("FX");
    chooseImpulseResponse = [this] (auto done) { openChooser (std::move (done)); };

    // Module's constructor reads the page's processor, which the initialiser list has already set.
    for (int i = 0; i < numFxModules; ++i)
        addAndMakeVisible (modules.add (std::make_unique<Module> (*this, i)));
}

FxTab::~FxTab()
{
    // The chooser's callback leads back to this page, and the cards' buttons hold references to
    // it, so both go while the page is still whole.
    chooser = nullptr;
    modules.clear();
}

const char* FxTab::impulseResponsePatterns() { return "*.wav;*.aif;*.aiff;*.WAV;*.AIF;*.AIFF"; }

const char* FxTab::helpText() { return "The chain runs left to right, top to bottom. Arrows move a module."; }

void FxTab::move (int id, int delta)
{
    // An empty result means there is no move to make, and then neither the rack nor the layout is
    // touched.
    if (auto moved = orderWithModuleMoved (processor.rack.getOrder(), id, delta))
    {
        processor.rack.setOrder (*moved);
        layoutModules();
    }
}

void FxTab::layoutModules()
{
    // Remembering the order on screen lets tick() stay idle until the rack's differs. If slot 0
    // holds id 3, the card with id 3 gets the bounds of slot 0.
    laidOutOrder = processor.rack.getOrder();
    const auto slots = moduleIdsBySlot (laidOutOrder);
    for (size_t s = 0; s < slots.size(); ++s)
        for (auto* card : modules)
            if (card->id == slots[s])
                card->setBounds (fxCardSlot ((int) s));

    // The card frames are part of the static layer, so they follow their modules.
    invalidateStatic();
}

void FxTab::resized() { layoutModules(); }

void FxTab::visibilityChanged()
{
    // Showing the page picks up the rack's current order at once instead of at the next tick().
    if (isVisible())
        layoutModules();
}

void FxTab::tick()
{
    if (processor.rack.getOrder() != laidOutOrder)
        layoutModules();
}

void FxTab::paintStatic (juce::Graphics& g)
{
    // The cards' frames never change between two layouts: drawn here once, under the
    // cards, instead of by every card on every frame.
    for (auto* card : modules)
    {
        // The frame sits 2 pixels inside the card, so a card 200 wide gets a frame 196 wide. The
        // lower limit of zero covers a card with no size yet.
        const auto r = card->getBounds().toFloat();
        cardBox (g, { r.getX() + 2.0f, r.getY() + 2.0f, juce::jmax (0.0f, r.getWidth() - 4.0f),
                      juce::jmax (0.0f, r.getHeight() - 4.0f) }, {}, cardColour (card->id));
    }

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (13.0f));
    g.drawText (helpText(), 20, 618, 960, 24, juce::Justification::centredLeft, true);
}

void FxTab::loadImpulseResponse()
{
    chooseImpulseResponse ([this] (const juce::File& file)
    {
        // This turns away a folder as well as the empty file that a cancelled chooser returns.
        if (file.existsAsFile())
            processor.rack.loadImpulseResponse (file);
    });
}

void FxTab::openChooser (std::function<void (const juce::File&)> done)
{
    // launchAsync() returns before the user answers, so the chooser has to live in a member; a
    // local one would be gone by then.
    chooser = std::make_unique<juce::FileChooser> ("Impulse response", juce::File(), impulseResponsePatterns());
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [done = std::move (done)] (const juce::FileChooser& c) { done (c.getResult()); });
}

} // namespace murmel
