/*
 * Checks the menus of the editor and the plain functions behind them, without opening a menu or an
 * editor. Most tests build a juce::PopupMenu from values, read it back through the menu rig and
 * compare the text, ids and ticks with what is expected. The ids matter as much as the words,
 * because functions such as moduleChoice() and hearPick() turn an id back into an action. The rest
 * covers file names, copy numbers, stepping and the blend arithmetic. Tests that need files make a
 * temporary folder and delete it at their end.
 */
#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/HearMenu.h"
#include "glimmora/editor/KeepBlend.h"
#include "glimmora/editor/ModuleMenu.h"
#include "glimmora/editor/PoolActions.h"
#include "glimmora/editor/PresetActions.h"
#include "glimmora/editor/ProjectorMenu.h"
#include "glimmora/editor/Transport.h"
#include "glimmora/editor/ViewMenu.h"
#include "glimmora/media/Media.h"

#include "common/MenuRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace actions = oska::glimmora::actions;
namespace rows = oska::glimmora::rows;
using oska::glimmora::ValueSet;

namespace
{
// The bytes are given as UTF-8 through CharPointer_UTF8, since a plain char literal is taken by
// juce::String as ASCII. The second escape ends at N because N is no hex digit; a letter from A to
// F in that place would be read as part of the escape.
const juce::String vaivenName = juce::String (juce::CharPointer_UTF8 ("VAIV\xc3\x89N"));

// A full set with each row at its spec's default, so that a test changes just the rows it is
// about.
ValueSet defaults()
{
    ValueSet v {};
    for (int r = 0; r < oska::glimmora::kParamCount; ++r)
        v[(size_t) r] = oska::glimmora::getParamSpec (r).def;
    return v;
}

// One string for a whole menu: headers in square brackets, the id before each item's text, a star
// before the ticked item. A change of order, id or wording therefore shows up in a single
// comparison.
juce::String outlineOf (const juce::PopupMenu& menu) { return menurig::outline (menurig::read (menu)); }

// Picks a name not yet taken, so that a folder left by an earlier run that broke off does not
// bring its files into this one. The caller deletes the folder.
juce::File freshFolder (const juce::String& name)
{
    auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, "");
    f.createDirectory();
    return f;
}

juce::StringArray titles (const std::vector<actions::ModuleZone>& zones)
{
    juce::StringArray t;
    for (const auto& z : zones)
        t.add (z.title);
    return t;
}
}

TEST (ModuleMenus, EachPageHasItsZonesInOrderWithShortTitles)
{
    // The titles are joined in the order moduleZones() returns them, so the order is tested along
    // with the names.
    const auto zones = [] (int page) { return titles (actions::moduleZones ({}, page)).joinIntoString (", "); };
    EXPECT_EQ (zones (0), "PICTURE, CUT, DISTORT, BEAM, AFTERGLOW, PAPER, COLOR, THE SCREEN");
    EXPECT_EQ (zones (1), "PICTURE, CUT, COLOR, EARS, LISTEN, THE SCREEN");
    EXPECT_EQ (zones (3), "PICTURE, CUT, COLOR, " + vaivenName + ", THE SCREEN");
    EXPECT_EQ (zones (4), "PICTURE, CUT, COLOR, THE SCREEN, LFO");
    EXPECT_EQ (zones (6), "PICTURE, CUT, COLOR, THE SCREEN");

    // The short title drops a leading number and whatever follows a bar: "09  LISTEN  |  BARS"
    // becomes "LISTEN". Titles without either, the empty one included, come back as they are.
    for (auto [built, shown] : { std::pair { "03  DISTORT", "DISTORT" }, { "THE SCREEN", "THE SCREEN" },
                                 { "LFO", "LFO" }, { "09  LISTEN  |  BARS", "LISTEN" }, { "", "" } })
        EXPECT_EQ (actions::shortTitle (built), shown) << built;
}

