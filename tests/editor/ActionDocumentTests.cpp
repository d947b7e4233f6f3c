/*
 * Runs the editor's menu and button actions on a real processor and checks three things after
 * each: the line of text returned for the user, the values that changed, and the undo history.
 * Most tests set a scene through Rig, call one action, compare, then undo to show that everything
 * the action changed comes back in a single step. Refused or empty choices are checked the other
 * way round, by a step count that stays put. Some tests use the processor's own preset folder and
 * words file or mount small disks over them, so they clear up or start from an emptied folder.
 */
#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/ColourWords.h"
#include "glimmora/editor/HearMenu.h"
#include "glimmora/editor/KeepBlend.h"
#include "glimmora/editor/ModuleMenu.h"
#include "glimmora/editor/PoolActions.h"
#include "glimmora/editor/PresetActions.h"
#include "glimmora/editor/RandomActions.h"
#include "glimmora/media/Media.h"
#include "glimmora/state/StepNames.h"

#include "common/DiskCases.h"
#include "common/FakeTapBackend.h"
#include "engine/ProcessorRig.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace actions = oska::glimmora::actions;
namespace rows = oska::glimmora::rows;

namespace
{
// A standalone processor and what its undo history holds.
struct Rig
{
    std::unique_ptr<OskaGlimmoraProcessor> processor = makeProcessor (true);
    // Bound to the object above, so processor has to stay declared first: members are initialised
    // in the order of their declaration.
    OskaGlimmoraProcessor& p = *processor;

    juce::String lastStep() const
    {
        // The undo manager names the step the next undo would take back, so after an undo this
        // gives the step before it.
        return oska::glimmora::stepLabel (p.getUndoManager().getUndoDescription());
    }
    // Counts the steps that can still be undone; tests take it before and after an action to show
    // that a refused one added nothing.
    int steps() const { return p.getUndoManager().getUndoDescriptions().size(); }
    float raw (int row) const { return p.getRawValue (row); }
    void set (int row, float value)
    {
        setRow (p, row, value);
        p.flushParameters();
    }
    // One block, so that what the sound used last is there to read.
    void block()
    {
        // A new AudioBuffer holds undefined samples, hence the clear. The 256 samples match the
        // block size given to prepareToPlay() in the test that runs a block.
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }
};

juce::File presetFolder()
{
    // Deletes whatever the processor's own preset folder holds, so a run depends on the separate
    // home folder that the shared test main sets up before the tests start.
    auto folder = OskaGlimmoraProcessor::getUserPresetFolder();
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}
}

