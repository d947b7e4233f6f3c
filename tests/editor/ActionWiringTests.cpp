// The editor's keys, boxes and menus on a real processor: each click reaches its action,
// each menu is read as data and answered as the user would, each change is one named
// undo step and each outcome shows on the status line.

#include "EditorRig.h"

#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/Transport.h"
#include "glimmora/editor/WordsDialog.h"
#include "glimmora/media/Media.h"
#include "glimmora/state/StepNames.h"
#include "oska/padpanel/PadPanel.h"

#include "common/FakeTapBackend.h"
#include "common/MenuRig.h"
#include "common/XdgOpenStub.h"
#include "ui/WidgetMouse.h"

namespace rows = oska::glimmora::rows;

namespace
{
// The dialogs answered as the test says, at once.
struct ScriptedChoosers final : Choosers
{
    juce::File saveAnswer;
    juce::StringArray openAnswer;
    bool replace = false;
    juce::File saveStart;
    juce::String question;
    int asked = 0;

    void chooseSaveFile (const juce::String&, const juce::File& start, const juce::String&,
                         std::function<void (const juce::File&)> done) override
    {
        saveStart = start;
        done (saveAnswer);
    }
    void chooseFilesAndFolders (const juce::String&, const juce::File&, const juce::String&,
                                std::function<void (const juce::StringArray&)> done) override
    {
        done (openAnswer);
    }
    void ask (const juce::String&, const juce::String& text, const juce::String&, std::function<void (bool)> done) override
    {
        ++asked;
        question = text;
        done (replace);
    }
};

// A menu the editor showed: what it held, where it hung and how to answer it.
struct Shown
{
    std::vector<menurig::Item> items;
    juce::Component* target = nullptr;
    std::function<void (int)> answer;
};

// An editor whose menus and dialogs the test reads and answers.
struct ActionRig : EditorRig
{
    explicit ActionRig (bool standalone = true, bool fresh = true) : EditorRig (standalone, fresh)
    {
        // The tick is not what these tests watch; its why hint is said once, as at the
        // first tick, so that only what the actions say follows.
        editor->stopTimer();
        editor->updateWhy();
        editor->setMenuShower ([this] (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> answer)
        {
            menus.push_back ({ menurig::read (menu), target, std::move (answer) });
        });
        auto scripted = std::make_unique<ScriptedChoosers>();
        choosers = scripted.get();
        editor->setChoosers (std::move (scripted));
    }

    OskaGlimmoraProcessor& p() { return *processor; }
    OskaGlimmoraEditor::ActionKeys keys() { return editor->actionKeys(); }
    const juce::String& said() const { return editor->getSayText(); }
    juce::String step() const
    {
        processor->flushParameters();
        return oska::glimmora::stepLabel (processor->getUndoManager().getUndoDescription());
    }
    int steps() const
    {
        processor->flushParameters();
        return processor->getUndoManager().getUndoDescriptions().size();
    }

    // A click as the key's own press and release would give it.
    static void click (juce::Button& key)
    {
        key.triggerClick();
        settle (20);
    }
    // A right-button (or ctrl) press on a component, seen by the editor's grammar.
    void popupOn (juce::Component& c, juce::Point<int> at, bool ctrl = false)
    {
        const auto mods = ctrl ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                     | juce::ModifierKeys::ctrlModifier)
                               : kRightButton;
        editor->mouseDown (mouseEventAt (c, at.toFloat(), at.toFloat(), mods));
    }
    Shown& lastMenu()
    {
        EXPECT_FALSE (menus.empty());
        if (menus.empty())
            menus.push_back ({});
        return menus.back();
    }

    std::vector<Shown> menus;
    ScriptedChoosers* choosers = nullptr;
};

// The first item with this text, searched into the sub-menus too.
const menurig::Item* itemOf (const std::vector<menurig::Item>& items, const juce::String& text)
{
    for (const auto& item : items)
    {
        if (item.text == text)
            return &item;
        if (const auto* inside = itemOf (item.sub, text))
            return inside;
    }
    return nullptr;
}

