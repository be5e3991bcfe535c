#pragma once

#include "editor/Page.h"

namespace murmel
{

class Processor;

/** The SAMPLER page. */
class SamplerTab : public Page
{
public:
    explicit SamplerTab (Processor&);

private:
    void paintStatic (juce::Graphics&) override;

    Processor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerTab)
};

} // namespace murmel