// ORIGINAL, BACK TO RANDOM, ORIGINAL: three named steps, the held preset following.
TEST (RandomActions, OriginalSwapsBetweenTheKnobsBeforeAndTheRollEachAsOneStep)
{
    Rig r;
    // Seeded before the roll, so that the test does not hang on chance.
    r.p.setRandomSeed (7);
    r.p.loadFactoryPreset (3);
    const auto presetName = r.p.getHeld().name;
    const auto before = r.p.knobs();

    auto key = actions::rollFromDock (r.p, { "CUT", "COLOR" }, 0.6f);
    // The flag back tells which way the next press goes: false while the roll shows, true once
    // ORIGINAL has brought the earlier knobs back.
    EXPECT_TRUE (key.show);
    EXPECT_FALSE (key.back);
    EXPECT_EQ (key.note, "RANDOM  CUT COLOR   (THE POOL, WHAT THE EARS HEAR, QUIETO, TEMPO AND VAIVEN NEVER CHANGE)");
    // The roll gets a name of its own, so that the checks below can see the held preset change
    // sides together with the knobs.
    r.p.setHeld ({ "ROLLED", 0 });
    const auto rolled = r.p.knobs();
    // Had the roll moved nothing, the comparisons with before and rolled further down would pass
    // without proving a swap.
    ASSERT_NE (rolled, before);

    key = actions::pressOriginal (r.p);
    EXPECT_TRUE (key.back);
    EXPECT_EQ (key.note, "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED");
    EXPECT_EQ (r.lastStep(), "ORIGINAL");
    EXPECT_EQ (r.p.knobs(), before);
    EXPECT_EQ (r.p.getHeld().name, presetName);

    // A knob turned while ORIGINAL shows is not what BACK TO RANDOM brings back.
    r.set (rows::stretch, 0.91f);
    key = actions::pressOriginal (r.p);
    EXPECT_FALSE (key.back);
    EXPECT_EQ (key.note, "BACK TO THE ROLL");
    EXPECT_EQ (r.lastStep(), "BACK TO RANDOM");
    // The 0.91 set on the ORIGINAL side is gone: the press restores the knobs stored when that
    // side was entered, not the present ones.
    EXPECT_EQ (r.p.knobs(), rolled);
    EXPECT_EQ (r.p.getHeld().name, "ROLLED");

    // Knobs turned while the roll shows become the roll ORIGINAL comes back to.
    r.set (rows::melt, 0.42f);
    // These are the rolled knobs with melt at 0.42. The first press below stores them as the new
    // roll, and the second has to bring them back.
    const auto turned = r.p.knobs();
    actions::pressOriginal (r.p);
    EXPECT_EQ (r.lastStep(), "ORIGINAL");
    actions::pressOriginal (r.p);
    EXPECT_EQ (r.p.knobs(), turned);

    // Each swap is one step: UNDO walks them back, name and all.
    r.p.undo();
    // The two undos take back the last two presses, BACK TO RANDOM and then ORIGINAL, which leaves
    // the earlier BACK TO RANDOM on top and the roll's name held.
    r.p.undo();
    EXPECT_EQ (r.lastStep(), "BACK TO RANDOM");
    EXPECT_EQ (r.p.getHeld().name, "ROLLED");

    // A memory forgotten a moment before: nothing moves and the key hides.
    r.p.getRandomMemory().forget();
    const auto now = r.p.knobs();
    // The count is taken after forget(), so it measures the press alone.
    const int stepsBefore = r.steps();
    key = actions::pressOriginal (r.p);
    EXPECT_FALSE (key.show);
    EXPECT_EQ (r.p.knobs(), now);
    EXPECT_EQ (r.steps(), stepsBefore);
}

// Drives the module menu by item id: 100 flips the switch row given last, 1 resets the rows of the
// module, and 0 stands for a menu closed without a choice. The same calls show that a choice makes
// one undo step and that a reset of values already at their defaults makes none.
TEST (ModuleActions, AChoiceIsOneNamedStepAndAResetThatChangesNothingIsNone)
{
    Rig r;
    r.set (rows::stretch, 0.8f);
    // The rows a reset covers. The shorter list passed after it names the switch, so OFF changes
    // distort and leaves stretch at 0.8.
    const std::vector<int> distortRows { rows::distort, rows::stretch, rows::slit };

    EXPECT_EQ (actions::chooseModuleItem (r.p, 100, "DISTORT", distortRows, { rows::distort }),
               "DISTORT  OFF   (EVERY SETTING STAYS)");
    EXPECT_EQ (r.lastStep(), "DISTORT  OFF");
    EXPECT_EQ (r.raw (rows::distort), 0.0f);
    EXPECT_FLOAT_EQ (r.raw (rows::stretch), 0.8f);

    EXPECT_EQ (actions::chooseModuleItem (r.p, 1, "DISTORT", distortRows, { rows::distort }),
               "RESET  DISTORT   (UNDO TAKES IT BACK)");
    EXPECT_EQ (r.raw (rows::distort), 1.0f);
    EXPECT_FLOAT_EQ (r.raw (rows::stretch), 0.25f);
    // One undo has to restore both rows, stretch from 0.25 to 0.8 and distort from 1 to 0, which
    // shows that the reset was a single step.
    r.p.undo();
    EXPECT_FLOAT_EQ (r.raw (rows::stretch), 0.8f);
    EXPECT_EQ (r.raw (rows::distort), 0.0f);
    // Redo puts the defaults back, so that the next reset finds nothing to change.
    r.p.redo();

    const int steps = r.steps();
    actions::chooseModuleItem (r.p, 1, "DISTORT", distortRows, { rows::distort });
    EXPECT_EQ (r.steps(), steps);
    EXPECT_EQ (actions::chooseModuleItem (r.p, 0, "DISTORT", distortRows, { rows::distort }), "");

    // The same id switches the other way here: quieto goes from off to on, and the text follows
    // the new state.
    EXPECT_EQ (actions::chooseModuleItem (r.p, 100, "PICTURE", { rows::quieto }, { rows::quieto }),
               "QUIETO  ON   (UNDO TAKES IT BACK)");
    EXPECT_EQ (r.raw (rows::quieto), 1.0f);
}

