// The editor's MIDI: the menu of the MIDI key, and the MIDI menu a pop-up click opens on
// a control that MIDI can learn.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/ui/Learnable.h"
#include "oska/midimap/MidiMap.h"

void OskaGlimmoraEditor::showMidiLinks()
{
    auto* map = processor.getMidiMap();
    if (map == nullptr)
        return;

    if (map->isLearning())
    {
        map->cancelLearn();
        say ("MIDI LEARN  |  CANCELLED");
        return;
    }

    midiLinks.build().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&midiKey),
                                     [editor = juce::Component::SafePointer<OskaGlimmoraEditor> (this)] (int result)
    {
        if (editor != nullptr)
            editor->midiLinksChosen (result);
    });
}

void OskaGlimmoraEditor::midiLinksChosen (int result)
{
    const auto text = midiLinks.choose (result);
    if (text.isNotEmpty())
        say (text);
}

void OskaGlimmoraEditor::setPortsOpener (std::function<void()> open)
{
    midiLinks.openPorts = std::move (open);
}

int OskaGlimmoraEditor::midiTargetOf (const juce::Component* pressed)
{
    for (auto* c = pressed; c != nullptr; c = c->getParentComponent())
        if (const auto* target = c->getProperties().getVarPointer ("midiTarget"))
            return std::max ((int) *target, -1);
    return -1;
}

void OskaGlimmoraEditor::mouseDown (const juce::MouseEvent& e)
{
    // A press on the editor itself arrives twice (as its own and as its children's
    // listener) and carries no MIDI target: the walk starts at the children.
    auto* pressed = e.originalComponent;
    if (! oska::glimmora::ui::isPopupClick (e.mods) || pressed == nullptr || pressed == this)
        return;

    if (openKeyMenu (pressed))
        return;

    // The menu hangs from what was pressed, not from the ancestor that holds the target.
    const int target = midiTargetOf (pressed);
    if (target >= 0)
        oska::glimmora::ui::showMidiMenu (processor, target, pressed, sayFunction());
    else if (pressed == &content)
        openZoneMenu (e.getEventRelativeTo (&content).getPosition());
}
