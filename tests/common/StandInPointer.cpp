// The X pointer query of a test without an X server. The framework's stubs for the X
// calls (left in place when no display opens) answer every query with "failed"; this
// one answers from the stand-in window's mouse.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "StandInPointer.h"

namespace murmel::test
{
namespace
{
juce::Point<int> pointer { -1, -1 };
bool leftDown = false;

Bool queryPointer (::Display*, ::Window, ::Window* root, ::Window* child, int* rootX, int* rootY, int* windowX,
                   int* windowY, unsigned int* mask)
{
    *root = *child = 0;
    *rootX = *windowX = pointer.x;
    *rootY = *windowY = pointer.y;
    *mask = leftDown ? Button1Mask : 0;
    return True;
}
} // namespace

void setStandInPointer (juce::Point<int> screenPosition, bool leftButtonDown)
{
    pointer = screenPosition;
    leftDown = leftButtonDown;
    juce::X11Symbols::getInstance()->xQueryPointer = queryPointer;
}

} // namespace murmel::test
