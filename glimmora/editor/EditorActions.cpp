// What the editor's keys, boxes and menus do, and their wiring: projection, START and
// films, presets, the pool and its source, what the picture hears, the VIEW menu, the
// words, VAIVÉN's KEEP and the colour boxes.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/ColourWords.h"
#include "glimmora/editor/HearMenu.h"
#include "glimmora/editor/KeepBlend.h"
#include "glimmora/editor/PoolActions.h"
#include "glimmora/editor/PresetActions.h"
#include "glimmora/editor/ProjectorMenu.h"
#include "glimmora/editor/Transport.h"
#include "glimmora/editor/ViewMenu.h"
#include "glimmora/editor/WindowSize.h"
#include "glimmora/editor/WordsDialog.h"
#include "glimmora/state/FactoryPresets.h"
#include "oska/folders/FileManager.h"
#include "oska/lettering/DisplayFit.h"

namespace actions = oska::glimmora::actions;
namespace rows = oska::glimmora::rows;
using SafeEditor = juce::Component::SafePointer<OskaGlimmoraEditor>;

namespace
{
// Only the chooser opened by addPictures filters by this list. A drag over the window is judged by
// media::isPictureOrVideo instead, so a format added here alone changes nothing for drops.
constexpr const char* kPoolPatterns = "*.jpg;*.jpeg;*.png;*.gif;*.heic;*.heif;*.tif;*.tiff;*.bmp;*.webp;*.mov;*.mp4;*.m4v";
}

// These handlers hold the bare editor pointer because a key or box calls them from within its own
// event. Whatever answers later, such as a chooser, a finished film or a queued message, goes
// through a SafeEditor in the methods below.
void OskaGlimmoraEditor::wireActions()
{
    randomKey.onClick = [this] { toggleRandomDock(); };
    resetKey.onClick = [this] { toggleResetPanel(); };
    historyKey.onClick = [this] { toggleHistory(); };

    projectKey.onClick = [this] { toggleProjector(); };
    screenView.onDoubleClick = [this] { toggleProjector(); };
    startKey.onClick = [this] { togglePlay(); };
    recKey.onClick = [this] { toggleRec(); };

    presetsKey.onClick = [this] { showPresetMenu(); };
    saveKey.onClick = [this] { savePreset(); };
    prevPresetKey.onClick = [this] { stepPreset (-1); };
    nextPresetKey.onClick = [this] { stepPreset (1); };

    genPoolKey.onClick = [this] { showGeneratorMenu(); };
    addKey.onClick = [this] { addPictures(); };
    yoursKey.onClick = [this] { setPictureSource (0); };
    generatorKey.onClick = [this] { setPictureSource (1); };
    bothKey.onClick = [this] { setPictureSource (2); };

    hearKey.onClick = [this] { showHearMenu(); };
    skinKey.onClick = [this] { showViewMenu(); };

    wordsKey.onClick = [this] { editWords(); };
    keepKey.onClick = [this] { keepVaiven(); };
    paletteBox.onChange = [this] { paletteChosen(); };
    colorMoodBox.onChange = [this] { moodChosen(); };
}

// The result is filled by position, so the order here has to match the order of the fields in
// ActionKeys. Two keys of the same type swapped by mistake would still compile.
OskaGlimmoraEditor::ActionKeys OskaGlimmoraEditor::actionKeys() noexcept
{
    return { &randomKey,     &resetKey,     &historyKey, &projectKey, &addKey,  &hearKey,  &skinKey,
             &keepKey,       &wordsKey,     &genPoolKey, &saveKey,    &presetsKey, &prevPresetKey,
             &nextPresetKey, &startKey,     &recKey,     &yoursKey,   &generatorKey, &bothKey,
             &paletteBox,    &colorMoodBox };
}

// Shows the menu and returns at once; the choice arrives later as an item id, and a dismissed menu
// answers 0, so each handler must cope with an id it doesn't know. Callers may capture the bare
// editor pointer in their handler, because the wrapper built here checks that the editor still
// exists before it calls them.
void OskaGlimmoraEditor::showActionMenu (const juce::PopupMenu& menu, juce::Component* target,
                                         std::function<void (int)> chosen)
{
    // The answer is carried out only while the editor that asked is there.
    auto answer = [editor = SafeEditor (this), chosen = std::move (chosen)] (int id)
    {
        if (editor != nullptr && chosen)
            chosen (id);
    };
    // A menuShower, when set, takes the place of the desktop pop-up and gets the same guarded
    // answer, so both routes end in the same handler.
    if (menuShower)
    {
        menuShower (menu, target, std::move (answer));
        return;
    }
    auto options = juce::PopupMenu::Options();
    options = target != nullptr ? options.withTargetComponent (target) : options.withMousePosition();
    // showMenuAsync is not a const method and the menu comes in as a const reference, hence the
    // copy.
    auto shown = menu;
    shown.showMenuAsync (options, std::move (answer));
}

