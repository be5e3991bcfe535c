#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** The SPRINKLE pill: candy with sprinkles that fills from the left while SPRINKLE
    listens, captioned "SPRINKLE" or "LISTENING...". */
class SprinkleButton : public juce::Button
{
public:
    SprinkleButton();
    ~SprinkleButton() override;

    float progress = 0.0f;  // 0..1, how far a pass has listened
    bool listening = false; // a pass is running

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SprinkleButton)
};

} // namespace murmel