// The items as the knobs stand, and the label and values a choice moves them to.
TEST (ModuleMenus, ItemsReadAsTheSwitchesStandAndChoicesNameTheirStep)
{
    auto v = defaults();
    // The three switches lie five rows apart. Their place in this list, not the row number, gives
    // the menu id and the LFO's number.
    const std::vector<int> lfos { rows::lfoOn, rows::lfoOn + 5, rows::lfoOn + 10 };
    // Turns on the second LFO alone, so that the menu has to read TURN OFF for it and TURN ON for
    // its neighbours.
    v[(size_t) rows::lfoOn + 5] = 1.0f;

    EXPECT_EQ (outlineOf (actions::moduleMenu ("DISTORT", { rows::distort }, v)),
               "[DISTORT]\n100 TURN OFF  (every setting stays)\n1 RESET DISTORT  (back to the start; UNDO takes it back)");
    // Switch items count from 100 in list order whatever their state, which leaves id 1 free for
    // RESET. The second LFO is thus 101.
    EXPECT_EQ (outlineOf (actions::moduleMenu ("LFO", lfos, v)),
               "[LFO]\n100 TURN ON LFO 1\n101 TURN OFF LFO 2  (every setting stays)\n102 TURN ON LFO 3\n"
               "1 RESET LFO  (back to the start; UNDO takes it back)");
    EXPECT_EQ (outlineOf (actions::moduleMenu (vaivenName, { rows::vaivenOn, rows::vaivenTide }, v)),
               "[" + vaivenName + "]\n100 TURN ON " + vaivenName + "\n101 TURN ON TIDE\n1 RESET " + vaivenName
                   + "  (back to the start; UNDO takes it back)");
    // QUIETO holds the picture: its items name it, so that ON never reads as the panel waking.
    EXPECT_EQ (outlineOf (actions::moduleMenu ("PICTURE", { rows::quieto }, v)),
               "[PICTURE]\n100 TURN QUIETO ON\n1 RESET PICTURE  (back to the start; UNDO takes it back)");
    // With no switches to offer, RESET is the one item left.
    EXPECT_EQ (outlineOf (actions::moduleMenu ("COLOR", {}, v)),
               "[COLOR]\n1 RESET COLOR  (back to the start; UNDO takes it back)");

    // A choice by id with the label it must carry, and one row whose value shows that it took
    // effect. For id 101 on the LFO list, 101 - 100 = 1 picks lfoOn + 5; that switch stands at 1,
    // so the choice is "LFO 2  OFF" with the value 0.
    struct Case { int id; juce::String title; std::vector<int> rows, switches; juce::String label; int row; float value; };
    // The next three rows are moved away from where RESET must put them; otherwise the reset cases
    // could pass without anything being changed.
    v[(size_t) rows::stretch] = 0.9f;
    v[(size_t) rows::quieto] = 1.0f;
    v[(size_t) rows::paperOn] = 0.0f;
    for (const auto& c : { Case { 100, "DISTORT", { rows::distort, rows::stretch }, { rows::distort }, "DISTORT  OFF", rows::distort, 0.0f },
                           Case { 101, "LFO", lfos, lfos, "LFO 2  OFF", rows::lfoOn + 5, 0.0f },
                           Case { 100, "PICTURE", { rows::quieto }, { rows::quieto }, "QUIETO  OFF", rows::quieto, 0.0f },
                           // RESET brings a module back on, its default or not ...
                           Case { 1, "PAPER", { rows::paperOn, rows::paper }, { rows::paperOn }, "RESET  PAPER", rows::paperOn, 1.0f },
                           Case { 1, "DISTORT", { rows::distort, rows::stretch }, { rows::distort }, "RESET  DISTORT", rows::stretch,
                                  oska::glimmora::getParamSpec (rows::stretch).def },
                           // ... but lets go of QUIETO.
                           Case { 1, "PICTURE", { rows::quieto }, { rows::quieto }, "RESET  PICTURE", rows::quieto, 0.0f } })
    {
        SCOPED_TRACE (c.label);
        const auto choice = actions::moduleChoice (c.id, c.title, c.rows, c.switches, v);
        ASSERT_TRUE (choice.has_value());
        EXPECT_EQ (choice->label, c.label);
        EXPECT_FLOAT_EQ (choice->values[(size_t) c.row], c.value);
    }
    // Id 0 is what a juce::PopupMenu gives when it is dismissed, so it must choose nothing.
    EXPECT_FALSE (actions::moduleChoice (0, "DISTORT", {}, { rows::distort }, v).has_value());
    // With a single switch the valid switch id is 100; 101 points past the list and must give no
    // choice rather than read beyond it.
    EXPECT_FALSE (actions::moduleChoice (101, "DISTORT", {}, { rows::distort }, v).has_value());
}

