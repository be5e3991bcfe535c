#pragma once

#include "editor/look/PaintCovers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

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

    /** Repaints if the held notes differ from those the last whole paint lit; the
        Voice page's timer calls it. */
    void refresh();

private:
    using Mask = std::array<uint32_t, 4>;

    Mask current() const;

    Processor& processor;
    ShownRecord<Mask> shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoStrip)
};

} // namespace murmel
