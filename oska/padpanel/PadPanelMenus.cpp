/*
 * Builds the panel's popup menus, opens them asynchronously and turns the id of the chosen item
 * into changes on the engine. A builder gives out the ids and an answer step takes them apart with
 * the same arithmetic, so the two have to change together. JUCE reports 0 when a menu is
 * dismissed, so ids start at 1 and index 0 becomes id 1. An answer arrives after the opening call
 * has returned and passes through whileOpen, which drops it if the panel has been destroyed by
 * then.
 */
#include "oska/padpanel/PadPanel.h"

#include <utility>

namespace oska::pad
{
namespace
{
// Ids of the target menu beside the targets' own (target index + 1).
constexpr int kLearnItem = 90000;
constexpr int kNothingItem = 90001;

// Ids of the templates menu: factory template i is i + 1, the user's j is kYours + j
// and deleting it kDelete + j. A user file may hold more templates than one block of
// ids: only the first kBlock get items, so an id never reads as one of another block.
constexpr int kYours = 1000;
constexpr int kDelete = 2000;
// chooseTemplate sorts an id by comparing upward through these starts, so they have to stay in
// ascending order.
constexpr int kSave = 3000;
constexpr int kBlock = 1000;

juce::PopupMenu::Options under (juce::Component& anchor)
{
    return juce::PopupMenu::Options().withTargetComponent (&anchor);
}
}

// The SafePointer turns null when the panel is deleted, so the answers passed in here may capture
// a bare this.
std::function<void (int)> Panel::whileOpen (std::function<void (int)> answer)
{
    return [panel = juce::Component::SafePointer<Panel> (this), answer = std::move (answer)] (int result)
    {
        if (panel != nullptr)
            answer (result);
    };
}

juce::String Panel::gestureOf (int slot)
{
    // Alt is this platform's Option key.
    static const char* const kGestures[] = { " (left / right)", " (down / up)", " (scroll, Alt-drag)",
                                             " (Shift+scroll, Shift-drag)" };
    return kGestures[juce::jlimit (0, 3, slot)];
}

//==============================================================================
// Shape and rate.

juce::PopupMenu Panel::choiceMenu (const juce::String& title, int current, int count,
                                   const std::function<juce::String (int)>& name)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (title);
    for (int i = 0; i < count; ++i)
        menu.addItem (i + 1, name (i), true, i == current);
    return menu;
}

void Panel::showChoice (juce::Button& anchor, const juce::String& title, int current, int count,
                        std::function<juce::String (int)> name, std::function<void (int)> pick)
{
    // name is used up while the menu is built, before this call returns; pick is needed later and
    // so is moved into the callback.
    choiceMenu (title, current, count, name)
        .showMenuAsync (under (anchor), whileOpen ([this, pick = std::move (pick)] (int result)
                                                   {
                                                       if (result <= 0)
                                                           return;
                                                       pick (result - 1);
                                                       refresh();
                                                   }));
}

//==============================================================================
// What a slot moves.

juce::PopupMenu Panel::targetMenu (int slot) const
{
    slot = juce::jlimit (0, 3, slot);
    const bool corners = engine.isCorners();
    const auto letter = slotLetter (slot);
    const int current = engine.target (slot);

    juce::PopupMenu menu;
    menu.addSectionHeader (corners ? "CORNER " + letter : letter + gestureOf (slot));
    if (! corners)
        menu.addItem (kLearnItem, "MIDI LEARN " + letter + "  -  right-click the pad for all four");
    menu.addItem (kNothingItem, "NOTHING", true, current == -1);
    menu.addSeparator();

    // Groups in the order they first appear, each with its targets in list order.
    const auto& setup = engine.getSetup();
    std::vector<std::pair<juce::String, juce::PopupMenu>> groups;
    for (int r = 0; r < (int) setup.params.size(); ++r)
    {
        // A null entry gets no item but still counts: in a list of A, null, C the last keeps id 3,
        // which chooseTarget turns back into index 2.
        if (setup.params[(size_t) r] == nullptr)
            continue;

        const auto group = setup.groupOf ? setup.groupOf (r) : juce::String();
        auto found = std::find_if (groups.begin(), groups.end(), [&group] (const auto& g) { return g.first == group; });
        if (found == groups.end())
        {
            groups.emplace_back (group, juce::PopupMenu());
            // emplace_back may move the vector's storage, so the iterator is taken afresh.
            found = groups.end() - 1;
        }
        found->second.addItem (r + 1, engine.targetName (r), true, r == current);
    }

    // When no target has a group name, the items go straight into the menu instead of a lone
    // submenu. An empty list makes no group at all and falls through, leaving just the fixed
    // items.
    if (groups.size() == 1 && groups.front().first.isEmpty())
    {
        for (juce::PopupMenu::MenuItemIterator items (groups.front().second); items.next();)
            menu.addItem (items.getItem());
        return menu;
    }

    for (auto& [name, items] : groups)
        menu.addSubMenu (name.isEmpty() ? juce::String ("OTHER") : name, items);
    return menu;
}