// A control counts by its centre, its row found on it or deep inside it, each row once.
TEST (ModuleMenus, TheControlsOfAZoneAreFoundByWhereTheirCentreLies)
{
    juce::Component content, inside, justOut, hidden, twice, holder, plain;
    juce::Component nested;
    content.setBounds (0, 0, 1240, 900);
    // The zone spans x 100 to 300 and y 100 to 200 in the coordinates of the content; the controls
    // below are placed against these edges.
    const actions::ModuleZone zone { "DISTORT", { 100, 100, 200, 100 }, { rows::distort } };

    // Adds a control to the content and records its row in the "midiTarget" property, which is
    // where the collecting code finds it. A target below -1 leaves the property unset.
    const auto put = [&] (juce::Component& c, juce::Rectangle<int> b, int target)
    {
        content.addAndMakeVisible (c);
        c.setBounds (b);
        if (target >= -1)
            c.getProperties().set ("midiTarget", target);
    };
    put (inside, { 100, 100, 40, 40 }, rows::distort);      // the left and top edges are inside
    put (justOut, { 280, 150, 40, 40 }, rows::melt);        // centre at x 300: the right edge is outside
    // Its bounds lie well within the zone, so being invisible is the only reason for tear to be
    // left out.
    put (hidden, { 150, 150, 20, 20 }, rows::tear);
    // Has to come after put(), which makes the control visible.
    hidden.setVisible (false);
    // A second control for the row that the first one already carries; the result must still list
    // distort once.
    put (twice, { 160, 110, 20, 20 }, rows::distort);
    // Gets no row of its own (-2). Its centre, at 210, 120 + 10 = 130, is in the zone, and the row
    // comes from the child nested in it.
    put (holder, { 200, 120, 20, 20 }, -2);
    holder.addAndMakeVisible (nested);
    nested.getProperties().set ("midiTarget", rows::stretch);
    put (plain, { 120, 160, 20, 20 }, 100000);              // an action, not a row

    std::vector<int> found, switches;
    actions::collectModule (content, zone, found, switches);
    // Of the rows placed above, melt (outside), tear (hidden) and 100000 (no row) are absent.
    EXPECT_EQ (found, (std::vector<int> { rows::distort, rows::stretch }));
    EXPECT_EQ (switches, (std::vector<int> { rows::distort }));

    // A zone's own switches stand in for those found; without, the found ones whose id ends in "On".
    const auto own = actions::menuRows (content, { "PICTURE", zone.area, { rows::quieto } });
    EXPECT_EQ (own.switches, (std::vector<int> { rows::quieto }));
    EXPECT_EQ (actions::menuRows (content, { "COLOR", zone.area, {} }).switches, (std::vector<int> { rows::distort }));
}

