#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace murmel
{

/** What every control bound to a parameter by ID shares: the ID and the parameter it
    found. An ID the tree does not know is a programming error (a misspelt ID would
    leave a control that silently does nothing): it stops debug builds at an
    assertion, and the control stays unbound, so a test walking the editor finds it. */
class BoundControl
{
public:
    virtual ~BoundControl() = default;

    const juce::String& parameterId() const { return id; }

    /** The parameter the control is bound to, or null when its ID is unknown. */
    juce::RangedAudioParameter* boundParameter() const { return parameter; }

protected:
    BoundControl (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);

private:
    juce::String id;
    juce::RangedAudioParameter* parameter = nullptr;
};

} // namespace murmel
