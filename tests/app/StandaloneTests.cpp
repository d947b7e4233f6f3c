#include "AppRig.h"
#include "common/DiskCases.h"
#include "common/HostileFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sys/wait.h>

using namespace apptest;

namespace
{
// Starts the application with a feed, lets it run for a moment once it listens for
// SIGTERM and quits it so; the wait status, or -1 when it would not quit. The framework
// asserts nothing on the way.
int runOnce (const juce::File& home, const juce::File& feed)
{
    RunningApp app (home, { { "GLIMMORA_FEED", feed.getFullPathName() } });
    if (! app.started() || ! app.waitUntilListening())
        return -1;
    juce::Thread::sleep (1000);
    const int status = app.quit();
    EXPECT_TRUE (app.assertions().isEmpty()) << app.output();
    return status;
}

juce::File settingsFile (const juce::File& home)
{
    return home.getChildFile (".config").getChildFile ("OSKA GLIMMORA.settings");
}

// The state block the shell keeps, as its XML tree.
std::unique_ptr<juce::XmlElement> keptState (const juce::File& home)
{
    const auto settings = juce::parseXML (settingsFile (home));
    if (settings == nullptr)
        return nullptr;
    for (auto* value : settings->getChildIterator())
        if (value->getStringAttribute ("name") == "filterState")
        {
            juce::MemoryBlock block;
            if (! block.fromBase64Encoding (value->getStringAttribute ("val")) || block.getSize() < 9)
                return nullptr;
            return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        }
    return nullptr;
}

juce::File freshHome()
{
    auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("app-home").getNonexistentSibling();
    home.createDirectory();
    return home;
}
}

TEST (Standalone, RunsWithAFeedAndQuitsCleanlyOnSigterm)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    ASSERT_TRUE (juce::File (OSKA_STANDALONE_PATH).existsAsFile()) << OSKA_STANDALONE_PATH;

    const auto feed = makeFeed();
    RunningApp app (freshHome(), { { "GLIMMORA_FEED", feed.getFullPathName() } });
    ASSERT_TRUE (app.started());
    ASSERT_TRUE (app.waitUntilListening()) << "the application did not start within " << kStartSeconds << " s\n" << app.output();

    // Still running a while later: it started and did not fall over.
    juce::Thread::sleep (2000);
    EXPECT_TRUE (app.isRunning()) << app.output();

    const int status = app.quit();
    ASSERT_NE (status, -1) << "the application did not quit within " << kQuitSeconds << " s of SIGTERM";
    EXPECT_TRUE (WIFEXITED (status)) << "ended by signal " << (WIFSIGNALED (status) ? WTERMSIG (status) : 0);
    EXPECT_EQ (WEXITSTATUS (status), 0);
    EXPECT_TRUE (app.assertions().isEmpty()) << app.output();
}

TEST (Standalone, KeepsItsStateAcrossAQuit)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    const auto home = freshHome();
    const auto feed = makeFeed();

    ASSERT_EQ (runOnce (home, feed), 0);
    auto state = keptState (home);
    ASSERT_NE (state, nullptr) << "no state in " << settingsFile (home).getFullPathName();
    ASSERT_TRUE (state->hasTagName ("OSKA_GLIMMORA"));

    // Change what the shell keeps, as a user's session would have, and start again:
    // the second run restores it at start and writes it back at its quit.
    state->getChildByName ("WORDS")->setAttribute ("text", "KEPT ACROSS THE QUIT");
    state->setAttribute ("presetName", "Cometa");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*state, block);
    auto settings = juce::parseXML (settingsFile (home));
    for (auto* value : settings->getChildIterator())
        if (value->getStringAttribute ("name") == "filterState")
            value->setAttribute ("val", block.toBase64Encoding());
    ASSERT_TRUE (settings->writeTo (settingsFile (home)));

    ASSERT_EQ (runOnce (home, feed), 0);
    state = keptState (home);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getChildByName ("WORDS")->getStringAttribute ("text"), "KEPT ACROSS THE QUIT");
    EXPECT_EQ (state->getStringAttribute ("presetName"), "Cometa");
}