TEST (Films, NamesTakeTheStartTimeAndANumberWhenTaken)
{
    const auto folder = freshFolder ("films");
    // juce::Time counts months from 0, so the 2 is March.
    const juce::Time start (2026, 2, 1, 21, 7, 5);   // 1 March 2026, 21:07:05 local
    const auto first = actions::filmFile (folder, start);
    EXPECT_EQ (first.getFileName(), "GLIMMORA 2026-03-01 21-07-05.mp4");
    EXPECT_EQ (first.getParentDirectory(), folder);

    ASSERT_TRUE (first.create().wasOk());
    // The plain name counts as the first film, so the first number added is 2.
    EXPECT_EQ (actions::filmFile (folder, start).getFileName(), "GLIMMORA 2026-03-01 21-07-05_2.mp4");
    // Takes the numbers 2 to 100 as well, to show that the search goes on past two digits: the
    // next free name ends in _101.
    for (int n = 2; n <= 100; ++n)
        ASSERT_TRUE (folder.getChildFile ("GLIMMORA 2026-03-01 21-07-05_" + juce::String (n) + ".mp4").create().wasOk());
    EXPECT_EQ (actions::filmFile (folder, start).getFileName(), "GLIMMORA 2026-03-01 21-07-05_101.mp4");
    folder.deleteRecursively();

    // Minutes are not padded, seconds have two digits: 65 is 1 x 60 + 5, shown as 1:05. A negative
    // length reads as 0:00.
    for (auto [seconds, shown] : { std::pair { 65, "1:05" }, { 9, "0:09" }, { 0, "0:00" }, { 600, "10:00" }, { -3, "0:00" } })
        EXPECT_EQ (actions::filmLength (seconds), shown) << seconds;

    // This file is never created. The text takes its name from the path but the folder from
    // filmFolderText(), which is why /x does not appear in it.
    const auto film = juce::File ("/x/GLIMMORA 2026-03-01 21-07-05.mp4");
    EXPECT_EQ (actions::filmFinishedText (true, film, 65),
               "FILM SAVED  |  " + actions::filmFolderText() + " / GLIMMORA 2026-03-01 21-07-05.mp4  |  1:05  |  THE FILE MANAGER SHOWS IT");
    EXPECT_EQ (actions::filmFolderText(), "VIDEOS / OSKA GLIMMORA");
}

TEST (Transport, ThePlayMenuInTheStandaloneAndInAHost)
{
    // Started by hand, and with a tempo of 0, the MIDI CLOCK line names no tempo.
    EXPECT_EQ (outlineOf (actions::playMenu (true, 0, 0.0f)),
               "[WHAT STARTS THE PICTURE]\n* 1 BY HAND  (START / PAUSE, SPACE)\n"
               "2 MIDI CLOCK  (A SEQUENCER'S START / STOP, ITS TEMPO)\n"
               "3 SOUND  (STARTS WHEN SOUND COMES, PAUSES AFTER 4 S OF SILENCE)\n---\n4 BACK TO BAR 1");
    // With the clock chosen the star moves to item 2, the tempo is shown to one decimal, and BACK
    // TO BAR 1 is put in parentheses.
    EXPECT_EQ (outlineOf (actions::playMenu (true, 1, 120.0f)),
               "[WHAT STARTS THE PICTURE]\n1 BY HAND  (START / PAUSE, SPACE)\n"
               "* 2 MIDI CLOCK  (A SEQUENCER'S START / STOP, ITS TEMPO: 120.0 BPM)\n"
               "3 SOUND  (STARTS WHEN SOUND COMES, PAUSES AFTER 4 S OF SILENCE)\n---\n4 (BACK TO BAR 1)");
    // In a host the three ways to start give way to a single line with an id of its own, 9.
    EXPECT_EQ (outlineOf (actions::playMenu (false, 0, 0.0f)),
               "[WHAT STARTS THE PICTURE]\n* 9 (IN A DAW: THE DAW'S PLAY / STOP (AND ITS TEMPO))");

    const auto folder = freshFolder ("lastfilm");
    // Only the path at this point; the file is created further down, between two readings of the
    // menu.
    const auto film = folder.getChildFile ("GLIMMORA 2026-03-01 21-07-05.mp4");
    // Builds the menu anew at each call, since whether the film can be shown depends on the file
    // existing at that moment.
    const auto recMenu = [&] { return outlineOf (actions::recMenu (film)); };
    const auto open = "2 OPEN THE FOLDER  (" + actions::filmFolderText() + ")";
    EXPECT_EQ (recMenu(), "[REC  (1280 x 720, H.264 + AAC)]\n1 (SHOW THE LAST FILM)\n" + open);
    ASSERT_TRUE (film.create().wasOk());
    EXPECT_EQ (recMenu(), "[REC  (1280 x 720, H.264 + AAC)]\n1 SHOW THE LAST FILM  (" + film.getFileName() + ")\n" + open);
    folder.deleteRecursively();
    // No film yet, as an empty juce::File, must read the same as a film whose file is missing.
    EXPECT_EQ (outlineOf (actions::recMenu ({})), "[REC  (1280 x 720, H.264 + AAC)]\n1 (SHOW THE LAST FILM)\n" + open);
}

