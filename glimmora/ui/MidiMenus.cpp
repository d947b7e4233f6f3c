/*
 * Turns MIDI learn and forget into popup menus and carries out what was picked, for one target or
 * for a group that shares a component. A build function reads the links and the learn state
 * through the door, showFrom opens the menu asynchronously, and the matching handler decodes the
 * item id and calls arm, forget or cancel. The targets travel inside the callback, while the map
 * and the names are asked of the door afresh when the choice arrives. Without a map the menus
 * still open, but a choice changes nothing and says nothing.
 */
#include "glimmora/ui/MidiMenus.h"

#include "glimmora/catalogue/ParamSpec.h"

#include <optional>

namespace oska::glimmora::ui
{
namespace
{
constexpr int kPadAxes = 4;

using Links = std::vector<oska::MidiMap::Link>;

Links linksOf (EditorDoor& door)
{
    auto* map = door.getMidiMap();
    return map != nullptr ? map->getLinks() : Links();
}

// The first link that moves the target, in the map's order: the user's own before the
// controller map's, so a learned link is the one a FORGET item names.
std::optional<oska::MidiMap::Link> firstLinkTo (const Links& links, int target)
{
    for (const auto& link : links)
        if (link.target == target)
            return link;
    return std::nullopt;
}

// Asks the map as a whole, not about one target, so a menu offers CANCEL even when the learn was
// armed from another control.
bool learning (EditorDoor& door)
{
    auto* map = door.getMidiMap();
    return map != nullptr && map->isLearning();
}

void tell (const Say& say, const juce::String& text)
{
    if (say)
        say (text);
}

juce::String learnText (const juce::String& name)
{
    return "MIDI LEARN  |  " + name + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER";
}

void arm (EditorDoor& door, int target, const juce::String& name, const Say& say)
{
    if (auto* map = door.getMidiMap())
    {
        map->armLearn (target);
        tell (say, learnText (name));
    }
}

void forget (EditorDoor& door, int target, const juce::String& name, const Say& say)
{
    if (auto* map = door.getMidiMap())
    {
        map->forget (target);
        auto text = "MIDI  |  " + name + "  |  FORGOTTEN";
        // Asked after the forget, so a save problem the map reports at that point is added to the
        // status text.
        if (map->getSaveProblem().isNotEmpty())
            text << "  |  " << map->getSaveProblem();
        tell (say, text);
    }
}

void cancel (EditorDoor& door, const Say& say)
{
    if (auto* map = door.getMidiMap())
    {
        map->cancelLearn();
        tell (say, "MIDI LEARN  |  CANCELLED");
    }
}

// Shows the menu hanging from the anchor; the choice arrives later, and only while
// the anchor still exists.
void showFrom (juce::PopupMenu menu, juce::Component* anchor, std::function<void (int)> chosen)
{
    auto options = juce::PopupMenu::Options();
    if (anchor != nullptr)
        options = options.withTargetComponent (anchor);

    // A SafePointer is null both for a menu opened without an anchor and for one whose anchor was
    // deleted while it was open. hasAnchor tells the two apart: the first still delivers its
    // choice, the second drops it. The callbacks passed in hold the door by reference, so the door
    // has to outlive an open menu.
    menu.showMenuAsync (options, [hasAnchor = anchor != nullptr, owner = juce::Component::SafePointer<juce::Component> (anchor),
                                  chosen = std::move (chosen)] (int result)
    {
        if (hasAnchor && owner == nullptr)
            return;
        chosen (result);
    });
}
}

juce::String linkNumberText (const oska::MidiMap::Link& link)
{
    // A source that is neither NOTE nor NRPN is written as CC.
    const char* kind = link.source == oska::MidiMap::NOTE ? "NOTE" : link.source == oska::MidiMap::NRPN ? "NRPN" : "CC";
    return juce::String (kind) + " " + juce::String (link.number) + ", channel " + juce::String (link.channel);
}

//==============================================================================
juce::PopupMenu buildMidiMenu (EditorDoor& door, int target)
{
    const auto name = door.describeMidiTarget (target);
    // The link found here decides whether FORGET is offered and what its label says; the choice
    // itself forgets by target, not by this link.
    const auto link = firstLinkTo (linksOf (door), target);

    juce::PopupMenu menu;
    menu.addSectionHeader (name + "  |  MIDI");
    menu.addItem (midimenu::learn, "MIDI LEARN  -  then move a knob or fader on your controller");
    if (link.has_value())
        menu.addItem (midimenu::forget, "FORGET MIDI  (" + linkNumberText (*link) + ")");
    if (learning (door))
        menu.addItem (midimenu::cancel, "CANCEL MIDI LEARN");
    return menu;
}

void midiMenuChosen (EditorDoor& door, int target, int result, const Say& say)
{
    const auto name = door.describeMidiTarget (target);

    switch (result)
    {
        case midimenu::learn:  arm (door, target, name, say); break;
        case midimenu::forget: forget (door, target, name, say); break;
        case midimenu::cancel: cancel (door, say); break;
        default:               break;   // dismissed, or no item of this menu
    }
}

void showMidiMenu (EditorDoor& door, int target, juce::Component* anchor, Say say)
{
    showFrom (buildMidiMenu (door, target), anchor, [&door, target, say = std::move (say)] (int result)
    {
        midiMenuChosen (door, target, result, say);
    });
}

//==============================================================================
juce::PopupMenu buildMidiMenuFor (EditorDoor& door, const std::vector<int>& targets, const juce::String& title)
{
    const auto links = linksOf (door);

    juce::PopupMenu menu;
    menu.addSectionHeader (title + "  |  MIDI");

    for (size_t i = 0; i < targets.size(); ++i)
    {
        // Two ids per target, even for learn and odd for forget: the target at index 3 gets 106
        // and 107. The forget id stays reserved when there is no link, so the handler can decode
        // an id without knowing which items were shown.
        const int id = midimenu::groupBase + 2 * (int) i;
        const auto name = door.describeMidiTarget (targets[i]);
        menu.addItem (id, "MIDI LEARN " + name + "  -  then move a knob or fader on your controller");
        if (const auto link = firstLinkTo (links, targets[i]))
            menu.addItem (id + 1, "FORGET MIDI " + name + "  (" + linkNumberText (*link) + ")");
    }

    if (learning (door))
        menu.addItem (midimenu::cancel, "CANCEL MIDI LEARN");
    return menu;
}

void midiMenuForChosen (EditorDoor& door, const std::vector<int>& targets, int result, const Say& say)
{
    // cancel lies below groupBase, so it has to be tested before the range check, which drops a
    // dismissed menu's 0 along with other low ids.
    if (result == midimenu::cancel)
    {
        cancel (door, say);
        return;
    }
    if (result < midimenu::groupBase)
        return;

    // Undoes the numbering of buildMidiMenuFor: 107 gives (107 - 100) / 2 = 3, and its remainder
    // of 1 means forget. The list must be the one the menu was built from, in the same order.
    const int i = (result - midimenu::groupBase) / 2;
    if (i >= (int) targets.size())
        return;

    const int target = targets[(size_t) i];
    const auto name = door.describeMidiTarget (target);
    if ((result - midimenu::groupBase) % 2 == 1)
        forget (door, target, name, say);
    else
        arm (door, target, name, say);
}

void showMidiMenuFor (EditorDoor& door, std::vector<int> targets, const juce::String& title, juce::Component* anchor,
                      Say say)
{
    // Built in a statement of its own because the callback below moves targets away, and the order
    // in which a call's arguments are evaluated is not fixed.
    auto menu = buildMidiMenuFor (door, targets, title);
    showFrom (std::move (menu), anchor, [&door, targets = std::move (targets), say = std::move (say)] (int result)
    {
        midiMenuForChosen (door, targets, result, say);
    });
}

std::vector<int> padTargets (const std::vector<int>& axes)
{
    std::vector<int> targets;
    // The axes {0, 3, 4} give kParamCount and kParamCount + 3; the 4 is dropped. The order and any
    // duplicates are kept.
    for (const int axis : axes)
        if (axis >= 0 && axis < kPadAxes)
            targets.push_back (kParamCount + axis);
    return targets;
}

PadLearn makePadLearn (EditorDoor& door, Say say)
{
    return [&door, say = std::move (say)] (std::vector<int> axes, const juce::String& title, juce::Component* anchor)
    {
        showMidiMenuFor (door, padTargets (axes), title, anchor, say);
    };
}
}
