#pragma once

#include "editor/Page.h"

namespace murmel
{

class Processor;

/** The STATION page. */
class StationTab : public Page
{
public:
    explicit StationTab (Processor&);

private:
    void paintStatic (juce::Graphics&) override;

    Processor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StationTab)
};

} // namespace murmel
