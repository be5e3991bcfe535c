#pragma once

#include "editor/Page.h"

namespace murmel
{

class Processor;

/** The FX page. */
class FxTab : public Page
{
public:
    explicit FxTab (Processor&);

private:
    void paintStatic (juce::Graphics&) override;

    Processor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxTab)
};

} // namespace murmel
