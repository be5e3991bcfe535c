#pragma once

// A window for in-process page tests without an X server: a top-level component whose
// peer is a stand-in that records repaints and lets tests move and press a real mouse
// source, so the framework's own mouse handling, focus and accessibility work. The
// stand-in pointer keeps the window system's answer to "where is the mouse" with the
// events, as an X server does.
#include "StandInPointer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace murmel::test
{

class RecordingPeer final : public juce::ComponentPeer
{
public:
    RecordingPeer (juce::Component& c, int flags) : juce::ComponentPeer (c, flags) {}

    std::vector<juce::Rectangle<int>> repaints;
    juce::Rectangle<int> bounds;
    bool focused = true;

    void* getNativeHandle() const override { return (void*) this; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& b, bool) override { bounds = b; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return OptionalBorderSize { juce::BorderSize<int>() }; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return true; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return focused; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>& area) override { repaints.push_back (area); }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    /** Whether any repaint since the last clear touched area. */
    bool repainted (juce::Rectangle<int> area) const
    {
        for (auto& r : repaints)
            if (r.intersects (area))
                return true;
        return false;
    }
};

class PeerHost final : public juce::Component
{
public:
    PeerHost (juce::Component& content, int width, int height)
    {
        setBounds (0, 0, width, height);
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
    }

    ~PeerHost() override
    {
        // Leave the shared mouse source outside and released, so that the next
        // window starts from a clean pointer.
        mouse ({ -50, -50 }, false);
        removeFromDesktop();
    }

    RecordingPeer& peer() { return *static_cast<RecordingPeer*> (getPeer()); }

    /** Moves the mouse to p (host coordinates), with the left button down or up, the
        way an X server reports it: the pointer first, then the event. */
    void mouse (juce::Point<int> p, bool down)
    {
        if (down && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
            mouse (p, false);
        setStandInPointer (localPointToGlobal (p), down);
        const auto mods = down ? juce::ModifierKeys::leftButtonModifier : 0;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (mods);
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), juce::ModifierKeys (mods),
                                 juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    }

private:
    juce::ComponentPeer* createNewPeer (int flags, void*) override { return new RecordingPeer (*this, flags); }
};

} // namespace murmel::test