// A point of the content page inside the area where no control lies.
std::optional<juce::Point<int>> bareSpotIn (juce::Component& content, juce::Rectangle<int> area)
{
    for (int y = area.getY() + 2; y < area.getBottom(); y += 3)
        for (int x = area.getX() + 2; x < area.getRight(); x += 3)
            if (content.getComponentAt (x, y) == &content)
                return juce::Point<int> { x, y };
    return std::nullopt;
}

juce::Component* controlOf (OskaGlimmoraEditor& editor, int row)
{
    for (const auto& [control, r] : editor.getBound())
        if (r == row)
            return control;
    return nullptr;
}

juce::File freshFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}
}

// RANDOM, RESET, HISTORY and the pad panel: one open at a time, each key lit while its
// panel is, the docks' ticks and amount kept across openings, a posted close that finds
// its panel gone doing nothing, the credits page closing them all.
TEST (ActionWiring, SidePanelsOpenOneAtATimeAndKeepTheirChoice)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    r.show();
    auto& e = *r.editor;
    auto k = r.keys();

    ActionRig::click (*k.random);
    ASSERT_NE (e.getRandomDock(), nullptr);
    EXPECT_TRUE (k.random->getToggleState());
    EXPECT_EQ (e.getRandomDock()->getBounds(), juce::Rectangle<int> (24, 700, 600, 176));
    EXPECT_EQ (e.getRandomDock()->getState(), "60|STEPS");
    e.getRandomDock()->pick ({ "STEPS", "COLOR" });
    e.getRandomDock()->amount.setValue (35.0);

    ActionRig::click (*k.history);
    EXPECT_EQ (e.getRandomDock(), nullptr);
    EXPECT_FALSE (k.random->getToggleState());
    ASSERT_NE (e.getHistoryPanel(), nullptr);
    EXPECT_EQ (e.getHistoryPanel()->getBounds(), juce::Rectangle<int> (896, 64, 320, 400));
    EXPECT_EQ (e.getSettings()->random(), "35|STEPS COLOR");

    ActionRig::click (e.getPadKey());
    EXPECT_EQ (e.getHistoryPanel(), nullptr);
    EXPECT_FALSE (k.history->getToggleState());
    ASSERT_NE (e.getPadPanel(), nullptr);

    ActionRig::click (*k.reset);
    EXPECT_EQ (e.getPadPanel(), nullptr);
    ASSERT_NE (e.getResetDock(), nullptr);
    EXPECT_EQ (e.getResetDock()->chips.size(), 14u);
    EXPECT_EQ (e.getResetDock()->chips.back()->id, "SHORES");

    ActionRig::click (*k.random);
    EXPECT_EQ (e.getResetDock(), nullptr);
    ASSERT_NE (e.getRandomDock(), nullptr);
    EXPECT_EQ (e.getRandomDock()->getState(), "35|STEPS COLOR");

    // CLOSE is posted: the dock goes once the key's own click is over.
    e.getRandomDock()->closeKey.triggerClick();
    ActionRig::settle (20);
    EXPECT_EQ (e.getRandomDock(), nullptr);

    // A close asked for a panel that went another way meanwhile leaves the others alone.
    ActionRig::click (*k.history);
    auto lateClose = e.getHistoryPanel()->onClose;
    e.toggleHistory();
    ActionRig::click (*k.random);
    lateClose();
    ActionRig::settle (20);
    EXPECT_NE (e.getRandomDock(), nullptr);

    e.getNameSpot().onClick();
    EXPECT_EQ (e.getRandomDock(), nullptr);
    EXPECT_FALSE (k.random->getToggleState());
}

