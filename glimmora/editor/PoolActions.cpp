/*
 * Turns menu and chooser results into calls on the editor door and answers with the status text. A
 * generator goes from menu id to name, then to a copy number counted from the pool's files, then
 * into addMedia; chosen paths are expanded to files first and go in as one batch. The texts rest
 * on what addMedia returned.
 */
#include "glimmora/editor/PoolActions.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/media/Media.h"
#include "oska/folders/UserFolders.h"

namespace oska::glimmora::actions
{
namespace
{
juce::String fullText() { return "POOL  |  FULL (" + juce::String (Pool::maxSlots) + ")"; }
}

int copyNumber (const juce::Array<juce::File>& poolFiles, const juce::String& name)
{
    int n = 1;
    // The space keeps "WAVE" from counting "WAVES 4".
    const auto prefix = name + " ";
    for (const auto& file : poolFiles)
    {
        if (file.getParentDirectory().getFileName() != "GLIMMORA GENERATOR")
            continue;
        const auto fileName = file.getFileName();
        if (! fileName.startsWith (prefix))
            continue;
        // What follows the last space is cut at its first non-digit. Gaps are not filled: with
        // copies 1 and 3 in the pool the next is 4.
        const auto digits = fileName.fromLastOccurrenceOf (" ", false, false).initialSectionContainingOnly ("0123456789");
        n = juce::jmax (n, digits.getIntValue() + 1);
    }
    return n;
}

juce::PopupMenu generatorMenu (const juce::StringArray& names)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("+ GEN: INTO THE POOL");
    for (int i = 0; i < names.size(); ++i)
    {
        // The headers sit before fixed indexes, so the order of names matters: 0 to 8, 9 to 11, 12
        // and 13, then 14 onwards.
        if (i == 9)
            menu.addSectionHeader ("FROM CORVANE");
        else if (i == 12)
            menu.addSectionHeader ("BROKEN");
        else if (i == 14)
            menu.addSectionHeader ("THEY GROW");
        menu.addItem (i + 1, names[i], true, false);
    }
    return menu;
}

juce::String addGenerator (EditorDoor& door, const juce::StringArray& names, int id)
{
    if (id < 1 || id > names.size())
        return {};
    const auto name = names[id - 1];
    const int n = copyNumber (door.getPoolFiles(), name);
    if (door.addMedia ({ media::generatorFile (name, n) }) == 0)
        return fullText();
    return "POOL  |  + " + name + " " + juce::String (n);
}

juce::String addChosen (EditorDoor& door, const juce::StringArray& paths)
{
    const auto files = Pool::expand (paths);
    if (files.isEmpty())
        return "POOL  |  NO PICTURES OR VIDEOS THERE";

    // The size is read after adding, so full describes the pool as this batch left it. With 5
    // files and 3 taken, FULL is added if no slot is left.
    const int added = door.addMedia (files);
    const bool full = door.poolSize() >= Pool::maxSlots;
    if (added == 0)
        return full ? fullText() : "POOL  |  ALREADY IN THE POOL";
    return "POOL  |  + " + juce::String (added) + (added == 1 ? " FILE" : " FILES") + "  |  READING ..."
         + (added < files.size() && full ? "  |  FULL (" + juce::String (Pool::maxSlots) + ")" : juce::String());
}

void setPictureSource (EditorDoor& door, int source)
{
    if (auto* p = door.getRowParameter (rows::genSource))
    {
        p->beginChangeGesture();
        // The host takes values from 0 to 1, so the source index is converted through the
        // parameter's own range.
        p->setValueNotifyingHost (p->convertTo0to1 ((float) source));
        p->endChangeGesture();
    }
}

juce::File addStartFolder() { return oska::folders::pictures(); }
}