// A user preset with and without LOCKS: values, locks and name as one step, SOURCE and
// GENERATOR left as they are; files that are no preset change nothing and say so.
TEST (PresetActions, AUserPresetLoadsAsOneStepAndABadOneChangesNothing)
{
    Rig r;
    const auto folder = presetFolder();

    oska::glimmora::LockTable locks;
    // One lock, on step index 2 for melt; locksOn (2) therefore reads 1 when the locks are there
    // and 0 when they are gone.
    locks.steps[2][(size_t) rows::melt] = 0.7f;
    // beginStep() comes before swapLocks() so that the lock change lands in a named step of its
    // own.
    r.p.beginStep ("LOCKS");
    r.p.swapLocks (locks);
    r.set (rows::stretch, 0.66f);
    r.set (rows::genSource, 1.0f);
    const auto withLocks = folder.getChildFile ("Con Llaves.glimmora");
    ASSERT_TRUE (actions::savePreset (r.p, withLocks).startsWith ("SAVED  |  CON LLAVES"));

    // Each value now differs from the file just saved, so a load that skips a row or wrongly
    // writes one shows: stretch must return to 0.66, while genSource stays 2 and generator stays
    // 5.
    r.set (rows::stretch, 0.1f);
    r.set (rows::genSource, 2.0f);
    r.set (rows::generator, 5.0f);
    r.p.beginStep ("NO LOCKS");
    r.p.swapLocks ({});
    r.p.setHeld ({ "Before", 4 });

    auto files = actions::userPresetFiles (folder);
    ASSERT_EQ (files.size(), 1);
    // File ids start at 1000 and the rest is the place in the list: 1000 is files[0], and 1001
    // further down is files[1].
    EXPECT_EQ (actions::presetChosen (r.p, 1000, files), "PRESET  |  CON LLAVES");
    EXPECT_EQ (r.lastStep(), "PRESET  Con Llaves");
    EXPECT_FLOAT_EQ (r.raw (rows::stretch), 0.66f);
    EXPECT_EQ (r.p.locksOn (2), 1);
    EXPECT_EQ (r.p.getHeld(), (oska::glimmora::Held { "Con Llaves", 0 }));
    EXPECT_EQ (r.raw (rows::genSource), 2.0f);
    EXPECT_EQ (r.raw (rows::generator), 5.0f);

    // A single undo has to bring back the knob, the locks and the held name together; three
    // separate steps would restore just one of them here.
    r.p.undo();
    EXPECT_FLOAT_EQ (r.raw (rows::stretch), 0.1f);
    EXPECT_EQ (r.p.locksOn (2), 0);
    EXPECT_EQ (r.p.getHeld(), (oska::glimmora::Held { "Before", 4 }));

    // A file without LOCKS clears every lock in the same step.
    auto tree = juce::ValueTree::fromXml (withLocks.loadFileAsString());
    // The second file is the saved one less its LOCKS child, so the two loads differ in that part
    // alone.
    tree.removeChild (tree.getChildWithName ("LOCKS"), nullptr);
    const auto without = folder.getChildFile ("sin.glimmora");
    ASSERT_TRUE (without.replaceWithText (tree.toXmlString()));
    // The undo above left step 2 without locks. They are put back first, since clearing an empty
    // table would show nothing.
    r.p.beginStep ("LOCKS AGAIN");
    r.p.swapLocks (locks);
    files = actions::userPresetFiles (folder);
    EXPECT_EQ (actions::presetChosen (r.p, 1001, files), "PRESET  |  SIN");
    EXPECT_EQ (r.p.locksOn (2), 0);
    r.p.undo();
    EXPECT_EQ (r.p.locksOn (2), 1);

    // Five thousand elements opened and not closed: both deeply nested and malformed.
    const auto deep = juce::String::repeatedString ("<a>", 5000);
    for (auto [name, content] : { std::pair { "empty", juce::String() }, { "text", juce::String ("just words") },
                                  { "other", juce::String ("<?xml version=\"1.0\"?><OTHER_PRODUCT a=\"1\"/>") },
                                  { "deep", deep },
                                  { "nan", juce::String ("<OSKA_GLIMMORA><PARAM id=\"stretch\" value=\"nan\"/></OSKA_GLIMMORA>") } })
    {
        SCOPED_TRACE (name);
        const auto bad = folder.getChildFile (juce::String (name) + ".glimmora");
        ASSERT_TRUE (bad.replaceWithText (content));
        const auto knobs = r.p.knobs();
        const int steps = r.steps();
        // A list of one, so that id 1000 means this file whatever else lies in the folder.
        const juce::Array<juce::File> one { bad };
        const auto said = actions::presetChosen (r.p, 1000, one);
        // Either outcome is accepted, but each has its own rule: a refused file leaves knobs and
        // history untouched, and an accepted one, even with "nan" in it, leaves finite values.
        if (said.startsWith ("PRESET  |  CAN'T READ"))
        {
            EXPECT_EQ (said, "PRESET  |  CAN'T READ " + juce::String (name).toUpperCase());
            EXPECT_EQ (r.p.knobs(), knobs);
            EXPECT_EQ (r.steps(), steps);
        }
        else
        {
            // A file the reader takes must still leave every value finite.
            for (const float v : r.p.knobs())
                EXPECT_TRUE (std::isfinite (v));
        }
        bad.deleteFile();
    }
    folder.deleteRecursively();
}

