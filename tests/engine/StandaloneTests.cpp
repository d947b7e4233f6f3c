#include "common/HostileFiles.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "common/DiskCases.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
juce::File makeFeed()
{
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glimmora-standalone-feed.wav");
    file.deleteFile();
    juce::AudioBuffer<float> sound (2, 48000);
    for (int i = 0; i < sound.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            sound.setSample (c, i, 0.5f * std::sin ((float) i * 0.05f) * ((i / 6000) % 2 == 0 ? 1.0f : 0.1f));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
    return file;
}

// Waits up to `seconds` for the child; returns its wait status, or -1 when it is still running.
int waitFor (pid_t child, double seconds)
{
    for (int tries = 0; tries < (int) (seconds * 20.0); ++tries)
    {
        int status = 0;
        if (::waitpid (child, &status, WNOHANG) == child)
            return status;
        juce::Thread::sleep (50);
    }
    return -1;
}
}

#ifdef OSKA_STANDALONE_PATH
namespace
{
// Starts the application, lets it run for a moment and quits it with SIGTERM; the
// wait status, or -1 when it would not quit.
int runOnce (const juce::File& home, const juce::File& feed)
{
    const auto oldHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("GLIMMORA_FEED", feed.getFullPathName().toRawUTF8(), 1);
    const std::string path = juce::File (OSKA_STANDALONE_PATH).getFullPathName().toStdString();
    char* argv[] = { const_cast<char*> (path.c_str()), nullptr };
    pid_t child = -1;
    const int spawned = posix_spawn (&child, path.c_str(), nullptr, nullptr, argv, environ);
    unsetenv ("GLIMMORA_FEED");
    setenv ("HOME", oldHome.toRawUTF8(), 1);
    if (spawned != 0)
        return -1;

    (void) waitFor (child, 2.5);
    ::kill (child, SIGTERM);
    int status = waitFor (child, 20.0);
    if (status == -1)
    {
        ::kill (child, SIGKILL);
        ::waitpid (child, &status, 0);
        return -1;
    }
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
}

TEST (Standalone, KeepsItsStateAcrossAQuit)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display";

    const auto home = juce::File::createTempFile ("glimmora-home");
    ASSERT_TRUE (home.createDirectory());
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

    home.deleteRecursively();
    feed.deleteFile();
}

// Settings files that the framework's own parser would loop on for ever, or could not read,
// never reach it: the application starts and quits cleanly every time, a file that does not
// read is kept aside whole, and one that reads is written again in the framework's own form.
TEST (Standalone, DamagedSettingsFilesNeverHoldUpTheStart)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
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
        const auto home = juce::File::createTempFile ("glimmora-home");
        ASSERT_TRUE (home.createDirectory());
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

        home.deleteRecursively();
    }
    feed.deleteFile();
}

// The shell writes its settings at the quit through the one writer of the user's files:
// on a full, nearly full or read-only disk the settings it had stay byte for byte, and
// a FIFO, a link to the zero device or a folder where they belong is never written into,
// emptied or waited on.
TEST (Standalone, SettingsThatCannotBeWrittenStayAsTheyWere)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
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
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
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
#endif

TEST (Standalone, RunsWithAFeedAndQuitsCleanlyOnSigterm)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display";

#ifndef OSKA_STANDALONE_PATH
    GTEST_SKIP() << "the build does not say where the application is";
#else
    const juce::File binary (OSKA_STANDALONE_PATH);
    ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();

    const auto feed = makeFeed();
    setenv ("GLIMMORA_FEED", feed.getFullPathName().toRawUTF8(), 1);

    const std::string path = binary.getFullPathName().toStdString();
    char* argv[] = { const_cast<char*> (path.c_str()), nullptr };
    pid_t child = -1;
    const int spawned = posix_spawn (&child, path.c_str(), nullptr, nullptr, argv, environ);
    unsetenv ("GLIMMORA_FEED");
    ASSERT_EQ (spawned, 0);

    // Still running after about two seconds: it started and did not fall over.
    EXPECT_EQ (waitFor (child, 2.0), -1);

    ASSERT_EQ (::kill (child, SIGTERM), 0);
    int status = waitFor (child, 20.0);
    if (status == -1)
    {
        ::kill (child, SIGKILL);
        ::waitpid (child, &status, 0);
        FAIL() << "the application did not quit within 20 s of SIGTERM";
    }
    EXPECT_TRUE (WIFEXITED (status)) << "ended by signal " << (WIFSIGNALED (status) ? WTERMSIG (status) : 0);
    EXPECT_EQ (WEXITSTATUS (status), 0);
    feed.deleteFile();
#endif
}
