/*
 * Builds the menu of one shore and carries out the item picked from it. The menu is filled from a
 * copy of the door's shores, the factory table and the preset folder, then shown asynchronously;
 * its answer is an integer id that shoreChosen sorts by range. Emptying or narrowing a shore edits
 * a copy of the whole set and hands it to the door, while the other choices name only the shore's
 * index and let the door do the work. The status text is then read from a fresh copy.
 */
#include "glimmora/ui/VaivenStrip.h"

#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/StepNames.h"

#include <cmath>
#include <limits>

namespace oska::glimmora::ui
{
namespace
{
// Menu ids, grouped by meaning.
constexpr int kTheKnobs = 1;
constexpr int kEmpty = 2;
constexpr int kByHand = 3;
// The thirteen parts take ids 50 to 62, so kOnlyParts can grow to fifty entries before it meets
// the factory ids.
constexpr int kOnlyFirst = 50;
// Factory ids are 100 plus the table index, which leaves room for 900 presets below kFileFirst.
constexpr int kFactoryFirst = 100;
constexpr int kFileFirst = 1000;

// THIS SHORE MOVES ONLY ...: what each item shows and the module it keeps.
struct OnlyPart
{
    const char* text;
    // Compared with partOf for each row and appended to the shore's name, so it must match that
    // spelling exactly; SHAPES is the one item whose module, GEN, differs from its text.
    const char* module;
};
constexpr OnlyPart kOnlyParts[] = {
    { "CUT", "CUT" },         { "STEPS", "STEPS" },   { "DISTORT", "DISTORT" }, { "BEAM", "BEAM" },
    { "AFTERGLOW", "AFTERGLOW" }, { "PAPER", "PAPER" }, { "COLOR", "COLOR" },   { "EARS", "EARS" },
    { "LISTEN", "LISTEN" },   { "SCREEN", "SCREEN" }, { "LFO", "LFO" },         { "SHAPES", "GEN" },
    { "EFX", "EFX" },
};
constexpr int kOnlyCount = (int) (sizeof (kOnlyParts) / sizeof (kOnlyParts[0]));

juce::String letterOf (int i)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + i));
}

// A name as the strip, its menus and the status line show it: one line, in capitals.
juce::String shown (const juce::String& name)
{
    return oneLine (name).toUpperCase();
}

// A factory submenu's title: its category in the plural, INIT alone as it is.
juce::String runTitle (const juce::String& category)
{
    if (category == "INIT" || category.endsWith ("S"))
        return category;
    return category + "S";
}

// Place 0 is refused because shore A is the knobs and stores nothing. Callers test this before
// they index a shore set.
bool isPlace (int i)
{
    return i >= 1 && i < kShorePlaces;
}
}

// Takes the set as an argument so that a caller already holding a copy gets its label from that
// same copy.
juce::String VaivenStrip::labelOf (const ShoreSet& shores, int i)
{
    if (! isPlace (i) || ! shores[(size_t) i].has_value())
        return {};

    const auto& shore = *shores[(size_t) i];
    const auto name = shown (shore.name);
    if (isWhole (shore))
        return name;
    return name + "  (" + juce::String (oska::glimmora::heldCount (shore)) + ")";
}

juce::String VaivenStrip::shoreLabel (int i) const
{
    return labelOf (door.copyShores(), i);
}

bool VaivenStrip::endEditingIfOn (int i)
{
    if (! isPlace (i) || door.getShoreEditPlace() != i)
        return false;

    door.endShoreEdit();

    // Copied after endShoreEdit, so the message describes the shore as the edit left it.
    const auto shores = door.copyShores();
    const auto& shore = shores[(size_t) i];
    // A shore that is absent and one that exists but holds no knob both read NOTHING TURNED.
    const auto holds = shore.has_value() && oska::glimmora::heldCount (*shore) > 0 ? labelOf (shores, i) : juce::String ("NOTHING TURNED");
    say ("SHORE " + letterOf (i) + "  |  " + holds + "  |  ONLY THESE KNOBS RIDE ON IT; THE REST FOLLOWS THE KNOBS");
    repaint();
    return true;
}