TEST (PresetActions, SaveWritesTheStateAndAFailedOneKeepsTheNameShown)
{
    Rig r;
    const auto folder = presetFolder();
    r.p.setHeld ({ "Old", 3 });
    // The literal is split after \xa1 because a hex escape takes in every hex digit that follows,
    // and the "fa" of "faga" would be read as part of it.
    const auto file = folder.getChildFile (juce::String (juce::CharPointer_UTF8 ("R\xc3\xa1" "faga Propia.glimmora")));
    // The message is in capitals, with the accented letter raised too, which relies on the UTF-8
    // character locale set by the shared test main.
    EXPECT_EQ (actions::savePreset (r.p, file),
               juce::String (juce::CharPointer_UTF8 ("SAVED  |  R\xc3\x81" "FAGA PROPIA  |  MY PRESETS")));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), file.getFileNameWithoutExtension());
    // Saving leaves the factory index at 3, unlike loading a user preset, which sets it to 0.
    EXPECT_EQ (r.p.getHeld().factoryIndex, 3);
    // With the extension taken off nothing is left, so there is no name to save under.
    EXPECT_EQ (actions::savePreset (r.p, folder.getChildFile (".glimmora")), "SAVE  |  A PRESET NEEDS A NAME");

    // The extension swap that lands on another file asks first.
    ASSERT_TRUE (folder.getChildFile ("Noche.glimmora").create().wasOk());
    // Noche.xml would become Noche.glimmora, which exists. A file that already has the extension
    // is not swapped, and Alba.glimmora is not there to be overwritten.
    EXPECT_TRUE (actions::swapLandsOnAnotherFile (folder.getChildFile ("Noche.xml")));
    EXPECT_FALSE (actions::swapLandsOnAnotherFile (folder.getChildFile ("Noche.glimmora")));
    EXPECT_FALSE (actions::swapLandsOnAnotherFile (folder.getChildFile ("Alba.xml")));

    // GTEST_SKIP leaves the test at once, so the checks that need no mount stand above it.
    if (! oska::testing::SmallDisk::canMount())
        GTEST_SKIP() << "a read-only folder needs root to mount";
    oska::testing::SmallDisk disk (folder);
    ASSERT_TRUE (disk.isMounted());
    // Permission bits do not stop root from writing, but a read-only mount does. The disk is
    // mounted over the preset folder, so the same path now refuses the file.
    disk.makeReadOnly();
    r.p.setHeld ({ "Kept", 2 });
    const auto refused = folder.getChildFile ("New.glimmora");
    EXPECT_EQ (actions::savePreset (r.p, refused), "SAVE  |  CAN'T WRITE " + refused.getFullPathName() + ": THE DISK IS READ-ONLY");
    // The held preset may change after a successful write alone; otherwise the editor would show
    // the name of a file that does not exist.
    EXPECT_EQ (r.p.getHeld(), (oska::glimmora::Held { "Kept", 2 }));
    EXPECT_FALSE (refused.exists());
}

