// A window that accepts files dragged onto it, for the tests that drag a saved take
// out of the running application: whatever the framework's drop target receives is
// written to OUT, one path a line.
//
//   murmel-drop-target OUT [X Y WIDTH HEIGHT]
//
// It runs until it is stopped by a signal.

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{

class DropTarget final : public juce::Component,
                         public juce::FileDragAndDropTarget
{
public:
    explicit DropTarget (juce::File out) : output (std::move (out)) {}

    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }

    void fileDragEnter (const juce::StringArray&, int, int) override { setHovered (true); }
    void fileDragExit (const juce::StringArray&) override { setHovered (false); }

    void filesDropped (const juce::StringArray& files, int, int) override
    {
        setHovered (false);
        // Written beside and moved into place, so a reader never sees half a list.
        juce::TemporaryFile temporary (output);
        if (temporary.getFile().replaceWithText (files.joinIntoString ("\n") + "\n"))
            temporary.overwriteTargetFileWithTemporary();
        std::cout << "dropped " << files.joinIntoString (" | ") << std::endl;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (hovered ? juce::Colours::darkgreen : juce::Colours::darkslategrey);
        g.setColour (juce::Colours::white);
        g.drawText ("drop files here", getLocalBounds(), juce::Justification::centred);
    }

private:
    void setHovered (bool h)
    {
        hovered = h;
        repaint();
    }

    juce::File output;
    bool hovered = false;
};

/** An application of its own, so that the framework handles the X errors that
    appear without a window manager as it does for the real app, instead of ending. */
class DropTargetApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Murmel drop target"; }
    const juce::String getApplicationVersion() override { return "0.1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        auto args = getCommandLineParameterArray();
        if (args.size() != 1 && args.size() != 5)
        {
            std::cerr << "usage: murmel-drop-target OUT [X Y WIDTH HEIGHT]" << std::endl;
            setApplicationReturnValue (2);
            quit();
            return;
        }

        target = std::make_unique<DropTarget> (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]));
        target->setName ("Murmel drop target");
        if (args.size() == 5)
            target->setBounds (args[1].getIntValue(), args[2].getIntValue(), args[3].getIntValue(), args[4].getIntValue());
        else
            target->setBounds (0, 0, 240, 160);
        target->addToDesktop (0);
        target->setVisible (true);
    }

    void shutdown() override { target = nullptr; }

private:
    std::unique_ptr<DropTarget> target;
};

juce::JUCEApplicationBase* createDropTargetApp() { return new DropTargetApp(); }

} // namespace

// The shared code is built for the plug-in's standalone wrapper, where the framework's
// application macro defines no main, so it is written out here.
int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createDropTargetApp;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
