/*
 * Builds the panels' menus and carries out what is picked in them. moduleZones gives the panels of
 * a page, menuRows finds the parameter rows inside one, moduleMenu offers the items and
 * chooseModuleItem turns the picked id into new knob values under one undo step. The same
 * switches, in the same order, must reach both moduleMenu and chooseModuleItem, because an item's
 * id is only a position in that list.
 */
#include "glimmora/editor/ModuleMenu.h"

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"

#include <algorithm>

namespace oska::glimmora::actions
{
namespace
{
constexpr int kEveryPage = -1;

bool isSwitch (int row) { return getParamSpec (row).kind == kindSwitch; }
// The test is on the id, not the shown name, and minds case.
bool switchesAModule (int row) { return getParamSpec (row).id.endsWith ("On"); }

// A switch whose "on" is not the module working (QUIETO holds the picture still): its
// menu always names it, so TURN ON never reads as the panel coming alive.
bool namedSwitch (const std::vector<int>& switches)
{
    return switches.size() == 1 && ! switchesAModule (switches.front());
}

juce::String switchName (int row)
{
    auto name = getParamSpec (row).name.toUpperCase();
    // Cuts the name at its last " ON", so "Cut On" becomes "CUT" and the menu doesn't read "TURN
    // CUT ON OFF".
    const int on = name.lastIndexOf (" ON");
    return on >= 0 ? name.substring (0, on) : name;
}

int targetOf (const juce::Component& c)
{
    // A component's own target wins over its children's; otherwise the first one found depth first
    // counts. -1 means that none carries a target.
    if (const auto* v = c.getProperties().getVarPointer ("midiTarget"))
        return (int) *v;
    for (int i = 0; i < c.getNumChildComponents(); ++i)
        if (const int t = targetOf (*c.getChildComponent (i)); t != -1)
            return t;
    return -1;
}
}

juce::String shortTitle (const juce::String& built)
{
    if (built.isEmpty() || ! juce::CharacterFunctions::isDigit (built[0]))
        return built;
    // "03  DISTORT" gives "DISTORT". The two blanks are the mark: a numbered title without them
    // comes out empty.
    auto rest = built.fromFirstOccurrenceOf ("  ", false, false);
    if (rest.contains ("  |"))
        rest = rest.upToFirstOccurrenceOf ("  |", false, false);
    return rest.trim();
}

std::vector<ModuleZone> moduleZones (const ModuleAreas& a, int page)
{
    struct Built
    {
        const char* title;
        juce::Rectangle<int> area;
        std::vector<int> switches;
        int page;
    };
    // The table's order is the order of the zones returned. Page 6 has no entry of its own, so it
    // gets just the four panels marked kEveryPage; page 0 gets those and four more.
    const Built all[] = {
        { "01  PICTURE", a.picture, { rows::quieto }, kEveryPage },
        { "02  CUT", a.cut, { rows::cutOn }, kEveryPage },
        { "03  DISTORT", a.distort, { rows::distort }, 0 },
        { "04  BEAM", a.beam, { rows::beam }, 0 },
        { "05  AFTERGLOW", a.afterglow, { rows::afterglow }, 0 },
        { "06  PAPER", a.paper, { rows::paperOn }, 0 },
        { "07  COLOR", a.color, {}, kEveryPage },
        { "08  EARS", a.ears, {}, 1 },
        { "09  LISTEN", a.listen, { rows::listenOn }, 1 },
        { "10  VAIV\xc3\x89N", a.vaiven, { rows::vaivenOn, rows::vaivenTide }, 3 },
        { "THE SCREEN", a.screen, {}, kEveryPage },
        { "LFO", a.lfo, { rows::lfoOn, rows::lfoOn + rows::lfoRows, rows::lfoOn + 2 * rows::lfoRows }, 4 },
        { "11  GENERATOR", a.generator, {}, 2 },
        { "12  EFX", a.efx, { rows::efxOn }, 5 },
    };

    std::vector<ModuleZone> zones;
    for (const auto& z : all)
        if (z.page == kEveryPage || z.page == page)
            zones.push_back ({ shortTitle (juce::String (juce::CharPointer_UTF8 (z.title))), z.area, z.switches });
    return zones;
}

void collectModule (const juce::Component& content, const ModuleZone& zone, std::vector<int>& rows,
                    std::vector<int>& switches)
{
    for (int i = 0; i < content.getNumChildComponents(); ++i)
    {
        const auto& child = *content.getChildComponent (i);
        const auto b = child.getBounds();
        // Judged by the centre, so a control that reaches over a panel's edge still counts for the
        // panel that holds its middle.
        if (! child.isVisible() || ! zone.area.contains (b.getX() + b.getWidth() / 2, b.getY() + b.getHeight() / 2))
            continue;
        const int t = targetOf (child);
        // The upper bound also keeps out MIDI targets that aren't parameters, such as the one on
        // the RANDOM key (100000), which would index past the values.
        if (t < 0 || t >= kParamCount || std::find (rows.begin(), rows.end(), t) != rows.end())
            continue;
        rows.push_back (t);
        if (isSwitch (t) && switchesAModule (t))
            switches.push_back (t);
    }
}

ModuleRows menuRows (const juce::Component& content, const ModuleZone& zone)
{
    ModuleRows found;
    collectModule (content, zone, found.rows, found.switches);
    // The zone's own list replaces the switches found, it isn't merged with them. Its order
    // counts: RESET treats the first one as the module's main switch.
    if (! zone.switches.empty())
        found.switches = zone.switches;
    return found;
}

juce::PopupMenu moduleMenu (const juce::String& title, const std::vector<int>& switches, const ValueSet& values)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (title);
    const bool named = namedSwitch (switches);
    for (size_t i = 0; i < switches.size(); ++i)
    {
        const int s = switches[i];
        const bool on = values[(size_t) s] >= 0.5f;
        juce::String text;
        if (named)
            text = "TURN " + switchName (s) + (on ? " OFF" : " ON");
        else
        {
            // With several switches each item names its own, as the title alone wouldn't tell them
            // apart.
            const auto suffix = switches.size() == 1 ? juce::String() : " " + switchName (s);
            text = on ? "TURN OFF" + suffix + "  (every setting stays)" : "TURN ON" + suffix;
        }
        // moduleChoice takes the 100 off again to find the switch. The offset keeps these ids
        // clear of RESET's 1 and of the 0 that a dismissed menu returns.
        menu.addItem (100 + (int) i, text, true, false);
    }
    menu.addItem (1, "RESET " + title + "  (back to the start; UNDO takes it back)", true, false);
    return menu;
}