TEST (WordsActions, ForgetEmptiesTheFileItCannotDeleteAndSaysWhenItCannotDoEither)
{
    Rig r;
    const auto file = OskaGlimmoraProcessor::getWordsFile();
    EXPECT_TRUE (actions::keepWords (r.p, "luz de agua").startsWith ("WORDS  |  KEPT  |  3 WORDS REMEMBERED ON THIS COMPUTER"));
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (actions::forgetWords (r.p), "WORDS  |  FORGOTTEN: DESCIFRE REMEMBERS NOTHING YOU TYPED");
    EXPECT_FALSE (file.exists());
    // Forgetting empties the remembered words and deletes the file, but the words in use now stay
    // as they are.
    EXPECT_EQ (r.p.rememberedWords()->size(), 0);
    EXPECT_EQ (r.p.words(), "luz de agua");

    if (! oska::testing::SmallDisk::canMount())
        GTEST_SKIP() << "an undeletable words file needs root to mount";

    // A file that is a mount point can't be deleted, only emptied where it stands.
    actions::keepWords (r.p, "otra vez");
    const auto over = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("words", ".txt");
    ASSERT_TRUE (over.replaceWithText ("AGUA\nLUZ\n"));
    // Linux refuses to unlink a file that something is mounted on, yet writes still go through to
    // it, which gives a file that can be emptied but not deleted.
    ASSERT_EQ (::mount (over.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8(), nullptr, MS_BIND, nullptr), 0);
    EXPECT_EQ (actions::forgetWords (r.p), "WORDS  |  FORGOTTEN: DESCIFRE REMEMBERS NOTHING YOU TYPED");
    EXPECT_EQ (file.getSize(), 0);
    ::umount2 (file.getFullPathName().toRawUTF8(), MNT_DETACH);
    // Deleted after the unmount, when the words file is its own again.
    over.deleteFile();

    // On a read-only disk neither works, and neither does KEEP's writing.
    const auto folder = file.getParentDirectory();
    actions::keepWords (r.p, "tercera");
    // Read before the mount, which hides the folder and everything in it.
    const auto kept = file.loadFileAsString();
    {
        oska::testing::SmallDisk disk (folder);
        ASSERT_TRUE (disk.isMounted());
        // The words file is written again on the new disk before that turns read-only, so that
        // there is something to forget.
        ASSERT_TRUE (file.replaceWithText (kept));
        disk.makeReadOnly();
        EXPECT_EQ (actions::forgetWords (r.p), "WORDS  |  COULDN'T FORGET  |  " + file.getFullPathName());
        // KEEP has two parts, and the message reports both: the words are taken over in the
        // processor even though the file can't be written.
        EXPECT_EQ (actions::keepWords (r.p, "cuarta vez"),
                   "WORDS  |  KEPT  |  CAN'T WRITE " + file.getFileName().toUpperCase() + ": THE DISK IS READ-ONLY");
        EXPECT_EQ (r.p.words(), "cuarta vez");
    }
}