// Settings files that the framework's own parser would loop on for ever, or could not read,
// never reach it: the application starts and quits cleanly every time, a file that does not
// read is kept aside whole, and one that reads is written again in the framework's own form.
TEST (Standalone, DamagedSettingsFilesNeverHoldUpTheStart)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    const auto feed = makeFeed();
    struct Case { const char* text; bool keptAside; };
    const Case cases[] = {
        { "<PROPERTIES><?x?>x</PROPERTIES>", false },
        { "<PROPERTIES><VALUE name=\"a\" val=\"1\"/>", true },
        { "\x01\x02 not xml at all", true },
    };

    for (const auto& c : cases)
    {
        const auto home = freshHome();
        const auto settings = settingsFile (home);
        ASSERT_TRUE (settings.getParentDirectory().createDirectory());
        ASSERT_TRUE (settings.replaceWithText (c.text));

        EXPECT_EQ (runOnce (home, feed), 0) << c.text;
        const auto aside = settings.getSiblingFile (settings.getFileName() + ".unreadable");
        EXPECT_EQ (aside.existsAsFile(), c.keptAside) << c.text;
        if (c.keptAside)
        {
            EXPECT_EQ (aside.loadFileAsString(), c.text);
        }
        EXPECT_NE (juce::parseXML (settings), nullptr) << "the shell wrote its settings at the quit";
    }
}

// The shell writes its settings at the quit through the one writer of the user's files:
// on a full, nearly full or read-only disk the settings it had stay byte for byte, and
// a FIFO, a link to the zero device or a folder where they belong is never written into,
// emptied or waited on.
TEST (Standalone, SettingsThatCannotBeWrittenStayAsTheyWere)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    using namespace oska::testing;
    const auto feed = makeFeed();
    const bool allRun = forEachDiskCase ([&] (const DiskCase& c)
    {
        const auto home = juce::File::createTempFile ("glimmora-home");
        ASSERT_TRUE (home.createDirectory());
        const auto settings = settingsFile (home);
        const auto config = settings.getParentDirectory();
        std::optional<SmallDisk> disk;
        if (c.mounts)
        {
            disk.emplace (config);
            ASSERT_TRUE (disk->isMounted());
        }
        ASSERT_TRUE (config.createDirectory());

        juce::XmlElement old ("PROPERTIES");
        auto* value = old.createNewChildElement ("VALUE");
        value->setAttribute ("name", "kept");
        value->setAttribute ("val", "the settings before");
        ASSERT_TRUE (settings.replaceWithText (old.toString()));

        makeCase (c.disk, settings, disk);
        const auto before = whatIsAt (settings);

        EXPECT_EQ (runOnce (home, feed), 0);
        EXPECT_EQ (temporariesIn (config), 0);

        if (c.mounts)
        {
            EXPECT_EQ (whatIsAt (settings), before);
        }
        else
        {
            // What stood there is still there, where it was or kept aside beside it.
            const auto aside = settings.getSiblingFile (settings.getFileName() + ".unreadable");
            EXPECT_TRUE (whatIsAt (settings) == before || whatIsAt (aside) == before) << whatIsAt (settings);
        }

        disk.reset();
        home.deleteRecursively();
    });
    feed.deleteFile();
    if (! allRun)
        GTEST_SKIP() << kNeedsRoot;
}

