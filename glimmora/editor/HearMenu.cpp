/*
 * Turns the HEAR menu into a change of source and the change into text. hearMenu builds the items
 * from a list of applications, hearPick maps the chosen id back onto that list, and switchHear
 * acts on the door and returns what to show, remember and say. No state is kept between the calls,
 * so a list that was reordered in between would make an id pick another application.
 */
#include "glimmora/editor/HearMenu.h"

namespace oska::glimmora::actions
{
namespace
{
// Application ids start above the fixed ids 1 and 2: the first application is 10, the third 12.
constexpr int kAppBase = 10;
const char* const kInputName = "THE INPUT";
const char* const kSystemName = "THE SYSTEM";
}

juce::String currentHearChoice (bool hearing, const juce::String& app)
{
    if (! hearing)
        return kHearInput;
    return app.isEmpty() ? juce::String (kHearSystem) : app;
}

juce::PopupMenu hearMenu (bool available, const std::vector<SystemTap::App>& apps, const juce::String& current)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("WHAT THE PICTURE HEARS");
    menu.addItem (1, "THE INPUT (AUDIO SETTINGS)", true, current == kHearInput);
    menu.addItem (2,
                  available ? "THE SYSTEM (EVERYTHING IT PLAYS)"
                            : "THE SYSTEM (NEEDS A PULSEAUDIO OR PIPEWIRE SOUND SERVER)",
                  available, current == kHearSystem);
    if (! available)
        return menu;

    menu.addSectionHeader (apps.empty() ? "ONE APP: PLAY SOMETHING IN IT, THEN OPEN THIS AGAIN"
                                        : "ONE APP (LIT = PLAYING NOW)");
    for (size_t i = 0; i < apps.size(); ++i)
    {
        const auto& app = apps[i];
        menu.addItem (kAppBase + (int) i,
                      app.name.toUpperCase() + (app.playing ? juce::String (juce::CharPointer_UTF8 ("  \xe2\x97\x8f")) : ""),
                      true, app.id == current);
    }
    return menu;
}

std::optional<HearPick> hearPick (int id, const std::vector<SystemTap::App>& apps)
{
    if (id == 1)
        return HearPick { kHearInput, kInputName };
    if (id == 2)
        return HearPick { kHearSystem, kSystemName };
    // A dismissed JUCE menu gives 0, so i is -10 and nothing is picked; an id past the end of the
    // list is refused too.
    const int i = id - kAppBase;
    if (i >= 0 && i < (int) apps.size())
        return HearPick { apps[(size_t) i].id, apps[(size_t) i].name.toUpperCase() };
    return std::nullopt;
}

HearOutcome switchHear (EditorDoor& door, const juce::String& choice, const juce::String& name)
{
    HearOutcome out;
    juce::String why;
    if (choice == kHearInput)
    {
        door.stopHear();
        out.worked = true;
    }
    else
        out.worked = door.startHear (choice == kHearSystem ? juce::String() : choice, why);

    // On failure the name and the remembered choice both fall back to the input, while the status
    // text shows why instead of a name.
    out.name = out.worked ? name : juce::String (kInputName);
    out.remembered = out.worked ? choice : juce::String (kHearInput);
    out.said = "HEAR  |  " + (out.worked ? out.name : why);
    return out;
}

juce::String hearKeyText (const juce::String& name) { return "HEAR: " + name; }

juce::String hearLostText (const juce::String& reason) { return "HEAR  |  " + reason; }
}