// Built at the first request and kept from then on; choosers already put in place are used as they
// are.
Choosers& OskaGlimmoraEditor::getChoosers()
{
    if (choosers == nullptr)
        choosers = makeDesktopChoosers();
    return *choosers;
}

//==============================================================================
void OskaGlimmoraEditor::toggleProjector()
{
    // The window's existence is the on/off state: a call with a window closes it, a call without
    // one opens it. Callers that only want to close must therefore check the pointer first, as
    // onClose does below.
    if (projector != nullptr)
    {
        // The window's destructor leaves kiosk mode when it held it.
        projector = nullptr;
        // With a notification, JUCE would treat the new toggle state as a click and run onClick,
        // which would call this method again.
        projectKey.setToggleState (false, juce::dontSendNotification);
        say ("PROJECT  |  OFF");
        // JUCE expects a component to be showing when it takes the keyboard focus, so a hidden
        // editor leaves the focus alone.
        if (isShowing())
            grabKeyboardFocus();
        return;
    }

    const auto displays = actions::currentDisplays();
    if (displays.isEmpty())
        return;
    // The display wanted may no longer be connected, so the index is worked out against the list
    // just read. It must lie within that same list, since getReference below uses it directly.
    const int d = actions::projectorDisplayFor (projectorDisplay, displays);
    projectorDisplayCount = displays.size();

    projector = std::make_unique<oska::glimmora::ProjectorWindow> (processor.getPictureSource(),
                                                                   displays.getReference (d).area);
    // Asked from the window's own key, click or Esc: it goes once that has returned.
    projector->onClose = [editor = SafeEditor (this)]
    {
        juce::MessageManager::callAsync ([editor]
        {
            // The window may have gone between the request and this call, for instance when two
            // requests were queued. Without the second test, the late one would find no window and
            // open a new one.
            if (editor != nullptr && editor->projector != nullptr)
                editor->toggleProjector();
        });
    };
    projectKey.setToggleState (true, juce::dontSendNotification);

    const bool presenting = projector->isPresenting();
    say (actions::projectingText (presenting, d));
    if (presenting && isShowing())
        grabKeyboardFocus();
}

void OskaGlimmoraEditor::showDisplayMenu()
{
    showActionMenu (actions::displayMenu (actions::currentDisplays(), projectorDisplay), &projectKey,
                    [this] (int id) { displayChosen (id); });
}

void OskaGlimmoraEditor::displayChosen (int id)
{
    // Item ids are display indices plus one, which leaves 0 for a dismissed menu: id 2 stores
    // index 1.
    if (id < 1)
        return;
    projectorDisplay = id - 1;
    if (projector != nullptr)
    {
        // The wanted display is read only while opening, so an open window moves by being closed
        // and opened again. The first call leaves no window, which makes the second one open it.
        toggleProjector();
        toggleProjector();
    }
    else
    {
        say (actions::displayChosenText (id));
    }
}

//==============================================================================
void OskaGlimmoraEditor::togglePlay()
{
    say (actions::togglePlay (processor));
}

void OskaGlimmoraEditor::showPlayMenu()
{
    const auto menu = actions::playMenu (processor.isStandalone(), processor.getSync().start(),
                                         processor.getClockTempo());
    showActionMenu (menu, &startKey, [this] (int id)
    {
        const auto said = actions::playChosen (processor, id);
        if (said.isNotEmpty())
            say (said);
    });
}

void OskaGlimmoraEditor::toggleRec()
{
    if (processor.isRecording())
    {
        // Read before the stop and carried into the callback, so the finished text doesn't depend
        // on what the processor reports afterwards. Fractions are dropped: 12.9 seconds become 12.
        const int seconds = (int) processor.getFilmSeconds();
        processor.stopFilm ([editor = SafeEditor (this), seconds] (bool ok, juce::File film)
        {
            if (editor != nullptr)
                editor->filmFinished (ok, film, seconds);
        });
        say (actions::filmStoppingText());
        return;
    }

    const auto film = actions::filmFile (actions::filmFolder(), juce::Time::getCurrentTime());
    juce::String why;
    if (processor.startFilm (film, why))
        say (actions::filmingText (film));
    else
        say (actions::filmRefusedText (why));
}

void OskaGlimmoraEditor::filmFinished (bool ok, const juce::File& film, int seconds)
{
    // Kept even when the film failed, so lastFilm may name a file that isn't there. That is why
    // its existence is tested here and again in recChosen.
    lastFilm = film;
    auto said = actions::filmFinishedText (ok, film, seconds);
    juce::String why;
    if (ok && film.existsAsFile() && ! oska::folders::showInFileManager (film, why))
        said << "  |  " << why;
    say (said);
}