TEST (ColourActions, AMoodBringsItsPaletteAndBloomInOneStepAndTheSameValueMakesNone)
{
    Rig r;
    // Looked up by name. The check that follows rules out -1 for a missing name and also 0, the
    // mood the processor starts with, which would be no change.
    const int noche = oska::glimmora::getColorMoodNames().indexOf ("NOCHE");
    ASSERT_GT (noche, 0);
    const auto palettes = oska::glimmora::palettesInMood (noche);
    int other = 0;
    // Finds the lowest palette index outside the mood, for example 2 when the mood holds 0, 1 and
    // 4, so that choosing the mood has to move the palette.
    while (std::find (palettes.begin(), palettes.end(), other) != palettes.end())
        ++other;
    r.set (rows::colorPalette, (float) other);

    // Counted after the scene is set, so the one step expected below is that of the mood alone,
    // though it writes mood, palette and bloom.
    const int steps = r.steps();
    // Menu ids are the index plus one, because a JUCE menu returns 0 when it is closed without a
    // choice.
    ASSERT_TRUE (actions::chooseMood (r.p, noche + 1));
    EXPECT_EQ (r.lastStep(), "COLOR MOOD  NOCHE");
    EXPECT_EQ ((int) r.raw (rows::colorPalette), palettes.front());
    EXPECT_NEAR (r.raw (rows::bloom), oska::glimmora::moodBloom (noche), 1e-4f);
    EXPECT_EQ (r.steps(), steps + 1);
    r.p.undo();
    EXPECT_EQ (r.raw (rows::colorMood), 0.0f);
    EXPECT_EQ ((int) r.raw (rows::colorPalette), other);

    // Three choices that change nothing: the palette already set, mood index 0 which is already
    // set, and a closed menu.
    EXPECT_FALSE (actions::choosePalette (r.p, (int) r.raw (rows::colorPalette) + 1));
    EXPECT_FALSE (actions::chooseMood (r.p, 1));
    EXPECT_FALSE (actions::choosePalette (r.p, 0));
    EXPECT_EQ (r.steps(), steps);
    ASSERT_TRUE (actions::choosePalette (r.p, 6));
    // Id 6 is index 5 in the list of names.
    EXPECT_EQ (r.lastStep(), "PALETTE  " + oska::glimmora::getColorPaletteNames()[5]);
}

