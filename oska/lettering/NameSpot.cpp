#include "oska/lettering/Thanks.h"

namespace oska::thanks
{
void NameSpot::mouseUp (const juce::MouseEvent& e)
{
    // A control-click asks for a menu as a right click does, on every platform.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown() || ! getLocalBounds().contains (e.getPosition()))
        return;

    if (onClick)
        onClick();
}
}