void Panel::chooseTarget (int slot, int result)
{
    if (result <= 0)
        return;

    slot = juce::jlimit (0, 3, slot);
    if (result == kLearnItem)
    {
        if (onMidiLearn)
            onMidiLearn ({ slot }, "PAD " + axisLetter (slot), &targetKeys[(size_t) slot]);
        return;
    }

    // An index outside the list is stored as no target.
    const int index = result == kNothingItem ? -1 : result - 1;
    // The touch is ended while the slot still has its old target. The stored template name is then
    // emptied, because the pad may no longer match what that template set.
    engine.endTouch();
    engine.set (slotKey (slot), engine.targetId (index));
    engine.set ("template", juce::String());
    refresh();
}

void Panel::showTargetMenu (int slot)
{
    slot = juce::jlimit (0, 3, slot);
    targetMenu (slot).showMenuAsync (under (targetKeys[(size_t) slot]),
                                     whileOpen ([this, slot] (int result) { chooseTarget (slot, result); }));
}

//==============================================================================
// Templates.

juce::PopupMenu Panel::templatesMenu (const std::vector<Template>& user) const
{
    const auto current = engine.templateName();

    juce::PopupMenu menu;
    menu.addSectionHeader ("PAD TEMPLATES");
    const auto& factory = engine.getSetup().factory;
    // Factory ids run from 1 to 999, one fewer than a block, because index 999 would take id 1000,
    // the first of the user's.
    for (int i = 0; i < (int) factory.size() && i < kBlock - 1; ++i)
    {
        const auto& t = factory[(size_t) i];
        menu.addItem (i + 1, t.name + (t.corners ? "   (CORNERS)" : ""), true, t.name == current);
    }

    if (! user.empty())
    {
        const int shown = juce::jmin ((int) user.size(), kBlock);
        menu.addSectionHeader ("YOURS");
        juce::PopupMenu deleting;
        for (int j = 0; j < shown; ++j)
        {
            const auto& name = user[(size_t) j].name;
            // The tick goes by name, so a factory and a user template of the same name are both
            // ticked. The same j serves both blocks: entry 4 is applied by id 1004 and deleted by
            // id 2004.
            menu.addItem (kYours + j, name, true, name == current);
            deleting.addItem (kDelete + j, name);
        }
        menu.addSubMenu ("DELETE ONE OF YOURS", deleting);
    }

    menu.addSeparator();
    menu.addItem (kSave, "SAVE THIS PAD AS A TEMPLATE...");
    return menu;
}

void Panel::chooseTemplate (int result, const std::vector<Template>& user)
{
    if (result <= 0)
        return;

    const auto& factory = engine.getSetup().factory;
    const auto applied = [this] (const Template& t)
    {
        engine.applyTemplate (t, true);
        tellSay ("PAD  |  " + engine.templateName());
    };

    // Example: 2003 fails the first two tests, passes the third and means deleting user[3]. The
    // index is checked against the list each time, so an id past its end does nothing but refresh.
    if (result < kYours)
    {
        if (result - 1 < (int) factory.size())
            applied (factory[(size_t) (result - 1)]);
    }
    else if (result < kDelete)
    {
        if (result - kYours < (int) user.size())
            applied (user[(size_t) (result - kYours)]);
    }
    else if (result < kSave)
    {
        if (result - kDelete < (int) user.size())
        {
            juce::String whyNot;
            if (engine.deleteUserTemplate (user[(size_t) (result - kDelete)].name, whyNot))
                tellSay ("PAD  |  TEMPLATE DELETED");
            else
                tellSay (whyNot);
        }
    }
    else
    {
        // The dialog only opens here; the refresh below runs before it is answered, and
        // saveTemplateAs refreshes again after a save attempt.
        askTemplateName();
    }
    refresh();
}

void Panel::showTemplates()
{
    // The answer works on the list as the menu showed it.
    auto user = engine.userTemplates();
    templatesMenu (user).showMenuAsync (under (templatesKey),
                                        whileOpen ([this, user] (int result) { chooseTemplate (result, user); }));
}

void Panel::askTemplateName()
{
    auto* window = new juce::AlertWindow ("SAVE THE PAD", "A name for this pad template",
                                          juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor ("name", "MY PAD");
    window->addButton ("SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window->setAlwaysOnTop (true);

    // If the window is gone when the answer comes, the text reads as empty and nothing is saved.
    const juce::Component::SafePointer<juce::AlertWindow> asked (window);
    const auto answer = whileOpen ([this, asked] (int result)
                                   {
                                       auto* editor = asked != nullptr ? asked->getTextEditor ("name") : nullptr;
                                       saveTemplateAs (result, editor != nullptr ? editor->getText() : juce::String());
                                   });
    // The last argument makes JUCE delete the window once it is dismissed, so nothing here owns or
    // frees it.
    window->enterModalState (true, juce::ModalCallbackFunction::create (answer), true);
}

void Panel::saveTemplateAs (int result, const juce::String& typed)
{
    // "  my pad " is stored as "MY PAD"; a blank name or any result but 1, the SAVE button's, ends
    // without a message.
    const auto name = typed.trim().toUpperCase();
    if (result != 1 || name.isEmpty())
        return;

    juce::String whyNot;
    if (engine.saveUserTemplate (name, whyNot))
        tellSay ("PAD  |  SAVED AS " + name);
    else if (whyNot.isNotEmpty())
        tellSay (whyNot);
    refresh();
}
}