TEST (KeepActions, KeepPutsTheHeardBlendOnTheKnobsAsOneStep)
{
    Rig r;
    // The processor is prepared before the block further down, with the same block size.
    r.p.prepareToPlay (48000.0, 256);
    EXPECT_EQ (actions::keepVaiven (r.p), juce::String (juce::CharPointer_UTF8 ("VAIV\xc3\x89N IS OFF  |  NOTHING TO KEEP")));

    r.set (rows::stretch, 0.6f);
    // Shore 1 stores stretch at 0.6 before the knob goes down to 0.2, which gives the blend two
    // different ends.
    r.p.takeShoreFromKnobs (1);
    r.set (rows::stretch, 0.2f);
    r.set (rows::vaivenOn, 1.0f);
    r.set (rows::vaivenPosition, 0.25f);
    r.set (rows::vaivenCrossing, 0.0f);   // the ferry at once where the knob says
    // KEEP takes the blend the sound used last, so a block has to run after the position is set
    // and before keepVaiven().
    r.block();
    // The roll fills the random memory, so that the hidden ORIGINAL key below shows that KEEP
    // emptied it.
    actions::rollFromDock (r.p, { "CUT" }, 0.5f);
    const auto rolled = r.p.knobs();

    EXPECT_EQ (actions::keepVaiven (r.p),
               juce::String (juce::CharPointer_UTF8 ("VAIV\xc3\x89N  |  KEPT  |  THE KNOBS ARE THE BLEND NOW (UNDO TAKES IT BACK)")));
    EXPECT_EQ (r.lastStep(), juce::String (juce::CharPointer_UTF8 ("VAIV\xc3\x89N  KEEP")));
    // A quarter of the way from 0.2 to 0.6 is 0.2 + 0.25 * 0.4 = 0.3. The switch and the position
    // then go to 0, as the knobs hold the blend themselves.
    EXPECT_NEAR (r.raw (rows::stretch), 0.3f, 1e-5f);
    EXPECT_EQ (r.raw (rows::vaivenOn), 0.0f);
    EXPECT_EQ (r.raw (rows::vaivenPosition), 0.0f);
    EXPECT_FALSE (actions::originalKeyOf (r.p.getRandomMemory()).show);

    r.p.undo();
    EXPECT_EQ (r.raw (rows::vaivenOn), 1.0f);
    EXPECT_FLOAT_EQ (r.raw (rows::vaivenPosition), 0.25f);
    // KEEP was one step, so one undo returns to the knobs as they stood just before it, roll
    // included.
    EXPECT_EQ (r.p.knobs(), rolled);
}

TEST (PoolActions, AddReportsWhatThePoolTookAndAFullPoolSaysSo)
{
    Rig r;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("pictures", "");
    folder.createDirectory();
    // Empty files will do, since what is checked is which names the pool takes. Padding to three
    // digits makes the order of names the order of numbers.
    for (int i = 0; i < 200; ++i)
        folder.getChildFile ("p" + juce::String (i).paddedLeft ('0', 3) + ".png").create();

    // Of the 200 files the first 64 in name order fit, p000 to p063, and the text reports what was
    // taken rather than what was offered.
    EXPECT_EQ (actions::addChosen (r.p, { folder.getFullPathName() }), "POOL  |  + 64 FILES  |  READING ...");
    const auto pool = r.p.getPoolFiles();
    ASSERT_EQ (pool.size(), 64);
    EXPECT_EQ (pool.getFirst().getFileName(), "p000.png");
    EXPECT_EQ (pool.getLast().getFileName(), "p063.png");
    EXPECT_EQ (r.lastStep(), "POOL  + 64 FILES");

    const int steps = r.steps();
    EXPECT_EQ (actions::addChosen (r.p, { folder.getChildFile ("p100.png").getFullPathName() }), "POOL  |  FULL (64)");
    EXPECT_EQ (actions::addGenerator (r.p, oska::glimmora::getGeneratorNames(), 15), "POOL  |  FULL (64)");
    EXPECT_EQ (r.steps(), steps);
    // The pool is still full here, yet a path with no media is reported as such: an empty find is
    // answered before the lack of room.
    EXPECT_EQ (actions::addChosen (r.p, { folder.getChildFile ("nothing here").getFullPathName() }),
               "POOL  |  NO PICTURES OR VIDEOS THERE");

    // Empties the pool, so that there is room for one file and two generators.
    r.p.swapPool ({});
    EXPECT_EQ (actions::addChosen (r.p, { folder.getChildFile ("p007.png").getFullPathName() }),
               "POOL  |  + 1 FILE  |  READING ...");
    EXPECT_EQ (actions::addGenerator (r.p, oska::glimmora::getGeneratorNames(), 15), "POOL  |  + ESTALLIDO 1");
    // The same generator again gets the next number, which keeps the two entries apart.
    EXPECT_EQ (actions::addGenerator (r.p, oska::glimmora::getGeneratorNames(), 15), "POOL  |  + ESTALLIDO 2");
    EXPECT_EQ (r.lastStep(), "POOL  + ESTALLIDO 2");
    EXPECT_EQ (actions::addGenerator (r.p, oska::glimmora::getGeneratorNames(), 0), "");
    folder.deleteRecursively();
}

