#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <map>

namespace murmel::test
{

/** Runs, for one stretch of time, the callbacks of the timers that a component's
    descendants keep running, as often as their intervals give, without a message
    loop: the pages' display timers and the scope's own. The tooltip window is left
    out: it asks the desktop where the mouse is. */
class TimerDriver
{
public:
    void run (juce::Component& root, double milliseconds)
    {
        for (auto* c : root.getChildren())
        {
            if (dynamic_cast<juce::TooltipWindow*> (c) != nullptr || ! c->isVisible())
                continue;
            if (auto* timer = timerOf (c); timer != nullptr && timer->isTimerRunning())
            {
                auto& due = owed[timer];
                due += milliseconds;
                for (const auto interval = (double) timer->getTimerInterval(); due >= interval; due -= interval)
                    timer->timerCallback();
            }
            run (*c, milliseconds);
        }
    }

private:
    static juce::Timer* timerOf (juce::Component* c)
    {
        // The framework's visualiser keeps its timer as a private base.
        if (auto* visualiser = dynamic_cast<juce::AudioVisualiserComponent*> (c))
            return (juce::Timer*) visualiser;
        return dynamic_cast<juce::Timer*> (c);
    }

    std::map<juce::Timer*, double> owed;
};

} // namespace murmel::test
