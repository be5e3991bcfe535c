#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

class Processor;

/** Five octaves of keys (notes 36 to 96) lit by the notes the engine holds. */
class PianoStrip : public juce::Component
{
public:
    explicit PianoStrip (Processor&);
    ~PianoStrip() override;

    void paint (juce::Graphics&) override;

private:
    bool held (int note) const;

    Processor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoStrip)
};

} // namespace murmel