juce::PopupMenu VaivenStrip::shoreMenu (int i, juce::Array<juce::File>& files) const
{
    const auto shores = door.copyShores();
    const bool set = isPlace (i) && shores[(size_t) i].has_value();
    const auto letter = letterOf (i);

    juce::PopupMenu menu;
    // The clamp keeps the index within the four corner letters; shore 2 in pad mode is headed
    // CORNER Y (SHORE C).
    if (padMode())
        menu.addSectionHeader ("CORNER " + juce::String::charToString ((juce::juce_wchar) ("WXYZ"[std::clamp (i, 0, 3)]))
                               + "  (SHORE " + letter + ")");
    else
        menu.addSectionHeader ("SHORE " + letter);

    menu.addItem (kTheKnobs, "THE KNOBS NOW  (" + shown (door.getHeld().name) + ")");

    // One submenu per run of presets of one category, in the table's order; a category
    // that comes back after another has a second submenu of its own.
    juce::PopupMenu factory, run;
    juce::String runCategory;
    const auto& presets = getFactoryPresets();
    for (size_t p = 0; p < presets.size(); ++p)
    {
        // A change of category closes the run gathered so far; the first preset has none before it
        // to close. Categories INIT, PAD, PAD, INIT give the submenus INIT, PADS and INIT, with
        // ids 100 to 103.
        if (p > 0 && presets[p].category != runCategory)
        {
            factory.addSubMenu (runTitle (runCategory), run);
            run = {};
        }
        runCategory = presets[p].category;
        run.addItem (kFactoryFirst + (int) p, presets[p].name);
    }
    // No later category closes the last run, so it is added here.
    if (! presets.empty())
        factory.addSubMenu (runTitle (runCategory), run);
    menu.addSubMenu ("A FACTORY PRESET", factory);

    // Subfolders are not searched. An item's id is its position in this array, so the array must
    // stay unchanged until the choice has been handled.
    files = EditorDoor::getUserPresetFolder().findChildFiles (juce::File::findFiles, false, "*.glimmora");
    if (! files.isEmpty())
    {
        juce::PopupMenu mine;
        for (int j = 0; j < files.size(); ++j)
            mine.addItem (kFileFirst + j, oneLine (files[j].getFileNameWithoutExtension()));
        menu.addSubMenu ("MY PRESETS", mine);
    }

    menu.addSeparator();
    menu.addItem (kByHand, set ? "BY HAND: TURN KNOBS TO CHANGE OR ADD TO THIS SHORE"
                               : "BY HAND: TURN ANY KNOBS (ONLY THEY RIDE ON THIS SHORE)");

    juce::PopupMenu only;
    for (int k = 0; k < kOnlyCount; ++k)
        only.addItem (kOnlyFirst + k, kOnlyParts[k].text);
    // Greyed out on an empty shore, which has no values to narrow down; EMPTY below follows the
    // same rule.
    menu.addSubMenu ("THIS SHORE MOVES ONLY ...", only, set);

    menu.addSeparator();
    menu.addItem (kEmpty, "EMPTY", set);
    return menu;
}

void VaivenStrip::showShoreMenu (int i)
{
    juce::Array<juce::File> files;
    auto menu = shoreMenu (i, files);

    // The ferry cell of the shore, in pad mode too.
    const float u = (float) getWidth() / 8.0f;
    // On a strip 800 wide, shore 2 gets x 202 and width 96. The max keeps the width from going
    // negative on a very narrow strip.
    const juce::Rectangle<int> cell (juce::roundToInt ((float) i * u + 2.0f), 0, std::max (juce::roundToInt (u - 4.0f), 0), 30);

    // The call returns before the choice is made, so the shore index and file list are captured by
    // value, and the SafePointer turns null if the strip is deleted meanwhile.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (cell)),
                        [strip = juce::Component::SafePointer<VaivenStrip> (this), i, files] (int r)
                        {
                            if (strip != nullptr)
                                strip->shoreChosen (i, r, files);
                        });
}

void VaivenStrip::shoreChosen (int i, int r, const juce::Array<juce::File>& files)
{
    if (r == 0 || ! isPlace (i))
        return;

    const auto letter = letterOf (i);

    // Handled before the rest because it opens an edit instead of finishing a change, and the door
    // supplies the message.
    if (r == kByHand)
    {
        say (door.beginShoreEdit (i));
        repaint();
        return;
    }

    // A working copy: the reference below points into it, and the door sees no edit until
    // changeShores is called.
    auto shores = door.copyShores();
    auto& shore = shores[(size_t) i];
    bool stepMade = false;

    if (r == kEmpty)
    {
        // Emptying an empty shore makes no step, so stepMade stays false and the status does not
        // offer an undo.
        if (shore.has_value())
        {
            shore.reset();
            door.changeShores (shores, "SHORE " + letter + "  EMPTY", true);
            stepMade = true;
        }
    }
    else if (r >= kOnlyFirst && r < kOnlyFirst + kOnlyCount)
    {
        if (shore.has_value())
        {
            // NaN marks a row the shore leaves to the knobs. Rows of the chosen module keep what
            // they had, so narrowing removes values and cannot bring back ones dropped earlier.
            const juce::String module (kOnlyParts[r - kOnlyFirst].module);
            for (int row = 0; row < kParamCount; ++row)
                if (partOf (row) != module)
                    shore->values[(size_t) row] = std::numeric_limits<float>::quiet_NaN();
            // Any earlier suffix is cut first, so "Dusk / EFX" becomes "Dusk / COLOR" and suffixes
            // do not pile up.
            shore->name = shore->name.upToFirstOccurrenceOf (" / ", false, false) + " / " + module;
            door.changeShores (shores, "SHORE " + letter + "  ONLY " + module, true);
            stepMade = true;
        }
    }
    else if (r == kTheKnobs)
    {
        door.takeShoreFromKnobs (i);
        stepMade = true;
    }
    else if (r >= kFileFirst && r - kFileFirst < files.size())
    {
        // The file may have gone or changed since the menu listed it.
        if (! door.takeShoreFromFile (i, files[r - kFileFirst]))
        {
            say ("SHORE " + letter + "  |  THIS PRESET CAN'T BE READ");
            repaint();
            return;
        }
        stepMade = true;
    }
    else if (r >= kFactoryFirst)
    {
        // This branch has no upper id limit, so the file range has to be tested before it. The
        // size check turns away an index past the table.
        if (r - kFactoryFirst < (int) getFactoryPresets().size())
        {
            door.takeShoreFromFactory (i, r - kFactoryFirst);
            stepMade = true;
        }
    }
    else
    {
        return;   // no item of the menu has this id
    }

    // Read again because the knobs, file and factory choices change the door's shores, not the
    // local copy.
    const auto now = door.copyShores();
    const auto& after = now[(size_t) i];
    say ("SHORE " + letter + "  |  " + (after.has_value() ? shown (after->name) : juce::String ("EMPTY"))
         + (stepMade ? "  |  UNDO TAKES IT BACK" : ""));
    repaint();
}
}