// Whatever stands where the application reads its settings and the processor its files at
// start, the application starts and quits cleanly: the settings' place is cleared (what
// stood there kept aside, as it was), the processor's files are left as they are.
TEST (Standalone, WhatStandsWhereItsFilesBelongNeverHoldsUpTheStart)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    using namespace oska::test;
    const auto feed = makeFeed();
    for (const auto kind : kHostileKinds)
    {
        const auto home = juce::File::createTempFile ("glimmora-home");
        ASSERT_TRUE (home.createDirectory());
        const auto settings = settingsFile (home);
        const auto words = home.getChildFile (".config/OMBREL WORKS/OSKA GLIMMORA words.txt");
        const auto map = home.getChildFile ("Music/Ombrel Works/OSKA GLIMMORA/MIDI Map.xml");
        ASSERT_TRUE (putHostile (settings, kind, 64u << 20)) << nameOf (kind);
        ASSERT_TRUE (putHostile (words, kind, 2u << 20)) << nameOf (kind);
        ASSERT_TRUE (putHostile (map, kind, 8u << 20)) << nameOf (kind);
        const auto before = whatIsAt (settings);
        const auto wordsBefore = whatIsAt (words), mapBefore = whatIsAt (map);

        EXPECT_EQ (runOnce (home, feed), 0) << nameOf (kind);
        EXPECT_EQ (whatIsAt (settings.getSiblingFile (settings.getFileName() + ".unreadable")), before) << nameOf (kind);
        EXPECT_NE (juce::parseXML (settings), nullptr) << nameOf (kind) << ": the shell wrote its settings at the quit";
        EXPECT_EQ (whatIsAt (words), wordsBefore) << nameOf (kind);
        EXPECT_EQ (whatIsAt (map), mapBefore) << nameOf (kind);
        home.deleteRecursively();
    }
    feed.deleteFile();
}

TEST (Standalone, StartedWithSnapshotsItWritesThem)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    const auto shots = freshHome().getChildFile ("shots");
    ASSERT_TRUE (shots.createDirectory());
    RunningApp app (freshHome(), { { "GLIMMORA_SNAPSHOTS", shots.getFullPathName() }, { "GLIMMORA_SNAP_MS", "50" } });
    ASSERT_TRUE (app.started());

    const bool wrote = waitUntil ([&] { return shots.getChildFile ("page_003.png").existsAsFile() || ! app.isRunning(); },
                                  kStartSeconds)
                    && shots.getChildFile ("page_003.png").existsAsFile();
    EXPECT_NE (app.quit(), -1) << "the application did not quit within " << kQuitSeconds << " s of SIGTERM";
    EXPECT_TRUE (wrote) << "no snapshots from the application\n" << app.output();
    EXPECT_TRUE (shots.getChildFile ("page_000.png").existsAsFile());
    EXPECT_TRUE (shots.getChildFile ("fps.txt").existsAsFile());
    EXPECT_TRUE (app.assertions().isEmpty()) << app.output();
}

namespace
{
// The pool's clips and the values of the given parameters in the state the shell kept.
struct KeptRun
{
    juce::StringArray clips;
    std::map<juce::String, double> values;
};

KeptRun keptRun (const juce::File& home)
{
    KeptRun kept;
    const auto state = keptState (home);
    if (state == nullptr)
        return kept;
    if (const auto* pool = state->getChildByName ("POOL"))
        for (const auto* item : pool->getChildIterator())
            kept.clips.add (juce::File (item->getStringAttribute ("path")).getFileName());
    for (const auto* param : state->getChildWithTagNameIterator ("PARAM"))
        kept.values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
    return kept;
}

// True when the editor's own settings file stores the given key.
bool editorSettingsHold (const juce::File& home, const juce::String& key)
{
    const auto settings = juce::parseXML (home.getChildFile (".config/Ombrel Works/OSKA GLIMMORA.settings"));
    if (settings == nullptr)
        return false;
    for (const auto* value : settings->getChildIterator())
        if (value->getStringAttribute ("name") == key)
            return true;
    return false;
}

// A picture's brightness on a grid of every other pixel, empty when it does not read.
std::vector<float> brightness (const juce::File& png)
{
    std::vector<float> grid;
    const auto picture = juce::ImageFileFormat::loadFrom (png);
    if (! picture.isValid())
        return grid;
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < picture.getHeight(); y += 2)
        for (int x = 0; x < picture.getWidth(); x += 2)
            grid.push_back (pixels.getPixelColour (x, y).getBrightness());
    return grid;
}

