#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The module panels' pop-up menus: switch a module off or on without losing its
// settings, or put the panel's controls back to their start values, each as one named
// undo step. Message thread.
namespace oska::glimmora::actions
{
// A module panel as its menu knows it: its title, its rectangle on the content page and
// the module's own switch rows (possibly none).
struct ModuleZone
{
    juce::String title;
    juce::Rectangle<int> area;
    std::vector<int> switches;
};

// The rectangles of the fourteen panels as the page layout computes them.
struct ModuleAreas
{
    juce::Rectangle<int> picture, cut, distort, beam, afterglow, paper, color, ears, listen, vaiven, screen, lfo,
        generator, efx;
};

// The zones shown on page 0..6 (LOOK, EARS, SHAPES, VAIVÉN, LFO, EFX, REACT) in their
// fixed order, titles shortened.
std::vector<ModuleZone> moduleZones (const ModuleAreas& areas, int page);

// A panel's title as built ("03  DISTORT") as its menu shows it ("DISTORT").
juce::String shortTitle (const juce::String& built);

// The rows of the visible direct children of the content page whose centre lies in the
// zone (each row once, in child order), and the switch rows among them whose id ends in
// "On".
void collectModule (const juce::Component& content, const ModuleZone& zone, std::vector<int>& rows,
                    std::vector<int>& switches);

// What a zone's menu acts on: the rows found inside it, and its own switch rows where it
// has them, else the switches found.
struct ModuleRows
{
    std::vector<int> rows, switches;
};
ModuleRows menuRows (const juce::Component& content, const ModuleZone& zone);

// The menu of a zone with its switch rows over the knobs as they are: TURN OFF / ON items
// with ids 100 + i, then RESET with id 1.
juce::PopupMenu moduleMenu (const juce::String& title, const std::vector<int>& switches, const ValueSet& values);

// What an item does to the knobs: the values it moves them to and the step's label.
struct ModuleChoice
{
    juce::String label;
    ValueSet values {};
};
// None for a dismissed menu or an id the menu never had.
std::optional<ModuleChoice> moduleChoice (int id, const juce::String& title, const std::vector<int>& rows,
                                          const std::vector<int>& switches, const ValueSet& values);

// Carries the item out as one named undo step; the status text, empty when nothing was
// chosen.
juce::String chooseModuleItem (EditorDoor& door, int id, const juce::String& title, const std::vector<int>& rows,
                               const std::vector<int>& switches);
}