// Hearing through a scripted sound server: a failure from the menu falls back to the
// input, and the ticks follow the running tap, never what was asked.
TEST (HearActions, ASwitchFallsBackToTheInputAndTheTicksFollowTheTap)
{
    Rig r;
    // The processor owns the backend from the next line on. The raw pointer stays for scripting it
    // and is good as long as the processor keeps that backend.
    auto* fake = new taprig::FakeBackend();
    r.p.getSystemTap().useBackend (std::unique_ptr<oska::glimmora::media::TapBackend> (fake));
    // The playing process and the application share the number 300 and the name org.radio, so the
    // sound can be traced to a name to show.
    fake->procs = { { 7, 300, "org.radio", true } };
    fake->apps = { { 300, "Radio", "org.radio", "", true } };

    // Asks the processor for a fresh readout on each call, so the result comes from the state of
    // the tap and not from the last choice made.
    const auto current = [&]
    {
        oska::glimmora::EditorReadout out;
        r.p.readout (out);
        return actions::currentHearChoice (out.hearing, out.hearApp);
    };

    auto outcome = actions::switchHear (r.p, actions::kHearSystem, "THE SYSTEM");
    EXPECT_TRUE (outcome.worked);
    EXPECT_EQ (outcome.said, "HEAR  |  THE SYSTEM");
    EXPECT_EQ (current(), actions::kHearSystem);

    const auto apps = r.p.audibleApps();
    ASSERT_EQ (apps.size(), 1u);
    // Id 10 is the first application in the list. The pick is kept and used again below, after its
    // application has gone.
    const auto pick = actions::hearPick (10, apps);
    outcome = actions::switchHear (r.p, pick->choice, pick->name);
    EXPECT_EQ (outcome.said, "HEAR  |  RADIO");
    EXPECT_EQ (current(), "org.radio");

    // The application went before it was picked again.
    fake->procs.clear();
    outcome = actions::switchHear (r.p, pick->choice, pick->name);
    EXPECT_FALSE (outcome.worked);
    EXPECT_EQ (outcome.said, "HEAR  |  PLAY SOMETHING IN IT FIRST, THEN PICK IT");
    EXPECT_EQ (outcome.name, "THE INPUT");
    // A failed switch also changes what is to be remembered: the input, not the application that
    // could not be heard.
    EXPECT_EQ (outcome.remembered, actions::kHearInput);
    EXPECT_EQ (current(), actions::kHearInput);

    // A tap that stops by itself leaves its reason for the tick.
    ASSERT_TRUE (actions::switchHear (r.p, actions::kHearSystem, "THE SYSTEM").worked);
    // The loss comes from the backend with no call to switchHear(), so the readout is where the
    // editor learns of it and of the reason.
    fake->lost (true);
    oska::glimmora::EditorReadout out;
    r.p.readout (out);
    EXPECT_FALSE (out.hearing);
    EXPECT_EQ (actions::hearLostText (out.hearLost), "HEAR  |  THE SOUND SERVER WENT AWAY");

    fake->server = false;
    outcome = actions::switchHear (r.p, actions::kHearSystem, "THE SYSTEM");
    EXPECT_FALSE (outcome.worked);
    EXPECT_FALSE (r.p.hearAvailable());
    // Going back to the input still works with the sound server gone.
    EXPECT_EQ (actions::switchHear (r.p, actions::kHearInput, "THE INPUT").said, "HEAR  |  THE INPUT");
}