double litShare (const std::vector<float>& grid)
{
    const auto lit = std::count_if (grid.begin(), grid.end(), [] (float b) { return b > 0.3f; });
    return grid.empty() ? 0.0 : (double) lit / (double) grid.size();
}

double meanDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs (a[i] - b[i]);
    return sum / (double) a.size();
}

// Runs the application on `home` with a feed, snapshots and the given command line until
// it has written `shots` pictures, then quits it; false when it did not get so far.
bool runWithCommandLine (const juce::File& home, const juce::File& feed, const juce::File& shots,
                         const juce::StringArray& arguments, int pictures)
{
    shots.deleteRecursively();
    shots.createDirectory();
    RunningApp app (home, { { "GLIMMORA_FEED", feed.getFullPathName() }, { "GLIMMORA_SNAPSHOTS", shots.getFullPathName() },
                            { "GLIMMORA_SNAP_MS", "100" } }, arguments);
    const auto last = shots.getChildFile (juce::String::formatted ("page_%03d.png", pictures - 1));
    const bool wrote = app.started() && app.waitUntilListening()
                    && waitUntil ([&] { return last.existsAsFile() || ! app.isRunning(); }, kStartSeconds)
                    && last.existsAsFile();
    EXPECT_EQ (app.quit(), 0) << app.output();
    EXPECT_TRUE (app.assertions().isEmpty()) << app.output();
    return wrote;
}
}

// The application's command line on top of a first run's state: the generators go into the
// pool numbered in order, GENERATOR takes the last one and GLOW its value, while the page it
// shows is not stored; started again the same way it opens the same pool, not a larger one.
TEST (Standalone, TheCommandLineOpensWhatItNames)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    const auto home = freshHome();
    const auto feed = makeFeed();
    const juce::StringArray line { "--gen", "raiz", "--gen", "MOIRE", "--page", "2", "--set", "glow", "0.7" };
    const juce::StringArray clips { juce::String::fromUTF8 ("RA\xc3\x8dZ 1"), juce::String::fromUTF8 ("MOIR\xc3\x89 2") };

    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE (runWithCommandLine (home, feed, home.getChildFile ("shots"), line, 2)) << "run " << run;
        const auto kept = keptRun (home);
        EXPECT_EQ (kept.clips, clips) << "run " << run;
        ASSERT_EQ (kept.values.count ("genType"), 1u);
        EXPECT_EQ (kept.values.at ("genType"), 1.0) << "MOIRÉ";
        EXPECT_NEAR (kept.values.at ("glow"), 0.7, 1e-4);
        EXPECT_FALSE (editorSettingsHold (home, "page"));
    }
    feed.deleteFile();
}

// One generator of each kind named on the command line draws on the picture: a formula
// (MOIRÉ), a field of lines (STRANDS) and one that grows (RAÍZ), each unlike the others
// and unlike the generator a first run shows by itself.
TEST (Standalone, EachKindOfGeneratorNamedDraws)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    // Without a sound device the processor never runs and the picture stays dark.
    if (std::getenv ("OSKA_TEST_PULSE") == nullptr)
        GTEST_SKIP() << "no test sound server (OSKA_TEST_PULSE is unset)";

    const auto feed = makeFeed();
    const char* const names[] = { nullptr, "moire", "strands", "raiz" };
    std::vector<std::vector<float>> pictures;
    for (const auto* name : names)
    {
        const auto home = freshHome();
        const auto shots = home.getChildFile ("shots");
        const auto arguments = name != nullptr ? juce::StringArray { "--gen", name } : juce::StringArray();
        const juce::String label (name != nullptr ? name : "no --gen");
        // A grown picture needs a few seconds of growing.
        ASSERT_TRUE (runWithCommandLine (home, feed, shots, arguments, 40)) << label;
        pictures.push_back (brightness (shots.getChildFile ("page_039.png")));
        EXPECT_GT (litShare (pictures.back()), 0.002) << label;
        home.deleteRecursively();
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT (meanDifference (pictures[a], pictures[b]), 0.01) << a << " and " << b;
    feed.deleteFile();
}
