/*
 * Lists factory and user presets in one menu, carries out the choice, steps through the factory
 * list and saves to a file. The menu's ids encode list positions, so presetChosen needs the same
 * userFiles array that presetMenu was given. Saving runs from presetTarget, which settles the
 * name, through swapLandsOnAnotherFile to savePreset, which checks the name again before it
 * writes.
 */
#include "glimmora/editor/PresetActions.h"

namespace oska::glimmora::actions
{
namespace
{
// User ids start here and are tested first in presetChosen, so factory ids, index + 1, have to
// stay below it.
constexpr int kUserBase = 1000;

juce::String loadedText (EditorDoor& door)
{
    return "PRESET  |  " + door.getHeld().name.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD";
}
}

juce::Array<juce::File> userPresetFiles (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.glimmora");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        const int c = a.getFileName().compareIgnoreCase (b.getFileName());
        // Names that differ in case alone fall back to an exact comparison, which gives them a
        // fixed order too.
        return c != 0 ? c < 0 : a.getFileName() < b.getFileName();
    });
    return files;
}

juce::PopupMenu presetMenu (const std::vector<Preset>& factory, const Held& held,
                            const juce::Array<juce::File>& userFiles)
{
    juce::PopupMenu menu;
    juce::String category;
    for (size_t i = 0; i < factory.size(); ++i)
    {
        const auto& preset = factory[i];
        // Compared with the preset just before, so a category whose presets are not adjacent gets
        // its header again.
        if (preset.category != category)
        {
            menu.addSectionHeader (preset.category);
            category = preset.category;
        }
        // Index and name must both match: a held preset under another name leaves its old entry
        // unticked.
        menu.addItem ((int) i + 1, preset.name, true, (int) i == held.factoryIndex && held.name == preset.name);
    }

    if (! userFiles.isEmpty())
    {
        juce::PopupMenu mine;
        for (int j = 0; j < userFiles.size(); ++j)
            mine.addItem (kUserBase + j, userFiles.getReference (j).getFileNameWithoutExtension(), true, false);
        menu.addSubMenu ("MY PRESETS", mine, true);
    }
    return menu;
}

juce::String presetChosen (EditorDoor& door, int id, const juce::Array<juce::File>& userFiles)
{
    if (id >= kUserBase)
    {
        const int j = id - kUserBase;
        if (j >= userFiles.size())
            return {};
        const auto& file = userFiles.getReference (j);
        const auto name = file.getFileNameWithoutExtension().toUpperCase();
        if (! door.loadUserPreset (file))
            return "PRESET  |  CAN'T READ " + name;
        return "PRESET  |  " + name;
    }
    if (id < 1 || id > (int) getFactoryPresets().size())
        return {};
    door.loadFactoryPreset (id - 1);
    // Called after the load, because loadedText reads the name from what the door now holds.
    return loadedText (door);
}

int steppedPreset (int current, int d, int count) noexcept
{
    if (count <= 0)
        return 0;
    // C++ keeps the sign in %, hence the second round: 0 stepped by -1 in 10 gives -1, then 9; 9
    // stepped by 1 gives 0.
    return (((current + d) % count) + count) % count;
}

juce::String stepPreset (EditorDoor& door, int d)
{
    const int count = (int) getFactoryPresets().size();
    door.loadFactoryPreset (steppedPreset (door.getHeld().factoryIndex, d, count));
    return loadedText (door);
}

juce::File presetTarget (const juce::File& chosen)
{
    return chosen == juce::File() ? chosen : chosen.withFileExtension (".glimmora");
}

bool swapLandsOnAnotherFile (const juce::File& chosen)
{
    const auto target = presetTarget (chosen);
    // A link whose own target is gone does not exist() but would still be replaced, so links are
    // asked about separately. "a.txt" becomes "a.glimmora" and is checked; "a.glimmora" stays
    // itself and gives false.
    return target != chosen && (target.exists() || target.isSymbolicLink());
}

juce::String savePreset (EditorDoor& door, const juce::File& target)
{
    // A name typed as ".glimmora" alone names nothing.
    const auto name = target.getFileName().dropLastCharacters (juce::String (".glimmora").length());
    // Blanks before the extension count as no name: "  .glimmora" is refused, "A.glimmora" passes.
    if (! target.hasFileExtension ("glimmora") || name.trim().isEmpty())
        return "SAVE  |  A PRESET NEEDS A NAME";
    juce::String why;
    if (! door.saveUserPreset (target, why))
        return "SAVE  |  " + why;
    return "SAVED  |  " + target.getFileNameWithoutExtension().toUpperCase() + "  |  MY PRESETS";
}
}