// The docks' keys through the editor: a roll and its ORIGINAL swaps as named steps with
// the dock's note; a RESET that finds nothing to do says so and makes no step; KEEP
// forgets RANDOM's way back, so ORIGINAL goes.
TEST (ActionWiring, TheDocksKeysRollSwapAndReset)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    auto& e = *r.editor;
    r.p().setRandomSeed (11);

    ActionRig::click (*r.keys().random);
    auto* dock = e.getRandomDock();
    ASSERT_NE (dock, nullptr);
    EXPECT_FALSE (dock->originalKey.isVisible());
    dock->pick ({ "CUT", "COLOR" });
    ActionRig::click (dock->rollKey);
    EXPECT_EQ (r.step(), "RANDOM  CUT COLOR");
    EXPECT_EQ (dock->status,
               "RANDOM  CUT COLOR   (THE POOL, WHAT THE EARS HEAR, QUIETO, TEMPO AND VAIVEN NEVER CHANGE)");
    EXPECT_TRUE (dock->originalKey.isVisible());

    const char* const swaps[] = { "ORIGINAL", "BACK TO RANDOM", "ORIGINAL" };
    const char* const notes[] = { "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED", "BACK TO THE ROLL",
                                  "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED" };
    for (int i = 0; i < 3; ++i)
    {
        ActionRig::click (dock->originalKey);
        EXPECT_EQ (r.step(), swaps[i]);
        EXPECT_EQ (dock->status, notes[i]);
    }

    // KEEP with VAIVÉN on: the blend becomes the knobs, RANDOM's memory goes with it.
    setRow (r.p(), rows::vaivenOn, 1.0f);
    r.p().flushParameters();
    ActionRig::click (*r.keys().keep);
    EXPECT_EQ (r.step(), juce::String (juce::CharPointer_UTF8 ("VAIV\xc3\x89N  KEEP")));
    EXPECT_FALSE (dock->originalKey.isVisible());
    EXPECT_LT (r.p().getRawValue (rows::vaivenOn), 0.5f);

    ActionRig::click (*r.keys().reset);
    auto* reset = e.getResetDock();
    ASSERT_NE (reset, nullptr);
    reset->pick ({ "SHORES" });
    const int before = r.steps();
    ActionRig::click (reset->rollKey);
    EXPECT_EQ (reset->status, "NOTHING TO RESET");
    EXPECT_EQ (r.steps(), before);
    EXPECT_NE (e.getResetDock(), nullptr);
}

// A pop-up click (right button, or ctrl with the left) on START, REC or PROJECT opens
// that key's menu hanging from it; on a panel's bare background the panel's menu; on a
// control inside the panel or outside every panel, no action menu.
TEST (ActionWiring, PopupClicksOpenTheMenuOfWhatLiesUnderTheMouse)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    auto& e = *r.editor;
    auto k = r.keys();
    e.showPage (OskaGlimmoraEditor::look, false);

    const struct
    {
        juce::Button* key;
        const char* header;
    } keyMenus[] = { { k.start, "WHAT STARTS THE PICTURE" },
                     { k.rec, "REC  (1280 x 720, H.264 + AAC)" },
                     { k.project, "PROJECT ON" } };
    for (const bool ctrl : { false, true })
        for (const auto& c : keyMenus)
        {
            SCOPED_TRACE (juce::String (c.header) + (ctrl ? " ctrl" : " right"));
            r.menus.clear();
            r.popupOn (*c.key, { 4, 4 }, ctrl);
            ASSERT_EQ (r.menus.size(), 1u);
            EXPECT_EQ (r.menus[0].target, c.key);
            ASSERT_FALSE (r.menus[0].items.empty());
            EXPECT_EQ (r.menus[0].items[0].text, c.header);
        }

    // DISTORT's bare background: its switch and RESET; TURN OFF is one named step.
    ASSERT_GE (e.moduleZones().size(), 3u);
    const auto distort = e.moduleZones()[2];
    ASSERT_EQ (distort.title, "DISTORT");
    const auto spot = bareSpotIn (e.getContent(), distort.area);
    ASSERT_TRUE (spot.has_value());
    r.menus.clear();
    r.popupOn (e.getContent(), *spot);
    ASSERT_EQ (r.menus.size(), 1u);
    const auto& items = r.menus[0].items;
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].text, "DISTORT");
    EXPECT_EQ (items[1].text, "TURN OFF  (every setting stays)");
    EXPECT_EQ (items[2].text, "RESET DISTORT  (back to the start; UNDO takes it back)");

    const auto stretch = r.p().getRawValue (rows::stretch);
    r.menus[0].answer (items[1].id);
    EXPECT_EQ (r.step(), "DISTORT  OFF");
    EXPECT_EQ (r.said(), "DISTORT  OFF   (EVERY SETTING STAYS)");
    EXPECT_LT (r.p().getRawValue (rows::distort), 0.5f);
    EXPECT_FLOAT_EQ (r.p().getRawValue (rows::stretch), stretch);

    // A control inside the panel has its own (MIDI) menu; outside the panels nothing opens.
    auto* knob = controlOf (e, rows::stretch);
    ASSERT_NE (knob, nullptr);
    r.menus.clear();
    r.popupOn (*knob, { 3, 3 });
    juce::PopupMenu::dismissAllActiveMenus();
    const auto outside = bareSpotIn (e.getContent(), { 0, 0, 1240, 8 });
    ASSERT_TRUE (outside.has_value());
    r.popupOn (e.getContent(), *outside);
    EXPECT_TRUE (r.menus.empty());
}

