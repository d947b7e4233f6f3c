#include "oska/lettering/Thanks.h"

namespace oska::thanks
{
void NameSpot::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() || ! getLocalBounds().contains (e.getPosition()))
        return;

    if (onClick)
        onClick();
}
}
