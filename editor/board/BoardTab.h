#pragma once

#include "editor/Page.h"

namespace murmel
{

class Processor;

/** The BOARD page. */
class BoardTab : public Page
{
public:
    explicit BoardTab (Processor&);

private:
    void paintStatic (juce::Graphics&) override;

    Processor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoardTab)
};

} // namespace murmel
