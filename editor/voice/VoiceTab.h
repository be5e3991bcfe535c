#pragma once

#include "editor/Page.h"

namespace murmel
{

class Processor;

/** The VOICE page. */
class VoiceTab : public Page
{
public:
    explicit VoiceTab (Processor&);

private:
    void paintStatic (juce::Graphics&) override;

    Processor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceTab)
};

} // namespace murmel