std::optional<ModuleChoice> moduleChoice (int id, const juce::String& title, const std::vector<int>& rows,
                                          const std::vector<int>& switches, const ValueSet& values)
{
    // Starts as a copy of all the knobs, so rows the item doesn't touch keep their values when the
    // whole set is applied.
    ModuleChoice choice { {}, values };
    auto& v = choice.values;
    if (id == 1)
    {
        for (const int r : rows)
            v[(size_t) r] = getParamSpec (r).def;
        // RESET brings a module back working; a switch that holds the picture still goes
        // to its start instead.
        if (! switches.empty())
        {
            // Set after the defaults so that it wins over them, and even when no control in the
            // panel carries that row. Other switches go to their defaults if they are among the
            // rows: after a RESET of LFO the first is on.
            const int first = switches.front();
            v[(size_t) first] = switchesAModule (first) ? 1.0f : getParamSpec (first).def;
        }
        choice.label = "RESET  " + title;
        return choice;
    }

    // The dismissed 0 becomes -100 here and is refused with every other id that matches no switch.
    const int i = id - 100;
    if (i < 0 || i >= (int) switches.size())
        return std::nullopt;
    const int s = switches[(size_t) i];
    // Read before the flip, because the label below needs the old state.
    const bool wasOn = v[(size_t) s] >= 0.5f;
    v[(size_t) s] = wasOn ? 0.0f : 1.0f;
    const auto name = switches.size() == 1 && ! namedSwitch (switches) ? title : switchName (s);
    choice.label = name + (wasOn ? "  OFF" : "  ON");
    return choice;
}

juce::String chooseModuleItem (EditorDoor& door, int id, const juce::String& title, const std::vector<int>& rows,
                               const std::vector<int>& switches)
{
    if (id == 0)
        return {};
    const auto choice = moduleChoice (id, title, rows, switches, door.knobs());
    if (! choice.has_value())
        return {};

    door.beginStep (choice->label);
    door.applyValues (choice->values);
    // Only switching a module off promises that the settings stay. RESET, switching on and a named
    // switch get the UNDO hint instead.
    const bool keeps = choice->label.endsWith ("OFF") && ! namedSwitch (switches);
    return choice->label + (keeps ? "   (EVERY SETTING STAYS)" : "   (UNDO TAKES IT BACK)");
}
}