void OskaGlimmoraEditor::showRecMenu()
{
    showActionMenu (actions::recMenu (lastFilm), &recKey, [this] (int id) { recChosen (id); });
}

void OskaGlimmoraEditor::recChosen (int id)
{
    // Starting from true keeps the method silent when nothing was asked of the file manager: a
    // dismissed menu, or id 1 after the last film was moved or deleted.
    juce::String why;
    bool shown = true;
    if (id == 1 && lastFilm.existsAsFile())
    {
        shown = oska::folders::showInFileManager (lastFilm, why);
    }
    else if (id == 2)
    {
        const auto folder = actions::filmFolder();
        // The folder is made on demand, so it can be opened before the first film exists. The
        // negated Result is true when creating it failed.
        if (! folder.isDirectory() && ! folder.createDirectory())
        {
            say ("REC  |  CAN'T MAKE " + folder.getFullPathName());
            return;
        }
        shown = oska::folders::openFolder (folder, why);
    }
    // Only a file manager that could not be asked is worth a word.
    if (! shown)
        say ("REC  |  " + why);
}

//==============================================================================
void OskaGlimmoraEditor::showPresetMenu()
{
    // The handler keeps its own copy of this list, so an id is looked up among the files the menu
    // showed, even if the folder changes while the menu is open.
    const auto files = actions::userPresetFiles (processor.getUserPresetFolder());
    const auto menu = actions::presetMenu (oska::glimmora::getFactoryPresets(), processor.getHeld(), files);
    showActionMenu (menu, &presetsKey, [this, files] (int id) { presetChosen (id, files); });
}

void OskaGlimmoraEditor::presetChosen (int id, const juce::Array<juce::File>& files)
{
    const auto said = actions::presetChosen (processor, id, files);
    if (said.isNotEmpty())
        say (said);
    followOriginal();
}

void OskaGlimmoraEditor::savePreset()
{
    const auto folder = processor.getUserPresetFolder();
    if (! folder.isDirectory() && ! folder.createDirectory())
    {
        say ("SAVE  |  CAN'T WRITE " + folder.getFullPathName());
        return;
    }
    getChoosers().chooseSaveFile ("Save these settings", folder.getChildFile (processor.getHeld().name + ".glimmora"),
                                  "*.glimmora", [editor = SafeEditor (this)] (const juce::File& chosen)
    {
        if (editor != nullptr)
            editor->saveChosen (chosen);
    });
}

void OskaGlimmoraEditor::saveChosen (const juce::File& chosen)
{
    // A cancelled chooser gives an empty File.
    if (chosen == juce::File())
        return;
    // What gets written is this target, which can differ from the file picked, so the chooser's
    // own question about replacing doesn't always cover it.
    const auto target = actions::presetTarget (chosen);
    if (! actions::swapLandsOnAnotherFile (chosen))
    {
        say (actions::savePreset (processor, target));
        return;
    }
    // The chooser asked about another name: replacing this one is asked here.
    getChoosers().ask ("SAVE", "\"" + target.getFileName() + "\" is there already. Replace it?", "REPLACE",
                       [editor = SafeEditor (this), target] (bool replace)
    {
        if (editor != nullptr && replace)
            editor->say (actions::savePreset (editor->processor, target));
    });
}

void OskaGlimmoraEditor::stepPreset (int d)
{
    say (actions::stepPreset (processor, d));
    followOriginal();
}

//==============================================================================
void OskaGlimmoraEditor::showGeneratorMenu()
{
    // The same names build the menu and decode its answer, so an id can't shift to another
    // generator in between.
    const auto names = oska::glimmora::getGeneratorNames();
    showActionMenu (actions::generatorMenu (names), &genPoolKey, [this, names] (int id)
    {
        const auto said = actions::addGenerator (processor, names, id);
        if (said.isNotEmpty())
            say (said);
    });
}

void OskaGlimmoraEditor::addPictures()
{
    getChoosers().chooseFilesAndFolders ("Pictures and videos for THE POOL", actions::addStartFolder(), kPoolPatterns,
                                         [editor = SafeEditor (this)] (const juce::StringArray& paths)
    {
        // A cancelled chooser gives nothing and changes nothing.
        if (editor != nullptr && ! paths.isEmpty())
            editor->say (actions::addChosen (editor->processor, paths));
    });
}

void OskaGlimmoraEditor::setPictureSource (int source)
{
    actions::setPictureSource (processor, source);
}

