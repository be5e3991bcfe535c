#include "editor/Editor.h"
#include "editor/Tabs.h"
#include "editor/controls/BoundControl.h"
#include "processor/MurmelProcessor.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using murmel::BoundControl;

/** Every control under root that is bound to a parameter by ID. */
std::vector<const BoundControl*> boundControlsUnder (juce::Component& root)
{
    std::vector<const BoundControl*> found;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* bound = dynamic_cast<const BoundControl*> (&c))
            found.push_back (bound);
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (root);
    return found;
}

// A misspelt ID on any page would leave a control that silently does nothing. Each
// tab is shown in turn, so pages that build their controls when shown are covered,
// and so is every page that lands later, whatever controls it has.
TEST (BoundControls, EveryControlOnEveryPageFoundItsParameter)
{
    murmel::Processor processor;
    processor.prepareToPlay (48000.0, 512);
    {
        murmel::Editor editor (processor);
        editor.stopTimer();

        size_t checked = 0;
        for (int tab = 0; tab < murmel::numTabs; ++tab)
        {
            for (auto* child : editor.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    if (button->getButtonText() == murmel::tabSpecs()[(size_t) tab].name)
                    {
                        button->setToggleState (true, juce::dontSendNotification);
                        button->onClick();
                    }

            for (auto* control : boundControlsUnder (editor))
            {
                ++checked;
                EXPECT_NE (control->boundParameter(), nullptr)
                    << "a control bound to \"" << control->parameterId() << "\" with " << murmel::tabSpecs()[(size_t) tab].name
                    << " shown";
            }
        }
        EXPECT_GT (checked, 0u) << "the walk reached no bound control at all";
    }
    processor.releaseResources();
}

} // namespace