TEST (Presets, TheMenuHasAHeaderAtEachChangeOfCategoryAndMyPresetsOnlyWithFiles)
{
    const auto& factory = oska::glimmora::getFactoryPresets();
    // The current preset is given by name and factory index. Item ids are the index plus one,
    // because 0 means a dismissed menu, so INIT at index 0 is item 1.
    const auto items = menurig::read (actions::presetMenu (factory, { "INIT", 0 }, {}));
    int react = 0, ticked = 0;
    for (const auto& item : items)
    {
        react += item.header && item.text == "REACT" ? 1 : 0;
        ticked += item.ticked ? 1 : 0;
        EXPECT_NE (item.text, "MY PRESETS");
    }
    // Two REACT headers are expected because the menu keeps the order of the factory list and
    // starts a header at each change of category; it does not gather a category that comes up
    // twice.
    EXPECT_EQ (react, 2);
    EXPECT_EQ (ticked, 1);
    EXPECT_TRUE (menurig::find (items, 1)->ticked);

    // A user preset holds factory index 0 under its own name: nothing is ticked, not even INIT.
    const auto folder = freshFolder ("presets");
    for (auto name : { "b.glimmora", "Alba.glimmora", "cero.glimmora", "not a preset.txt" })
        ASSERT_TRUE (folder.getChildFile (name).create().wasOk());
    // A folder with the preset extension: the listing has to take files only, not everything whose
    // name matches.
    ASSERT_TRUE (folder.getChildFile ("sub.glimmora").createDirectory().wasOk());
    const auto files = actions::userPresetFiles (folder);
    const auto mine = menurig::read (actions::presetMenu (factory, { "Mine", 0 }, files));
    for (const auto& item : mine)
        EXPECT_FALSE (item.ticked) << item.text;
    ASSERT_EQ (mine.back().text, "MY PRESETS");
    // User presets count from 1000, which keeps them apart from the factory ids, and are listed by
    // name without the extension. The text file and the folder are missing from the list.
    EXPECT_EQ (menurig::outline (mine.back().sub), "1000 Alba\n1001 b\n1002 cero");
    folder.deleteRecursively();

    const int n = (int) factory.size();
    // Stepping wraps at both ends: back from 0 gives n - 1, and on from n - 1 gives 0.
    for (auto [current, d, next] : { std::tuple { 0, -1, n - 1 }, { n - 1, 1, 0 }, { 0, 1, 1 }, { 5, -1, 4 } })
        EXPECT_EQ (actions::steppedPreset (current, d, n), next) << current << " " << d;

    // Another extension is replaced and a missing one added, so a preset is saved under .glimmora
    // whatever name was typed.
    EXPECT_EQ (actions::presetTarget (juce::File ("/p/Noche.xml")), juce::File ("/p/Noche.glimmora"));
    EXPECT_EQ (actions::presetTarget (juce::File ("/p/Noche")), juce::File ("/p/Noche.glimmora"));
}

