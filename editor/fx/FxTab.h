#pragma once

#include "editor/Page.h"
#include "editor/controls/Knob.h"
#include "editor/controls/Toggle.h"

#include <functional>
#include <memory>

namespace murmel
{

class Processor;

/** The FX page: the ten effect modules as cards in the order the mix passes through
    them, each with its switch, its knobs and arrows that move it in the chain. */
class FxTab : public Page
{
public:
    explicit FxTab (Processor&);
    ~FxTab() override;

    /** One effect module's card. */
    class Module : public juce::Component
    {
    public:
        Module (FxTab& page, int id);
        ~Module() override;

        void resized() override;

        const int id;
        std::unique_ptr<Toggle> toggle;
        juce::OwnedArray<Knob> knobs;
        juce::TextButton earlierButton { "<" };
        juce::TextButton laterButton { ">" };
        juce::TextButton loadButton;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Module)
    };

    /** Moves a module one place earlier (-1) or later (+1) in the chain; nothing at
        either end. */
    void move (int id, int delta);

    /** Places every card at the slot its module holds in the rack's order. */
    void layoutModules();

    void resized() override;
    void visibilityChanged() override;

    /** Lays the cards out again when the order was changed elsewhere (a state
        restore, an opened pack). */
    void tick() override;

    /** What LOAD IR asks the user: by default the file chooser, whose answer (a file,
        a folder, or nothing when cancelled) goes to the callback; tests answer here. */
    std::function<void (std::function<void (const juce::File&)>)> chooseImpulseResponse;

    /** The patterns LOAD IR offers, in both cases since file names are matched
        case-sensitively on Linux. */
    static const char* impulseResponsePatterns();

    /** The help line under the cards. */
    static const char* helpText();

    Processor& processor;
    juce::OwnedArray<Module> modules;

private:
    void paintStatic (juce::Graphics&) override;
    void loadImpulseResponse();
    void openChooser (std::function<void (const juce::File&)> done);

    std::unique_ptr<juce::FileChooser> chooser;
    juce::String laidOutOrder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxTab)
};

} // namespace murmel
