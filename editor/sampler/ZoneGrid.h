#pragma once

#include "sound/sampler/SampleZone.h"
#include "sound/sampler/ZoneGridGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace murmel
{

class Processor;

/** The sample map: the 88 piano keys across, velocity upwards, each zone of the
    working list a box that can be moved, resized, deleted and stepped through.
    Audio files dropped on it become zones by the notes in their names. */
class ZoneGrid : public juce::Component,
                 public juce::FileDragAndDropTarget
{
public:
    explicit ZoneGrid (Processor&);
    ~ZoneGrid() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Takes the list most recently handed to the processor when someone else (a
        state restore, a Station sound) requested it since this grid last agreed
        with the processor, so that an edit never builds on an older list. Not
        while a button is held: the drag's own list follows at its end. */
    void followNewestRequest();

    /** Marks the processor's newest request as this grid's own list. */
    void agreeWithNewestRequest();

    std::vector<SampleZone> zones;
    int32_t selected = -1;
    std::function<void()> onChange, onSelect;

private:
    void notifyChange() const { if (onChange) onChange(); }
    void notifySelect() const { if (onSelect) onSelect(); }
    int zoneAt (juce::Point<float>) const;
    void paintBackground (juce::Graphics&) const;
    void paintZone (juce::Graphics&, size_t index) const;

    Processor& processor;
    SampleZone dragStart;
    DragMode dragMode = DragMode::none;
    bool dragHover = false;
    int32_t seenGeneration = 0;
    juce::Image background; // the keys and lines, drawn once per size

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneGrid)
};

} // namespace murmel