TEST (Pool, CopyNumbersCountOnlyCopiesOfTheSameGenerator)
{
    using oska::glimmora::media::generatorFile;
    // The numbers leave a gap at 2, and the jpg is an ordinary file that merely looks like a ninth
    // copy.
    const juce::Array<juce::File> pool { generatorFile ("ESTALLIDO", 1), generatorFile ("ESTALLIDO", 3),
                                         generatorFile ("SUN", 5), juce::File ("/home/me/ESTALLIDO 9.jpg"),
                                         generatorFile ("TEST CARD", 2) };
    // The next number is the highest in use plus one, not the first gap or the count: ESTALLIDO
    // with 1 and 3 gives 4. A generator without copies starts at 1.
    for (auto [name, n] : { std::pair { "ESTALLIDO", 4 }, { "TERRAIN", 1 }, { "SUN", 6 }, { "TEST CARD", 3 } })
        EXPECT_EQ (actions::copyNumber (pool, name), n) << name;
    EXPECT_EQ (actions::copyNumber ({}, "ESTALLIDO"), 1);

    // Notes each header with the id of the item after it, which pins down where every group
    // begins; a header at the very end would show as "-". Items that are not headers are counted
    // apart.
    const auto items = menurig::read (actions::generatorMenu (oska::glimmora::getGeneratorNames()));
    juce::StringArray headers;
    int count = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].header)
            headers.add (items[i].text + " before " + (i + 1 < items.size() ? juce::String (items[i + 1].id) : "-"));
        else
            ++count;
    EXPECT_EQ (count, 22);
    EXPECT_EQ (headers.joinIntoString (", "), "+ GEN: INTO THE POOL before 1, FROM CORVANE before 10, BROKEN before 13, THEY GROW before 15");
}

TEST (Hear, TheMenuFollowsTheRunningTapAndTheSoundServer)
{
    // Each app has a display name, the id it is chosen by, and whether it is playing. The first
    // plays and the second does not, so the mark must follow Radio alone while the star goes to
    // the chosen app.
    const std::vector<oska::glimmora::SystemTap::App> apps { { "Radio", "org.radio", true }, { "notes", "org.notes", false } };
    EXPECT_EQ (outlineOf (actions::hearMenu (true, apps, actions::currentHearChoice (true, "org.notes"))),
               "[WHAT THE PICTURE HEARS]\n1 THE INPUT (AUDIO SETTINGS)\n2 THE SYSTEM (EVERYTHING IT PLAYS)\n"
               "[ONE APP (LIT = PLAYING NOW)]\n10 RADIO  " + juce::String (juce::CharPointer_UTF8 ("\xe2\x97\x8f")) + "\n* 11 NOTES");
    // A running tap with an empty app name means the whole system; with no apps to list, the
    // header says what to do instead.
    EXPECT_EQ (outlineOf (actions::hearMenu (true, {}, actions::currentHearChoice (true, ""))),
               "[WHAT THE PICTURE HEARS]\n1 THE INPUT (AUDIO SETTINGS)\n* 2 THE SYSTEM (EVERYTHING IT PLAYS)\n"
               "[ONE APP: PLAY SOMETHING IN IT, THEN OPEN THIS AGAIN]");
    // The app is still named here, but the tap is not running, so the star has to stand at THE
    // INPUT.
    EXPECT_EQ (outlineOf (actions::hearMenu (false, apps, actions::currentHearChoice (false, "org.notes"))),
               "[WHAT THE PICTURE HEARS]\n* 1 THE INPUT (AUDIO SETTINGS)\n"
               "2 (THE SYSTEM (NEEDS A PULSEAUDIO OR PIPEWIRE SOUND SERVER))");

    // App ids start at 10, so 11 - 10 = 1 is the second app. The choice carries its id and the
    // name carries the upper-case text of the menu.
    EXPECT_EQ (actions::hearPick (11, apps)->choice, "org.notes");
    EXPECT_EQ (actions::hearPick (11, apps)->name, "NOTES");
    EXPECT_EQ (actions::hearPick (2, apps)->name, "THE SYSTEM");
    // Two apps use up 10 and 11, so 12 is past the list, as it can be when an app has gone; like
    // 0, it picks nothing.
    EXPECT_FALSE (actions::hearPick (12, apps).has_value());
    EXPECT_FALSE (actions::hearPick (0, apps).has_value());
}

