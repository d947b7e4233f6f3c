#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// HEAR: what the picture listens to, the audio input, everything the system plays or one
// application alone. Message thread.
namespace oska::glimmora::actions
{
// The choices as the settings keep them: "input", "mac" (the whole system; the name stays
// that of the saved files) or an application's id.
inline constexpr const char* kHearInput = "input";
inline constexpr const char* kHearSystem = "mac";

// What is heard now, from the tap's running flag and its application (the menu ticks
// follow the running tap, never the settings).
juce::String currentHearChoice (bool hearing, const juce::String& app);

// "WHAT THE PICTURE HEARS": THE INPUT (1), THE SYSTEM (2, disabled without a sound
// server) and, with a server, the audible applications (10 + i).
juce::PopupMenu hearMenu (bool available, const std::vector<SystemTap::App>& apps, const juce::String& current);

// A choice and the name the HEAR key shows for it.
struct HearPick
{
    juce::String choice, name;
};
// The pick of a menu id over the list the menu was built on; none for a dismissed menu.
std::optional<HearPick> hearPick (int id, const std::vector<SystemTap::App>& apps);

// What a switch of the source came to: the name the key shows, the choice to remember
// ("input" after a failure) and the status text.
struct HearOutcome
{
    bool worked = false;
    juce::String name, remembered, said;
};
HearOutcome switchHear (EditorDoor& door, const juce::String& choice, const juce::String& name);

// The HEAR key's text for a hear name.
juce::String hearKeyText (const juce::String& name);
// What the status line says when the tap stopped by itself.
juce::String hearLostText (const juce::String& reason);
}
