#pragma once

#include "glimmora/door/EditorDoor.h"
#include "glimmora/look/Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The skin key's VIEW menu: the skins, the window's size and the picture's timing against
// the sound. Message thread.
namespace oska::glimmora::actions
{
// The fixed sizes of ids 12 .. 18.
inline constexpr std::array<float, 7> kViewSizes { 0.70f, 0.85f, 1.00f, 1.15f, 1.30f, 1.50f, 1.75f };

// What the menu is built from.
struct ViewState
{
    Skin skin = Skin::oska;
    double fit = 1.0;     // the largest scale that fits the display's free area
    double scale = 1.0;   // the window's scale now
    bool standalone = true;
    int syncMode = SyncSettings::tight;
    int nudge = 0;
};

juce::PopupMenu viewMenu (const ViewState& state);

// "NUDGE +5 MS  (CLICK: BACK TO 0)", "NUDGE 0 MS", "NUDGE -5 MS  (CLICK: BACK TO 0)".
juce::String nudgeLine (int nudge);

// The nudge after item 42 (5 ms earlier), 43 (later) or 44 (back to 0), held to -80..80.
int nudged (int nudge, int id) noexcept;

// Carries a SYNC item (40 .. 44) out on the processor; the status text, empty for
// any other id.
juce::String syncChosen (EditorDoor& door, int id);
}