TEST (View, SizesFollowTheFreeAreaAndTheNudgeStopsAt80)
{
    actions::ViewState state;
    state.fit = 1.0;       // the free area fits exactly 1.0
    // Slightly off 1.0 on purpose: the tick must allow for a scale that is not exactly the listed
    // size.
    state.scale = 0.995;
    const auto items = menurig::read (actions::viewMenu (state));
    EXPECT_TRUE (menurig::find (items, 14)->enabled);
    // 100 % equals the fit and stays available; 115 % is the first size above it and is disabled
    // with the reason in its text.
    EXPECT_TRUE (menurig::find (items, 14)->ticked);
    EXPECT_EQ (menurig::find (items, 14)->text, "100 %");
    EXPECT_FALSE (menurig::find (items, 15)->enabled);
    EXPECT_EQ (menurig::find (items, 15)->text, "115 %  (BIGGER THAN THIS SCREEN)");
    EXPECT_EQ (menurig::find (items, 18)->text, "175 %  (BIGGER THAN THIS SCREEN)");
    EXPECT_EQ (menurig::find (items, 40)->text, "THE APP: THE PICTURE FOLLOWS AS IT HEARS");
    EXPECT_FALSE (menurig::find (items, 40)->enabled);
    // The SYNC mode items belong to a host; here, in the standalone, item 40 stands in their place
    // as a line that cannot be chosen.
    EXPECT_FALSE (menurig::find (items, 41).has_value());

    // Between two sizes nothing is ticked; in a host the SYNC modes tick.
    state.scale = 1.07;
    state.standalone = false;
    state.syncMode = oska::glimmora::SyncSettings::live;
    int ticked = 0;
    // Ids 12 to 18 are the sizes; the range keeps the ticked SYNC mode out of the count.
    for (const auto& item : menurig::read (actions::viewMenu (state)))
        ticked += item.ticked && item.id >= 12 && item.id <= 18 ? 1 : 0;
    EXPECT_EQ (ticked, 0);
    EXPECT_TRUE (menurig::find (menurig::read (actions::viewMenu (state)), 41)->ticked);

    // At 0 the line has nothing to reset and is disabled. A positive nudge shows its plus sign.
    for (auto [nudge, line, enabled] : { std::tuple { 0, "NUDGE 0 MS", false }, { -5, "NUDGE -5 MS  (CLICK: BACK TO 0)", true },
                                         { 5, "NUDGE +5 MS  (CLICK: BACK TO 0)", true } })
    {
        state.nudge = nudge;
        const auto item = menurig::find (menurig::read (actions::viewMenu (state)), 44);
        EXPECT_EQ (item->text, line);
        EXPECT_EQ (item->enabled, enabled);
    }
    // Item 42 takes 5 ms off, 43 adds 5 and 44 returns to 0. The result is held within -80 to 80:
    // from 75 a step reaches 80, and from 80 it stays there.
    for (auto [nudge, id, after] : { std::tuple { 80, 43, 80 }, { -80, 42, -80 }, { 75, 43, 80 }, { 0, 42, -5 }, { -40, 44, 0 } })
        EXPECT_EQ (actions::nudged (nudge, id), after) << nudge << " " << id;
}

