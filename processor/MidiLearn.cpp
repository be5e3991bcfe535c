/*
 * Links MIDI controllers to parameters through ccMap, where the controller number is the position
 * and the entry is an index into learnParams, or -1 when free. defaultCCMap fills it from the
 * board; handleController changes it while learnTarget is armed and otherwise uses it to move
 * parameters. Both set ccMapChanged after an edit.
 */
#include "MurmelProcessor.h"

namespace murmel
{

void Processor::defaultCCMap()
{
    for (auto& entry : ccMap)
        entry.store (-1);

    auto isMapped = [this] (int index)
    {
        for (auto& entry : ccMap)
            if (entry.load() == index)
                return true;
        return false;
    };

    int controller = 21;
    auto items = board();
    for (int i = 0; i < items.getNumChildren() && controller < 29; ++i)
    {
        // Items without a learnable parameter and repeated ones are passed over without using up a
        // controller number.
        auto index = learnableIndexOf (items.getChild (i)["param"].toString(), learnParams);
        if (index < 0 || isMapped (index))
            continue;
        ccMap[(size_t) controller++].store (index);
    }
    ccMapChanged.store (true);
}

void Processor::handleController (int number, int value) noexcept
{
    lastCc.store (number);
    lastCcValue.store (value);

    // Channel-mode messages are never learned or applied.
    if (number > 119)
        return;

    // Taking the target and disarming in one atomic step means one message uses up one learn
    // request.
    auto target = learnTarget.exchange (-1);
    if (target >= 0)
    {
        // The sustain pedal is too easily pressed by accident to be learned: learning stays armed.
        if (number == 64)
        {
            learnTarget.store (target);
            return;
        }
        // Frees the parameter's earlier controller, so that learning moves the link instead of
        // adding a second.
        for (auto& entry : ccMap)
            if (entry.load() == target)
                entry.store (-1);
        ccMap[(size_t) number].store (target);
        ccMapChanged.store (true);
    }

    // A controller learned just above carries on to here, so the same message also moves its
    // parameter.
    auto index = ccMap[(size_t) number].load();
    if (index >= 0 && index < (int) learnParams.size())
    {
        auto* parameter = learnParams[(size_t) index];
        auto normalised = (float) value / 127.0f;
        // Repeats of the current value are not sent to the host; 64 gives 64 / 127, about 0.504.
        // The cast is needed because AudioParameterFloat makes getValue private.
        if (std::abs (normalised - static_cast<juce::AudioProcessorParameter*> (parameter)->getValue()) > 0.0001f)
            parameter->setValueNotifyingHost (normalised);
        return;
    }
}

} // namespace murmel