// The zones each page offers, in their order.
TEST (ActionWiring, ModuleZonesFollowThePage)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    auto& e = *r.editor;
    const struct
    {
        int page;
        const char* titles;
    } cases[] = {
        { OskaGlimmoraEditor::look, "PICTURE|CUT|DISTORT|BEAM|AFTERGLOW|PAPER|COLOR|THE SCREEN" },
        { OskaGlimmoraEditor::react, "PICTURE|CUT|COLOR|THE SCREEN" },
        { OskaGlimmoraEditor::ears, "PICTURE|CUT|COLOR|EARS|LISTEN|THE SCREEN" },
        { OskaGlimmoraEditor::lfo, "PICTURE|CUT|COLOR|THE SCREEN|LFO" },
    };
    for (const auto& c : cases)
    {
        e.showPage (c.page, false);
        juce::StringArray titles;
        for (const auto& zone : e.moduleZones())
        {
            titles.add (zone.title);
            EXPECT_FALSE (zone.area.isEmpty()) << zone.title;
        }
        EXPECT_EQ (titles.joinIntoString ("|"), c.titles);
    }
}

// START's menu and its key, REC's menu, and a menu answered after the editor went.
TEST (ActionWiring, StartKeyAndMenusFollowTheStartSource)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    auto k = r.keys();

    r.popupOn (*k.start, { 2, 2 });
    const auto* sound = itemOf (r.lastMenu().items, "SOUND  (STARTS WHEN SOUND COMES, PAUSES AFTER 4 S OF SILENCE)");
    ASSERT_NE (sound, nullptr);
    r.lastMenu().answer (sound->id);
    EXPECT_EQ (r.p().getSync().start(), 2);
    EXPECT_EQ (r.said(), "START  |  SOUND: THE PICTURE STARTS WITH THE FIRST SOUND (BAR 1) AND PAUSES AFTER 4 S OF SILENCE");
    ActionRig::click (*k.start);
    EXPECT_EQ (r.said(), "START  |  SOUND: IT STARTS WHEN SOUND COMES  |  RIGHT-CLICK: BY HAND");

    r.popupOn (*k.rec, { 2, 2 });
    const auto recMenu = r.lastMenu();
    const auto* last = itemOf (recMenu.items, "SHOW THE LAST FILM");
    ASSERT_NE (last, nullptr);
    EXPECT_FALSE (last->enabled);

    // Answers that arrive after the editor closed do nothing.
    r.popupOn (*k.start, { 2, 2 });
    const auto late = r.lastMenu().answer;
    r.editor = nullptr;
    late (1);
    recMenu.answer (2);
    EXPECT_EQ (r.p().getSync().start(), 2);
}