TEST (Projection, TheDisplayMenuTicksWhereTheWindowGoes)
{
    using Display = actions::DisplayInfo;
    // Each display is its area and whether it is the main one, where the app is. Menu ids are the
    // display's index plus one, and -1 stands for no display chosen yet.
    const juce::Array<Display> one { Display { { 0, 0, 1920, 1080 }, true } };
    EXPECT_EQ (outlineOf (actions::displayMenu (one, -1)),
               "[PROJECT ON]\n* 1 DISPLAY 1   1920 x 1080   (THIS ONE: FULL SCREEN)\n"
               "90 (PLUG IN A PROJECTOR OR A SECOND SCREEN: THE PICTURE GOES THERE, THE APP STAYS HERE)");

    // With a second display the default moves to the one that is not the main one.
    const juce::Array<Display> two { Display { { 0, 0, 1280, 720 }, true }, Display { { 1280, 0, 1024, 768 }, false } };
    const auto both = "[PROJECT ON]\n1 DISPLAY 1   1280 x 720   (THIS ONE: FULL SCREEN)\n"
                      "* 2 DISPLAY 2   1024 x 768   (PRESENTER: THE APP STAYS HERE)";
    EXPECT_EQ (outlineOf (actions::displayMenu (two, -1)), both);
    EXPECT_EQ (outlineOf (actions::displayMenu (two, 7)), both);   // a display that went: the default
    // An explicit choice of the main display is kept, although the default would go to the other.
    EXPECT_EQ (actions::projectorDisplayFor (0, two), 0);
    // Compares just the part before the first bar. Index 1 reads as DISPLAY 2, the same numbering
    // as in the menu.
    EXPECT_EQ (actions::projectingText (true, 1).upToFirstOccurrenceOf ("  |", false, false), "PRESENTING ON DISPLAY 2");
}

// KEEP's blend on the route and on the pad, values in the host scale.
TEST (Keep, TheBlendTakesTheRouteOrThePadCorners)
{
    using oska::vaiven::Carry;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // One row for each way of carrying a value: the first and last blend in proportion, the second
    // jumps from one end to the other, the third stays at its base.
    const std::vector<Carry> carries { Carry::linear, Carry::midpoint, Carry::keep, Carry::linear };
    const float base[] = { 0.2f, 0.0f, 0.5f, 0.4f };
    // NaN marks a row this shore does not set; the base value 0.4 is used in its place, so the
    // blend never takes in the NaN.
    const float b[] = { 0.6f, 1.0f, 0.9f, nan };
    const float c[] = { 1.0f, 1.0f, 1.0f, 1.0f };
    // Entries left null are empty shores. On the pad's middle the fourth corner is one of these
    // and counts with the base values.
    std::array<const float*, 8> shores {};
    shores[1] = b;
    shores[2] = c;

    // Route at 0.25: row 0 is 0.2 + 0.25 x (0.6 - 0.2) = 0.3, while row 1 is still at 0 and has
    // jumped to 1 by 0.75. In the pad's middle each corner weighs a quarter: row 0 is 0.05 + 0.15
    // + 0.25 + 0.05 = 0.5, and row 3 is 0.4 x 0.75 + 0.25 = 0.55, since three of its corners use
    // the base.
    struct Case { actions::KeepPoint point; std::array<float, 4> out; const char* what; };
    for (const auto& k : { Case { { false, 0, 0, 2, 0.25f }, { 0.3f, 0.0f, 0.5f, 0.4f }, "route of 2 at 0.25" },
                           Case { { false, 0, 0, 2, 0.75f }, { 0.5f, 1.0f, 0.5f, 0.4f }, "route of 2 at 0.75" },
                           Case { { true, 1, 0, 2, 0 }, { 0.6f, 1.0f, 0.5f, 0.4f }, "the pad at B's corner" },
                           Case { { true, 0.5f, 0.5f, 2, 0 }, { 0.2f * 0.25f + 0.6f * 0.25f + 0.25f + 0.2f * 0.25f, 0.0f, 0.5f,
                                                              0.4f * 0.75f + 0.25f }, "the pad's middle" } })
    {
        SCOPED_TRACE (k.what);
        float out[4] {};
        actions::keepBlend (carries, base, shores, k.point, out);
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR (out[r], k.out[(size_t) r], 1e-6f) << "row " << r;
    }
}
