/*
 * Reads the desktop's displays, settles which one projection goes to, and builds the menu and
 * status texts around that. Display indexes count from 0 inside and from 1 in menu ids and texts,
 * so the two text functions differ in what they take.
 */
#include "glimmora/editor/ProjectorMenu.h"

#include "glimmora/screen/ProjectorWindow.h"

namespace oska::glimmora::actions
{
juce::Array<DisplayInfo> currentDisplays()
{
    juce::Array<DisplayInfo> list;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        list.add ({ d.totalArea, d.isMain });
    return list;
}

int projectorDisplayFor (int chosen, const juce::Array<DisplayInfo>& displays)
{
    juce::Array<bool> isMain;
    for (const auto& d : displays)
        isMain.add (d.main);
    // The flags keep the order of displays, so the index that comes back fits both arrays.
    return ProjectorWindow::chooseDisplay (chosen, isMain);
}

juce::PopupMenu displayMenu (const juce::Array<DisplayInfo>& displays, int chosen)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("PROJECT ON");
    // The tick follows the resolved target rather than the raw choice, so it shows where the
    // picture would go even when the chosen display is absent.
    const int target = projectorDisplayFor (chosen, displays);
    for (int i = 0; i < displays.size(); ++i)
    {
        const auto& d = displays.getReference (i);
        // Ids start at 1 because a dismissed popup menu returns 0.
        menu.addItem (i + 1,
                      "DISPLAY " + juce::String (i + 1) + "   " + juce::String (d.area.getWidth()) + " x "
                          + juce::String (d.area.getHeight())
                          + (d.main ? "   (THIS ONE: FULL SCREEN)" : "   (PRESENTER: THE APP STAYS HERE)"),
                      true, i == target);
    }
    // Disabled, so the hint can't be chosen and its id can't come back as a display.
    if (displays.size() <= 1)
        menu.addItem (90, "PLUG IN A PROJECTOR OR A SECOND SCREEN: THE PICTURE GOES THERE, THE APP STAYS HERE", false,
                      false);
    return menu;
}

juce::String projectingText (bool presenting, int d)
{
    const auto k = juce::String (d + 1);
    if (presenting)
        return "PRESENTING ON DISPLAY " + k
             + "  |  KEEP WORKING HERE, THE ROOM SEES THE PICTURE  |  PROJECT OR ESC ENDS IT";
    return "PROJECT  |  DISPLAY " + k
         + "  |  BACK (TOP LEFT, MOVE THE MOUSE), ESC OR A DOUBLE-CLICK BRINGS YOU BACK  |  A SECOND SCREEN: THE "
           "PICTURE THERE, THE APP HERE";
}

juce::String displayChosenText (int id)
{
    // The id already counts from 1 and is shown as it is, unlike the index in projectingText.
    return "PROJECT  |  DISPLAY " + juce::String (id) + "  |  PRESS PROJECT";
}
}