// "<" and ">" step round the factory list; SAVE writes the chosen name as a preset, asks
// before an extension swap replaces another file; PRESETS lists the user's files and
// loads one as one step that UNDO takes back.
TEST (ActionWiring, PresetKeysStepSaveAndLoad)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    auto k = r.keys();
    const auto folder = OskaGlimmoraProcessor::getUserPresetFolder();
    folder.deleteRecursively();

    ActionRig::click (*k.previous);
    EXPECT_EQ (r.p().getHeld().factoryIndex, 67);
    ActionRig::click (*k.next);
    ActionRig::click (*k.next);
    EXPECT_EQ (r.p().getHeld().factoryIndex, 1);
    EXPECT_EQ (r.said(), "PRESET  |  " + r.p().getHeld().name.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD");
    const auto factoryName = r.p().getHeld().name;

    r.choosers->saveAnswer = folder.getChildFile ("Noche Mía");
    ActionRig::click (*k.save);
    EXPECT_EQ (r.choosers->saveStart, folder.getChildFile (factoryName + ".glimmora"));
    const auto saved = folder.getChildFile (juce::CharPointer_UTF8 ("Noche M\xc3\xad" "a.glimmora"));
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (r.said(), juce::String (juce::CharPointer_UTF8 ("SAVED  |  NOCHE M\xc3\x8d" "A  |  MY PRESETS")));

    // "Otra.xml" would become "Otra.glimmora", which is there: asked, and NO writes nothing.
    const auto other = folder.getChildFile ("Otra.glimmora");
    ASSERT_TRUE (other.replaceWithText ("<OSKA_GLIMMORA/>"));
    r.choosers->saveAnswer = folder.getChildFile ("Otra.xml");
    r.choosers->replace = false;
    ActionRig::click (*k.save);
    EXPECT_EQ (r.choosers->asked, 1);
    EXPECT_EQ (other.loadFileAsString(), "<OSKA_GLIMMORA/>");
    r.choosers->replace = true;
    ActionRig::click (*k.save);
    EXPECT_NE (other.loadFileAsString(), "<OSKA_GLIMMORA/>");

    r.p().loadFactoryPreset (5);
    const auto held = r.p().getHeld();
    const auto knobs = r.p().knobs();
    ActionRig::click (*k.presets);
    const auto* mine = itemOf (r.lastMenu().items, juce::CharPointer_UTF8 ("Noche M\xc3\xad" "a"));
    ASSERT_NE (mine, nullptr);
    EXPECT_NE (itemOf (r.lastMenu().items, "Otra"), nullptr);
    const int before = r.steps();
    r.lastMenu().answer (mine->id);
    EXPECT_EQ (r.p().getHeld().name, juce::String (juce::CharPointer_UTF8 ("Noche M\xc3\xad" "a")));
    EXPECT_EQ (r.said(), juce::String (juce::CharPointer_UTF8 ("PRESET  |  NOCHE M\xc3\x8d" "A")));
    EXPECT_EQ (r.steps(), before + 1);
    r.p().undo();
    EXPECT_EQ (r.p().getHeld().name, held.name);
    EXPECT_EQ (r.p().knobs(), knobs);
    folder.deleteRecursively();
}

// "+ POOL" numbers the copies of a generator; "+ ADD" takes what the chooser gave
// (folders searched), a cancel nothing; the source keys set SOURCE.
TEST (ActionWiring, PoolKeysAddCopiesAndPicturesAndSetTheSource)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    auto k = r.keys();

    for (int copy = 1; copy <= 2; ++copy)
    {
        ActionRig::click (*k.genPool);
        const auto* estallido = itemOf (r.lastMenu().items, "ESTALLIDO");
        ASSERT_NE (estallido, nullptr);
        r.lastMenu().answer (estallido->id);
        EXPECT_EQ (r.said(), "POOL  |  + ESTALLIDO " + juce::String (copy));
        EXPECT_EQ (r.p().getPoolFiles().getLast(), oska::glimmora::media::generatorFile ("ESTALLIDO", copy));
    }

    const auto pictures = freshFolder ("oska-add-pictures");
    for (const auto* name : { "b.png", "a.jpg", "c.webp", "notes.txt" })
        pictures.getChildFile (name).replaceWithText ("x");
    const int pool = r.p().poolSize();
    r.choosers->openAnswer = {};
    ActionRig::click (*k.add);
    EXPECT_EQ (r.p().poolSize(), pool);
    r.choosers->openAnswer = { pictures.getFullPathName() };
    ActionRig::click (*k.add);
    EXPECT_EQ (r.said(), "POOL  |  + 3 FILES  |  READING ...");
    EXPECT_EQ (r.p().poolSize(), pool + 3);
    EXPECT_EQ (r.step(), "POOL  + 3 FILES");

    for (const auto& [key, source] : { std::pair { k.generator, 1 }, { k.both, 2 }, { k.yours, 0 } })
    {
        ActionRig::click (*key);
        EXPECT_EQ ((int) r.p().getRawValue (rows::genSource), source);
    }
    pictures.deleteRecursively();
}

