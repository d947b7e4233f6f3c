// The editor's side panels (RANDOM, RESET, HISTORY; one open at a time with the pad
// panel) and the menus a pop-up click opens on the module panels and on START, REC and
// PROJECT.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/editor/RandomActions.h"
#include "glimmora/ui/DockContents.h"

namespace actions = oska::glimmora::actions;
using oska::glimmora::ui::RandomDock;

namespace
{
// A close asked from inside a panel's own key or key press: it runs once that has
// returned, and only while the panel it was asked for is still open.
template <typename Member>
std::function<void()> postedClose (OskaGlimmoraEditor* owner, Member isOpen, void (OskaGlimmoraEditor::*toggle)())
{
    return [editor = juce::Component::SafePointer<OskaGlimmoraEditor> (owner), isOpen, toggle]
    {
        juce::MessageManager::callAsync ([editor, isOpen, toggle]
        {
            if (editor != nullptr && (editor.getComponent()->*isOpen)() != nullptr)
                (editor.getComponent()->*toggle)();
        });
    };
}

// A dock with its chips, quick picks and texts, and the choice it was closed with last
// (none without a settings file).
std::unique_ptr<RandomDock> makeDock (const oska::glimmora::ui::DockContents& contents, const juce::String* state)
{
    auto dock = std::make_unique<RandomDock> (contents.chips, contents.quicks, contents.ticked, contents.words);
    if (state != nullptr)
        dock->setState (*state);
    return dock;
}
}

void OskaGlimmoraEditor::closeSidePanels()
{
    if (randomDock != nullptr)
        toggleRandomDock();
    if (resetDock != nullptr)
        toggleResetPanel();
    if (historyPanel != nullptr)
        toggleHistory();
    if (padPanel != nullptr)
        toggleOskaPad();
}

void OskaGlimmoraEditor::makeWayForPanel()
{
    if (thanksPage.isVisible() && thanksPage.getParentComponent() != nullptr && thanksPage.onClose)
        thanksPage.onClose();
    closeSidePanels();
}

void OskaGlimmoraEditor::openSidePanel (juce::Component& panel, juce::Button& key)
{
    content.addAndMakeVisible (panel);
    key.setToggleState (true, juce::dontSendNotification);
    layoutContent();
    // Return and Esc reach the panel; a window not on the screen yet has no focus to give.
    if (panel.isShowing())
        panel.grabKeyboardFocus();
}

void OskaGlimmoraEditor::closeDock (std::unique_ptr<RandomDock>& dock, juce::Button& key, bool random)
{
    if (settings != nullptr)
    {
        if (random)
            settings->setRandom (dock->getState());
        else
            settings->setReset (dock->getState());
    }
    dock = nullptr;
    key.setToggleState (false, juce::dontSendNotification);
    if (isShowing())
        grabKeyboardFocus();
}

void OskaGlimmoraEditor::toggleRandomDock()
{
    if (randomDock != nullptr)
    {
        closeDock (randomDock, randomKey, true);
        return;
    }

    // The credits page and the other panels make way first.
    makeWayForPanel();

    const auto saved = settings != nullptr ? settings->random() : juce::String();
    randomDock = makeDock (oska::glimmora::ui::randomDockContents(), settings != nullptr ? &saved : nullptr);
    // After a roll or an ORIGINAL press: the key as RANDOM's memory has it, and the note.
    const auto show = [dock = randomDock.get()] (const actions::OriginalKey& key)
    {
        dock->setOriginal (key.show, key.back);
        dock->status = key.note;
        dock->repaint();
    };
    randomDock->onRoll = [this, show] (const juce::StringArray& ids, float amount)
    {
        show (actions::rollFromDock (processor, ids, amount));
    };
    randomDock->onOriginal = [this, show] { show (actions::pressOriginal (processor)); };
    followOriginal();
    randomDock->onClose = postedClose (this, &OskaGlimmoraEditor::getRandomDock, &OskaGlimmoraEditor::toggleRandomDock);
    openSidePanel (*randomDock, randomKey);
}

void OskaGlimmoraEditor::followOriginal()
{
    if (randomDock == nullptr)
        return;
    const auto key = actions::originalKeyOf (processor.getRandomMemory());
    randomDock->setOriginal (key.show, key.back);
}

void OskaGlimmoraEditor::toggleResetPanel()
{
    if (resetDock != nullptr)
    {
        closeDock (resetDock, resetKey, false);
        return;
    }

    makeWayForPanel();

    const auto saved = settings != nullptr ? settings->reset() : juce::String();
    resetDock = makeDock (oska::glimmora::ui::resetDockContents(), settings != nullptr ? &saved : nullptr);
    // The dock stays open after a RESET, saying what went back.
    resetDock->onRoll = [this] (const juce::StringArray& ids, float)
    {
        resetDock->status = processor.resetFromDock (ids);
        resetDock->repaint();
        repaintAfterStep();
    };
    resetDock->onClose = postedClose (this, &OskaGlimmoraEditor::getResetDock, &OskaGlimmoraEditor::toggleResetPanel);
    openSidePanel (*resetDock, resetKey);
}

void OskaGlimmoraEditor::toggleHistory()
{
    if (historyPanel != nullptr)
    {
        historyPanel = nullptr;
        historyKey.setToggleState (false, juce::dontSendNotification);
        if (isShowing())
            grabKeyboardFocus();
        return;
    }

    makeWayForPanel();

    historyPanel = std::make_unique<oska::glimmora::ui::HistoryPanel> (processor);
    historyPanel->onClose = postedClose (this, &OskaGlimmoraEditor::getHistoryPanel, &OskaGlimmoraEditor::toggleHistory);
    historyPanel->onSay = sayFunction();
    openSidePanel (*historyPanel, historyKey);
}

//==============================================================================
std::vector<OskaGlimmoraEditor::ModuleZone> OskaGlimmoraEditor::moduleZones() const
{
    const actions::ModuleAreas areas { pictureArea, cutArea,    distortArea, beamArea,  afterglowArea,
                                       paperArea,   colorArea,  earsArea,    listenArea, vaivenArea,
                                       screenArea,  lfoArea,    generatorArea, efxArea };
    return actions::moduleZones (areas, page);
}

void OskaGlimmoraEditor::collectModule (const ModuleZone& zone, std::vector<int>& rows,
                                        std::vector<int>& switches) const
{
    actions::collectModule (content, zone, rows, switches);
}

void OskaGlimmoraEditor::showModuleMenu (const ModuleZone& zone)
{
    auto found = actions::menuRows (content, zone);
    if (found.rows.empty())
        return;

    const auto menu = actions::moduleMenu (zone.title, found.switches, processor.knobs());
    showActionMenu (menu, nullptr, [this, title = zone.title, found] (int id)
    {
        const auto said = actions::chooseModuleItem (processor, id, title, found.rows, found.switches);
        if (said.isNotEmpty())
            say (said);
    });
}

bool OskaGlimmoraEditor::openZoneMenu (juce::Point<int> point)
{
    for (const auto& zone : moduleZones())
        if (zone.area.contains (point))
        {
            showModuleMenu (zone);
            return true;
        }
    return false;
}

bool OskaGlimmoraEditor::openKeyMenu (const juce::Component* pressed)
{
    const auto on = [pressed] (const juce::Component& key)
    {
        return pressed == &key || key.isParentOf (pressed);
    };
    if (on (startKey))
        showPlayMenu();
    else if (on (recKey))
        showRecMenu();
    else if (on (projectKey))
        showDisplayMenu();
    else
        return false;
    return true;
}
