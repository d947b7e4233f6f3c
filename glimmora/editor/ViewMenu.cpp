/*
 * Builds the VIEW menu from a snapshot of the editor's state and carries out its timing items. The
 * ids tie the parts together: viewMenu hands them out, and syncChosen and nudged act on 40 to 44.
 * Ids for skins and sizes pass through syncChosen with an empty text and no change, so the caller
 * has to handle those itself.
 */
#include "glimmora/editor/ViewMenu.h"

#include <cmath>

namespace oska::glimmora::actions
{
juce::String nudgeLine (int nudge)
{
    // Only the plus is added by hand, as a negative number brings its own sign.
    return "NUDGE " + juce::String (nudge >= 1 ? "+" : "") + juce::String (nudge) + " MS"
         + (nudge != 0 ? "  (CLICK: BACK TO 0)" : "");
}

int nudged (int nudge, int id) noexcept
{
    switch (id)
    {
        case 42: nudge -= 5; break;
        case 43: nudge += 5; break;
        case 44: nudge = 0; break;
        default: break;
    }
    // Held after the step, so 78 and 5 later gives 80, and a stored value out of range is pulled
    // back even by an unknown id.
    return juce::jlimit (-80, 80, nudge);
}

juce::PopupMenu viewMenu (const ViewState& state)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("OSKA GLIMMORA 0.28.2");
    menu.addSectionHeader ("SKIN");
    menu.addItem (3, "ABISAL", true, state.skin == Skin::abisal);
    menu.addItem (1, "NOCTURNO", true, state.skin == Skin::nocturno);
    menu.addItem (2, "OSKA", true, state.skin == Skin::oska);

    menu.addSectionHeader ("SIZE  (or drag the bottom-right corner)");
    menu.addItem (19, "FIT THE SCREEN", true, false);
    for (size_t i = 0; i < kViewSizes.size(); ++i)
    {
        const double size = kViewSizes[i];
        // The sizes are floats widened to double, so 0.85f is slightly more than 0.85; the 0.001
        // keeps a size that just fits from being refused.
        const bool fits = state.fit + 0.001 >= size;
        // Ids run 12 .. 18 in table order, and 19 is already taken by FIT THE SCREEN, so an eighth
        // size would collide. Sizes lie at least 0.15 apart, so the 0.02 tolerance ticks one at
        // most.
        menu.addItem (12 + (int) i,
                      juce::String (juce::roundToInt (size * 100.0)) + " %"
                          + (fits ? juce::String() : "  (BIGGER THAN THIS SCREEN)"),
                      fits, std::abs (state.scale - size) < 0.02);
    }

    menu.addSectionHeader ("SYNC  (the picture on the beat you hear)");
    if (state.standalone)
        menu.addItem (40, "THE APP: THE PICTURE FOLLOWS AS IT HEARS", false, false);
    else
    {
        menu.addItem (40, "TIGHT  (THE SOUND 25 MS LATE, THE DAW LINES IT UP)", true, state.syncMode == SyncSettings::tight);
        menu.addItem (41, "LIVE  (NO DELAY, FOR PLAYING THROUGH IT)", true, state.syncMode == SyncSettings::live);
    }
    menu.addItem (42, "PICTURE 5 MS EARLIER", true, false);
    menu.addItem (43, "PICTURE 5 MS LATER", true, false);
    menu.addItem (44, nudgeLine (state.nudge), state.nudge != 0, false);
    return menu;
}

juce::String syncChosen (EditorDoor& door, int id)
{
    if (id == 40 || id == 41)
    {
        // The processor works out the latency the mode gives and tells the host only
        // when it changed.
        const bool tight = id == 40;
        door.setSyncMode (tight ? SyncSettings::tight : SyncSettings::live);
        return tight ? "SYNC  |  TIGHT  |  THE EARS HEAR EACH HIT BEFORE YOU DO, THE PICTURE LANDS ON IT"
                     : "SYNC  |  LIVE  |  NO DELAY ON THE SOUND, THE PICTURE A LITTLE BEHIND";
    }
    if (id < 42 || id > 44)
        return {};
    // Steps from the nudge the door holds now, not from the one the menu was built with.
    const int nudge = nudged (door.getSync().nudge(), id);
    door.setNudge (nudge);
    return "SYNC  |  NUDGE " + juce::String (nudge) + " MS";
}
}