// HEAR through a scripted sound server: the system chosen is heard, shown and kept; a
// failure falls back to the input and keeps "input"; a tap lost by itself says why.
TEST (ActionWiring, HearMenuSwitchesTheSourceAndRemembersIt)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    auto* server = new taprig::FakeBackend();
    r.p().getSystemTap().useBackend (std::unique_ptr<oska::glimmora::media::TapBackend> (server));
    auto k = r.keys();

    ActionRig::click (*k.hear);
    const auto* system = itemOf (r.lastMenu().items, "THE SYSTEM (EVERYTHING IT PLAYS)");
    ASSERT_NE (system, nullptr);
    EXPECT_TRUE (system->enabled);
    EXPECT_TRUE (itemOf (r.lastMenu().items, "THE INPUT (AUDIO SETTINGS)")->ticked);
    r.lastMenu().answer (system->id);
    EXPECT_EQ (k.hear->getButtonText(), "HEAR: THE SYSTEM");
    EXPECT_EQ (r.said(), "HEAR  |  THE SYSTEM");
    EXPECT_EQ (r.editor->getSettings()->hear(), "mac");

    ActionRig::click (*k.hear);
    EXPECT_TRUE (itemOf (r.lastMenu().items, "THE SYSTEM (EVERYTHING IT PLAYS)")->ticked);

    server->failure = oska::glimmora::media::TapFailure::cantOpen;
    r.lastMenu().answer (system->id);
    EXPECT_EQ (k.hear->getButtonText(), "HEAR: THE INPUT");
    EXPECT_TRUE (r.said().startsWith ("HEAR  |  ")) << r.said();
    EXPECT_NE (r.said(), "HEAR  |  THE SYSTEM");
    EXPECT_EQ (r.editor->getSettings()->hear(), "input");

    r.editor->startHear ("mac", "THE SYSTEM", true);
    r.editor->hearLost ("THE SOUND SERVER WENT AWAY");
    EXPECT_EQ (k.hear->getButtonText(), "HEAR: THE INPUT");
    EXPECT_EQ (r.said(), "HEAR  |  THE SOUND SERVER WENT AWAY");
}

// The saved source comes back once the editor is up, and a failure then keeps it saved
// for the next start.
TEST (ActionWiring, TheSavedHearSourceComesBackAtStart)
{
    SKIP_WITHOUT_DISPLAY();
    for (const bool works : { true, false })
    {
        SCOPED_TRACE (works ? "works" : "fails");
        EditorRig::settingsFile().deleteFile();
        {
            oska::glimmora::EditorSettings saved;
            saved.setHear ("mac", "THE SYSTEM");
        }
        ActionRig r (true, false);
        auto* server = new taprig::FakeBackend();
        if (! works)
            server->failure = oska::glimmora::media::TapFailure::cantOpen;
        r.p().getSystemTap().useBackend (std::unique_ptr<oska::glimmora::media::TapBackend> (server));
        ActionRig::settle (50);
        EXPECT_EQ (r.keys().hear->getButtonText(), works ? "HEAR: THE SYSTEM" : "HEAR: THE INPUT");
        EXPECT_EQ (r.editor->getSettings()->hear(), "mac");
        r.p().stopHear();
    }
}

// VIEW: a skin, a nudge said without its plus sign, and the size ticked by the smaller
// fit once the window is wider than the page.
TEST (ActionWiring, ViewMenuSetsSkinNudgeAndReadsTheScale)
{
    SKIP_WITHOUT_DISPLAY();
    const auto skin = oska::glimmora::currentSkin();
    ActionRig r;
    auto& e = *r.editor;
    e.setSize (1490 + 300, 900);
    ActionRig::click (*r.keys().skin);
    ASSERT_FALSE (r.lastMenu().items.empty());
    EXPECT_EQ (r.lastMenu().items[0].text, "OSKA GLIMMORA 0.28.2");
    EXPECT_TRUE (itemOf (r.lastMenu().items, "100 %")->ticked);

    r.lastMenu().answer (1);
    EXPECT_EQ (oska::glimmora::currentSkin(), oska::glimmora::Skin::nocturno);
    r.lastMenu().answer (43);
    EXPECT_EQ (r.p().getSync().nudge(), 5);
    EXPECT_EQ (r.said(), "SYNC  |  NUDGE 5 MS");
    r.lastMenu().answer (44);
    EXPECT_EQ (r.p().getSync().nudge(), 0);
    e.applySkin (skin);
}