//==============================================================================
void OskaGlimmoraEditor::showHearMenu()
{
    // The running applications are listed only when hearing them is available; otherwise the menu
    // is built from an empty list.
    const bool available = processor.hearAvailable();
    const auto apps = available ? processor.audibleApps() : std::vector<oska::glimmora::SystemTap::App> {};
    oska::glimmora::EditorReadout now;
    processor.readout (now);
    const auto menu = actions::hearMenu (available, apps, actions::currentHearChoice (now.hearing, now.hearApp));
    showActionMenu (menu, &hearKey, [this, apps] (int id)
    {
        if (const auto pick = actions::hearPick (id, apps))
            startHear (pick->choice, pick->name, true);
    });
}

void OskaGlimmoraEditor::startHear (const juce::String& choice, const juce::String& name, bool remember)
{
    // The outcome, not the request, decides what the key shows and what is stored, because the
    // switch may end on another source than the one asked for.
    const auto outcome = actions::switchHear (processor, choice, name);
    hearName = outcome.name;
    const auto keyText = actions::hearKeyText (hearName);
    if (hearKey.getButtonText() != keyText)
        hearKey.setButtonText (keyText);
    // The menu passes true for remember; the restore at start passes false, so its outcome never
    // overwrites the saved choice.
    if (remember && settings != nullptr)
        settings->setHear (outcome.remembered, outcome.name);
    say (outcome.said);
    updateWhy();
}

void OskaGlimmoraEditor::hearLost (const juce::String& reason)
{
    // The settings are left untouched here, so the choice that was lost is still the one restored
    // at the next start.
    hearName = "THE INPUT";
    const auto keyText = actions::hearKeyText (hearName);
    if (hearKey.getButtonText() != keyText)
        hearKey.setButtonText (keyText);
    say (actions::hearLostText (reason));
    updateWhy();
}

void OskaGlimmoraEditor::restoreHearLater()
{
    // Once the editor is up; a failure here keeps the saved choice for the next start.
    juce::MessageManager::callAsync ([editor = SafeEditor (this)]
    {
        if (editor != nullptr && editor->settings != nullptr)
            editor->startHear (editor->settings->hear(), editor->settings->hearName(), false);
    });
}

//==============================================================================
void OskaGlimmoraEditor::showViewMenu()
{
    // A snapshot of the present skin, size and sync for the menu. As an example of the scale, a
    // window at 0.9 of the page's width and 0.8 of its height gives 0.8. The width compared
    // against depends on whether help is open.
    actions::ViewState state;
    state.skin = oska::glimmora::currentSkin();
    state.fit = oska::glimmora::window::filling (oska::fit::freeArea (this), helpOpen);
    // The standalone frees the aspect ratio: the page's scale is the smaller fit.
    state.scale = std::min (getWidth() / (double) oska::glimmora::window::pageWidth (helpOpen),
                            getHeight() / (double) oska::glimmora::window::pageHeight);
    state.standalone = processor.isStandalone();
    state.syncMode = processor.getSync().mode();
    state.nudge = processor.getSync().nudge();
    showActionMenu (actions::viewMenu (state), &skinKey, [this] (int id) { viewChosen (id); });
}

void OskaGlimmoraEditor::viewChosen (int id)
{
    using oska::glimmora::Skin;
    // Ids 1 to 3 are skins, 12 to 18 index kViewSizes from zero (id 14 takes entry 2), and 19 fits
    // the screen. The rest, including the 0 of a dismissed menu, goes to syncChosen, so a new view
    // item needs its branch before that last one.
    if (id == 1)
        applySkin (Skin::nocturno);
    else if (id == 2)
        applySkin (Skin::oska);
    else if (id == 3)
        applySkin (Skin::abisal);
    else if (id >= 12 && id <= 18)
        applySize (actions::kViewSizes[(size_t) (id - 12)]);
    else if (id == 19)
        fitToScreen (true);
    else
    {
        const auto said = actions::syncChosen (processor, id);
        if (said.isNotEmpty())
            say (said);
    }
}

//==============================================================================
void OskaGlimmoraEditor::editWords()
{
    actions::editWords (*this, processor, sayFunction());
}

void OskaGlimmoraEditor::keepVaiven()
{
    // Repaints through the same call as undo and redo.
    say (actions::keepVaiven (processor));
    repaintAfterStep();
    followOriginal();
}

void OskaGlimmoraEditor::paletteChosen()
{
    actions::choosePalette (processor, paletteBox.getSelectedId());
}

// When chooseMood returns true, the palette box is brought in line with its row. Box ids are the
// row's value plus one, since JUCE keeps 0 for no selection: value 3 selects id 4. The silent
// update keeps paletteChosen from running as though the palette had been picked by hand.
void OskaGlimmoraEditor::moodChosen()
{
    if (actions::chooseMood (processor, colorMoodBox.getSelectedId()))
        // The mood may have brought its first palette.
        paletteBox.setSelectedId ((int) processor.getRawValue (rows::colorPalette) + 1, juce::dontSendNotification);
}