// WORDS opens the dialog over the editor; its KEEP sets the words and says so.
TEST (ActionWiring, WordsKeyOpensTheDialogWhoseKeepSetsTheWords)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    r.show();
    ActionRig::click (*r.keys().words);
    auto* dialog = dynamic_cast<oska::glimmora::actions::WordsDialog*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);
    dialog->getEditor().setText ("NIEVE SOBRE EL MAR");
    dialog->exitModalState (1);
    ActionRig::settle (50);
    EXPECT_EQ (r.p().words(), "NIEVE SOBRE EL MAR");
    EXPECT_TRUE (r.said().startsWith ("WORDS  |  KEPT  |  ")) << r.said();
}

// COLOR MOOD brings its palette and BLOOM in the one step UNDO takes back, and the
// PALETTE box follows; a palette chosen is a step of its own.
TEST (ActionWiring, ColourBoxesMakeOneNamedStepEach)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    auto k = r.keys();
    const int noche = oska::glimmora::getColorMoodNames().indexOf ("NOCHE");
    ASSERT_GT (noche, 0);
    const auto inNoche = oska::glimmora::palettesInMood (noche);
    ASSERT_FALSE (inNoche.empty());
    // A palette of another mood, other than the one set now.
    int outside = 0;
    while (std::find (inNoche.begin(), inNoche.end(), outside) != inNoche.end()
           || outside == (int) r.p().getRawValue (rows::colorPalette))
        ++outside;
    k.palette->setSelectedId (outside + 1, juce::sendNotificationSync);
    EXPECT_EQ ((int) r.p().getRawValue (rows::colorPalette), outside);
    EXPECT_EQ (r.step(), "PALETTE  " + oska::glimmora::getColorPaletteNames()[outside]);
    const auto before = r.p().knobs();

    k.colorMood->setSelectedId (noche + 1, juce::sendNotificationSync);
    EXPECT_EQ (r.step(), "COLOR MOOD  NOCHE");
    EXPECT_EQ ((int) r.p().getRawValue (rows::colorPalette), inNoche.front());
    EXPECT_EQ (k.palette->getSelectedId(), inNoche.front() + 1);
    EXPECT_NEAR (r.p().getRawValue (rows::bloom), oska::glimmora::moodBloom (noche), 1e-4);
    r.p().undo();
    EXPECT_EQ (r.p().knobs(), before);
}

// PROJECT and a double-click on the picture project on the one display in kiosk mode;
// the window's own close is posted, and one that finds it gone changes nothing; a
// display chosen while nothing is projected waits for PROJECT.
TEST (ActionWiring, ProjectKeyAndDoubleClickProject)
{
    SKIP_WITHOUT_DISPLAY();
    ActionRig r;
    r.show();
    auto& e = *r.editor;
    auto k = r.keys();

    ActionRig::click (*k.project);
    ASSERT_NE (e.getProjector(), nullptr);
    EXPECT_FALSE (e.getProjector()->isPresenting());
    EXPECT_TRUE (k.project->getToggleState());
    EXPECT_TRUE (r.said().startsWith ("PROJECT  |  DISPLAY 1  |  BACK (TOP LEFT, MOVE THE MOUSE)")) << r.said();

    auto close = e.getProjector()->onClose;
    close();
    EXPECT_NE (e.getProjector(), nullptr);
    ActionRig::settle (30);
    EXPECT_EQ (e.getProjector(), nullptr);
    EXPECT_EQ (r.said(), "PROJECT  |  OFF");
    close();
    ActionRig::settle (30);
    EXPECT_EQ (e.getProjector(), nullptr);

    doubleClickAt (e.getScreenView(), { 20.0f, 20.0f });
    ASSERT_NE (e.getProjector(), nullptr);
    e.toggleProjector();

    r.popupOn (*k.project, { 2, 2 });
    const auto& items = r.lastMenu().items;
    ASSERT_GE (items.size(), 2u);
    EXPECT_TRUE (items[1].ticked);
    if (juce::Desktop::getInstance().getDisplays().displays.size() == 1)
    {
        EXPECT_FALSE (itemOf (items, "PLUG IN A PROJECTOR OR A SECOND SCREEN: THE PICTURE GOES THERE, THE APP STAYS HERE")
                          ->enabled);
    }
    r.lastMenu().answer (1);
    EXPECT_EQ (r.said(), "PROJECT  |  DISPLAY 1  |  PRESS PROJECT");
    EXPECT_EQ (e.getProjector(), nullptr);
}

namespace
{
// What ffprobe reads of a film's streams: "codec width height" per stream, one a line.
juce::String filmStreams (const juce::File& film)
{
    juce::ChildProcess probe;
    if (! probe.start (juce::StringArray { "/usr/bin/ffprobe", "-v", "error", "-show_entries",
                                           "stream=codec_name,width,height", "-of", "csv=p=0", film.getFullPathName() },
                       juce::ChildProcess::wantStdOut))
        return {};
    const auto out = probe.readAllProcessOutput().trim();
    probe.waitForProcessToFinish (60000);
    return probe.getExitCode() == 0 ? out : juce::String();
}

// A device's blocks of a steady tone for about this long, the message thread running between.
void feedTone (OskaGlimmoraProcessor& processor, int ms)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms; juce::Time::getMillisecondCounter() < end;)
    {
        for (int i = 0; i < 512; ++i)
            buffer.setSample (0, i, 0.3f * std::sin ((float) i * 0.06f));
        buffer.copyFrom (1, 0, buffer, 0, 0, 512);
        processor.processBlock (buffer, midi);
        EditorRig::settle (10);
    }
}
}

// REC twice in the standalone: a film of the picture and the sound in the videos folder,
// reported with its length once finished and shown by the file manager, started with an
// argument list (the stand-in is no shell).
TEST (ActionWiring, RecTwiceFilmsThePictureAndTheSoundAndShowsTheFilm)
{
    SKIP_WITHOUT_DISPLAY();
    if (! juce::File ("/usr/bin/ffprobe").existsAsFile())
        GTEST_SKIP() << "ffprobe is needed to read the film back";
    XdgOpenStub fileManager;
    ActionRig r;
    r.p().prepareToPlay (48000.0, 512);
    r.show();
    ASSERT_TRUE (oska::testing::pumpUntil ([&] { return r.editor->getScreenView().framesRendered() > 2; }, 60000));
    auto& rec = *r.keys().rec;

    ActionRig::click (rec);
    EXPECT_TRUE (r.p().isRecording()) << r.said();
    EXPECT_TRUE (r.said().startsWith ("REC  |  FILMING THE PICTURE AND THE SOUND  |  "
                                      + oska::glimmora::actions::filmFolderText() + " / GLIMMORA "))
        << r.said();
    feedTone (r.p(), 1300);
    ActionRig::click (rec);
    EXPECT_EQ (r.said(), "REC  |  STOPPED  |  FINISHING THE FILM ...");

    ASSERT_TRUE (oska::testing::pumpUntil ([&] { return r.said().startsWith ("FILM SAVED"); }, 60000)) << r.said();
    const auto film = r.editor->getLastFilm();
    EXPECT_EQ (film.getParentDirectory(), oska::glimmora::actions::filmFolder());
    EXPECT_EQ (r.said(), oska::glimmora::actions::filmFinishedText (true, film, 1));
    EXPECT_EQ (filmStreams (film), "h264,1280,720\naac");
    EXPECT_EQ (fileManager.waitForArguments(), "[" + film.getParentDirectory().getFullPathName() + "]\n");

    // The REC menu offers the film now.
    r.popupOn (rec, { 2, 2 });
    const auto* last = itemOf (r.lastMenu().items, "SHOW THE LAST FILM  (" + film.getFileName() + ")");
    ASSERT_NE (last, nullptr);
    EXPECT_TRUE (last->enabled);
    film.deleteFile();
    r.p().releaseResources();
}
