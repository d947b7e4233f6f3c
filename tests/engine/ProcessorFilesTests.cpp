/*
 * Exercises the files a processor reads and writes, from the product description it writes at
 * start to remembered words, MIDI map, user presets, pad templates and the feed sound. A test
 * typically puts a file or folder in place, calls makeProcessor (true for the standalone, false
 * for a host), and then looks at the disk, the processor's state or the text that a DoorEar picks
 * up. What stands on disk has to be there before the processor is made, because the start is what
 * reads, writes or cleans it. Several tests use the same real paths under the user folders, so
 * they clear them before or after use; a leftover would change what a later start finds.
 */
#include "ProcessorRig.h"
#include "common/DoorEar.h"

#include "glimmora/engine/FeedSound.h"
#include "glimmora/engine/ProcessorJobs.h"
#include "glimmora/engine/ProductDescription.h"
#include "glimmora/catalogue/Rows.h"

#include "common/HostileFiles.h"
#include "common/PeakMemory.h"
#include "oska/folders/UserFolders.h"
#include "oska/pad/Template.h"

#include "common/DiskCases.h"
#include "oska/xml/SafeXml.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

using namespace oska::glimmora;
using namespace oska::test;

namespace
{
// The path is spelled out here rather than asked of the processor, so the tests that go through it
// also pin the place where the description is written.
juce::File descriptionFile()
{
    return oska::folders::music().getChildFile ("Ombrel Works/Controllers/Products/OSKA GLIMMORA.json");
}

// A file in the temporary folder named after this process too: the test runs of other
// build folders may run at the same time.
juce::File tempFileOfThisRun (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile (juce::String ((int) ::getpid()) + "-" + name);
}

// Writes a WAV file whose left channel is 0.2 and right channel 0.6 at every sample
// but sample k, where left and right carry k / frames (a ramp).
juce::File writeWav (const juce::String& name, double rate, int channels, int frames)
{
    auto file = tempFileOfThisRun (name);
    // A juce::FileOutputStream on an existing file starts at its end, so an old file has to go
    // first or the new sound would be appended to it.
    file.deleteFile();
    juce::AudioBuffer<float> sound (channels, frames);
    for (int i = 0; i < frames; ++i)
    {
        // The left channel rises from 0 towards 1 without reaching it, and the right one stays at
        // 0.5. With 44100 frames, sample 91 is 91 / 44100 on the left, so a value read back tells
        // which file sample it came from.
        const float ramp = (float) i / (float) frames;
        sound.setSample (0, i, ramp);
        if (channels > 1)
            sound.setSample (1, i, 0.5f);
    }
    juce::WavAudioFormat wav;
    // At 32 bits the JUCE WAV writer stores floats, so the samples come back without the rounding
    // of an integer format, which the 1e-6 tolerance of the feed test relies on. The writer owns
    // the stream, and both are closed when it goes out of scope on return, before the caller opens
    // the file.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned int) channels, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (sound, 0, frames);
    return file;
}

oska::glimmora::LaunchOptions feedOf (const juce::String& path)
{
    oska::glimmora::LaunchOptions launch;
    launch.feed = path;
    return launch;
}
}

TEST (ProcessorFiles, TheProductDescriptionIsWrittenOnceAndKeptWhileUnchanged)
{
    // With the old file gone, whatever is found after the start was written by that start.
    descriptionFile().deleteFile();
    makeProcessor (true);
    const auto file = descriptionFile();
    ASSERT_TRUE (file.existsAsFile());

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto* raw = static_cast<const unsigned char*> (bytes.getData());
    ASSERT_GT (bytes.getSize(), 3u);
    EXPECT_FALSE (raw[0] == 0xEF && raw[1] == 0xBB && raw[2] == 0xBF);   // no byte-order mark

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    // Taking out each CR LF pair must leave no line feed behind; one that remains would be a bare
    // line ending.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto json = juce::JSON::parse (text);
    EXPECT_EQ ((int) json["oskaproduct"], 1);
    EXPECT_EQ (json["product"].toString(), "OSKA GLIMMORA");
    const auto* params = json["params"].getArray();
    const auto* jobs = json["frontPanel"].getArray();
    ASSERT_NE (params, nullptr);
    ASSERT_NE (jobs, nullptr);
    // The 321 parameters have indices 0 to 320, so the checks on [320] below look at the last
    // entry.
    ASSERT_EQ (params->size(), 321);
    ASSERT_EQ (jobs->size(), 40);

    EXPECT_EQ ((*params)[0]["id"].toString(), getParamSpec (0).id);
    EXPECT_EQ ((*params)[0]["kind"].toString(), "switch");
    EXPECT_EQ ((*params)[1]["kind"].toString(), "steps");     // STEP, a choice
    EXPECT_EQ ((*params)[2]["kind"].toString(), "steps");     // LENGTH, a whole number
    EXPECT_EQ ((*params)[3]["kind"].toString(), "knob");      // MORPH
    EXPECT_EQ ((*params)[320]["id"].toString(), "padW");
    EXPECT_EQ ((*params)[320]["name"].toString(), "WXYZ W");
    EXPECT_EQ ((*params)[320]["kind"].toString(), "knob");

    // Finds a front panel entry by its job name. An unknown name gives a void var, whose
    // properties read as an empty string or 0, so the comparisons below fail instead of crashing.
    auto job = [jobs] (const juce::String& name)
    {
        for (const auto& entry : *jobs)
            if (entry["job"].toString() == name)
                return entry;
        return juce::var();
    };
    EXPECT_EQ (job ("SWITCH 6")["param"].toString(), "efxOn");
    EXPECT_EQ (job ("PAD W")["param"].toString(), "padW");
    EXPECT_EQ ((int) job ("QUIETO")["action"], 3);
    EXPECT_EQ ((int) job ("REDO")["action"], 7);
    // The absence of a param would also hold for a job that is not in the list; the check of
    // action 7 just before is what shows that REDO is there.
    EXPECT_FALSE (job ("REDO").hasProperty ("param"));
    EXPECT_EQ (job (juce::String::fromUTF8 ("VAIV\xc3\x89N"))["param"].toString(), "vaivenPos");

    // Unchanged: left alone. Changed by one character: rewritten whole.
    const auto old = juce::Time (2001, 0, 1, 0, 0);
    // The time is set back to January 2001 (months count from 0 in juce::Time), so a rewrite with
    // the same content would still show as a newer time.
    ASSERT_TRUE (file.setLastModificationTime (old));
    makeProcessor (true);
    EXPECT_EQ (file.getLastModificationTime(), old);

    // The changed text has the same length as the right one, so comparing sizes would not notice
    // it; the content has to be compared.
    file.replaceWithText (text.replaceFirstOccurrenceOf ("OSKA", "OSKB"));
    makeProcessor (true);
    EXPECT_EQ (file.loadFileAsString(), text);
}

// A folder standing where the description belongs is left as it is: nothing is
// written into it, nothing replaces it and no temporary file stays beside it.
TEST (ProcessorFiles, AFolderWhereTheDescriptionBelongsIsLeftAlone)
{
    const auto file = descriptionFile();
    // Clears a plain file as well as a folder with content, so the test starts the same whatever
    // was there before.
    file.deleteRecursively();
    ASSERT_TRUE (file.createDirectory());
    ASSERT_TRUE (file.getChildFile ("kept.txt").replaceWithText ("mine"));

    juce::String why;
    EXPECT_FALSE (writeIfChanged (file, "{}", why));
    EXPECT_EQ (why, "IT IS A FOLDER");
    // The same refusal has to hold when the write comes from the start of a processor and not from
    // a direct call.
    makeProcessor (true);

    EXPECT_TRUE (file.isDirectory());
    EXPECT_EQ (file.getChildFile ("kept.txt").loadFileAsString(), "mine");
    // The one child counted is the folder itself; a temporary file left by either attempt would
    // make it two.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    file.deleteRecursively();
    EXPECT_TRUE (writeIfChanged (file, "{}", why)) << "once the folder is gone the file is written";
    EXPECT_EQ (file.loadFileAsString(), "{}");
    // The bare "{}" is no real description, so it is not left for the tests that follow.
    file.deleteFile();
}

TEST (ProcessorFiles, TheJobsTableNamesFortyJobs)
{
    const auto& jobs = getJobs();
    ASSERT_EQ (jobs.size(), 40u);
    EXPECT_EQ (jobs[0].name, "MAIN 1");
    EXPECT_EQ (jobs[0].target, 173);
    EXPECT_EQ (jobs[28].name, "VAIVEN");
    // VAIVEN and the same word with an accent are two separate jobs, so a lookup must not fold
    // accents.
    EXPECT_EQ (jobs[29].name, juce::String::fromUTF8 ("VAIV\xc3\x89N"));
    EXPECT_EQ (jobs[29].target, 127);
    // Names are kept trimmed and in capitals because lookups compare them exactly; a stray space
    // or small letter would make a job impossible to find by its proper name.
    for (const auto& job : jobs)
        EXPECT_EQ (job.name, job.name.trim().toUpperCase());
}

TEST (ProcessorFiles, ThePadMovesFortyOneRows)
{
    const auto rows = getPadTargetRows();
    EXPECT_EQ (rows.size(), 41u);
    EXPECT_FALSE (isPadTarget (2));     // cutLength: a whole number, left out
    EXPECT_TRUE (isPadTarget (142));
    EXPECT_TRUE (isPadTarget (147));
    EXPECT_TRUE (isPadTarget (152));
    EXPECT_FALSE (isPadTarget (140));
    EXPECT_TRUE (isPadTarget (265));    // scrub

    EXPECT_EQ (sectionNameOfRow (42), "DISTORT");
    EXPECT_EQ (sectionNameOfRow (316), "GENERATOR");
    EXPECT_EQ (sectionNameOfRow (173), "");
    EXPECT_EQ (sectionNameOfRow (182), "CUT");

    auto processor = makeProcessor (false);
    // padSectionName takes a position in the list of pad rows, not a row number. The valid
    // positions run from 0 to 40, and the values just outside, -1 and 41, give an empty name.
    EXPECT_EQ (processor->padSectionName (-1), "");
    EXPECT_EQ (processor->padSectionName ((int) rows.size()), "");
    EXPECT_EQ (processor->padSectionName (0), sectionNameOfRow (rows[0]));

    // Every factory template names rows that exist.
    const auto& templates = getPadTemplateRows();
    ASSERT_EQ (templates.size(), 14u);
    EXPECT_STREQ (templates[0].name, "THE FLESH");
    for (const auto& t : templates)
        for (const char* id : t.ids)
            EXPECT_GE (rowOfCatalogueId (id), 0) << t.name << " " << id;
}

TEST (ProcessorFiles, RememberedWordsKeepTheirLinesAsTheyAre)
{
    // Lines that are empty or hold only spaces are dropped, while the others keep their own
    // leading and trailing spaces: of the four lines here, "first" and "  fourth " remain. LF, CR
    // LF and lone CR have to give the same list, with or without a line break at the end.
    const auto lf = parseRememberedWords ("first\n   \n\n  fourth \n");
    ASSERT_EQ (lf.size(), 2);
    EXPECT_EQ (lf[0], "first");
    EXPECT_EQ (lf[1], "  fourth ");
    EXPECT_EQ (parseRememberedWords ("first\r\n   \r\n\r\n  fourth \r\n"), lf);
    EXPECT_EQ (parseRememberedWords ("first\r   \r\r  fourth "), lf);
    EXPECT_TRUE (parseRememberedWords ("").isEmpty());

    const auto file = oska::folders::library().getChildFile ("OMBREL WORKS/OSKA GLIMMORA words.txt");
    file.getParentDirectory().createDirectory();
    // The file has to be in place before the processor is made. Its middle line holds only a tab,
    // which counts as blank too, so two words are expected.
    file.replaceWithText ("LA NOCHE\r\n\t\r\nEL MAR");
    auto processor = makeProcessor (true);
    EXPECT_EQ (*processor->rememberedWords(), (juce::StringArray { "LA NOCHE", "EL MAR" }));
    file.deleteFile();
}

TEST (ProcessorFiles, TheFeedReplacesTheMainInputInTheStandalone)
{
    // 44100 Hz stereo at a 48000 Hz device: nearest earlier file sample, channels averaged.
    const int frames = 44100;
    const auto wav = writeWav ("glimmora-feed-test.wav", 44100.0, 2, frames);
    juce::AudioBuffer<float> feed;
    ASSERT_TRUE (loadFeedSound (wav, 48000.0, feed));
    ASSERT_EQ (feed.getNumChannels(), 1);
    // The step is 44100 / 48000 = 0.91875 file samples per device sample, so one second of file
    // becomes about 48000 samples.
    ASSERT_EQ (feed.getNumSamples(), (int) (frames / (44100.0 / 48000.0)));
    for (int i : { 0, 1, 100, 47999 })
    {
        // Device sample 100 falls at 91.875 and takes file sample 91, giving (91 / 44100 + 0.5) /
        // 2, about 0.251. Device sample 47999 falls at about 44099.08 and takes 44099, the last
        // one in the file.
        const int j = std::min ((int) (i * (44100.0 / 48000.0)), frames - 1);
        EXPECT_NEAR (feed.getSample (0, i), ((float) j / (float) frames + 0.5f) * 0.5f, 1e-6f) << i;
    }

    auto standalone = makeProcessor (true);
    // The options only name the path; prepareToPlay then brings the device rate of 48000 Hz, on
    // which the expected length depends.
    standalone->setLaunchOptions (feedOf (wav.getFullPathName()));
    standalone->prepareToPlay (48000.0, 512);
    EXPECT_EQ (probe (*standalone).getFeed ().getNumSamples(), feed.getNumSamples());

    juce::AudioBuffer<float> buffer (2, 512);
    // The input is silent, so anything heard after processBlock can only come from the feed.
    buffer.clear();
    juce::MidiBuffer midi;
    standalone->processBlock (buffer, midi);
    EXPECT_TRUE (standalone->hasHeardSomething());

    // THE MIX is the feed, not the silent input: the frame's waveform shows it.
    oska::glimmora::Frame frame;
    standalone->copyFrame (frame);
    float loudest = 0.0f;
    for (float point : frame.wave)
        loudest = std::max (loudest, std::abs (point));
    EXPECT_GT (loudest, 0.0f);

    // Inside a host the feed is ignored.
    auto host = makeProcessor (false);
    host->setLaunchOptions (feedOf (wav.getFullPathName()));
    host->prepareToPlay (48000.0, 512);
    EXPECT_EQ (probe (*host).getFeed ().getNumSamples(), 0);
    // The file is deleted only now because the host case needs it to be there: with the file gone,
    // an empty feed would prove nothing about hosts.
    wav.deleteFile();
}

TEST (ProcessorFiles, AMissingOrBrokenFeedKeepsTheInput)
{
    const auto broken = tempFileOfThisRun ("glimmora-broken.wav");
    broken.replaceWithText ("RIFF but not really a sound file");
    // Three ways to have no usable feed: an absolute path with no file, a file that exists but
    // can't be decoded, and a path that is not absolute. Each one must leave the feed at 0 samples
    // and the silent input in use.
    for (const auto& path : { juce::String ("/nowhere/at/all.wav"), broken.getFullPathName(), juce::String ("relative.wav") })
    {
        auto processor = makeProcessor (true);
        processor->setLaunchOptions (feedOf (path));
        processor->prepareToPlay (48000.0, 512);
        EXPECT_EQ (probe (*processor).getFeed ().getNumSamples(), 0) << path;

        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        EXPECT_FALSE (processor->hasHeardSomething()) << path;   // silence in, nothing heard
    }
    broken.deleteFile();
}

// Every file the instrument replaces, through every place a write may meet: the write
// says it failed and why, and what stood there stays as it was.
TEST (ProcessorFiles, EveryFileItWritesKeepsWhatWasThereWhenItCannotBeWritten)
{
    using namespace oska::testing;
    auto processor = makeProcessor (true);
    // Declared before the ear, so it outlives the callback that writes to it through a reference.
    juce::String said;
    DoorEar ear (*processor);
    ear.onSay = [&said] (const juce::String& text) { said = text; };
    auto& map = *processor->getMidiMap();
    auto& pad = *processor->getPadEngine();

    std::vector<oska::pad::Template> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back (oska::pad::axesTemplate ("TEMPLATE " + juce::String (i), { "stretch", "melt", "tear", "slit" }));
    juce::String manyWords;
    for (int i = 0; i < 400; ++i)
        manyWords << "ALONGERWORDNUMBER" << i << " ";
    const auto preset = OskaGlimmoraProcessor::getUserPresetFolder().getChildFile ("Mine.glimmora");

    // Each entry holds the file, a step that puts good old content there, and a step that tries to
    // write something new, returning whether it worked and giving the reason if not. A new kind of
    // file that the instrument replaces needs an entry here to be covered.
    const std::vector<std::pair<const char*, WriterUnderTest>> writers {
        { "the MIDI map", { map.defaultFile(),
            [&] { map.fromTree (juce::ValueTree ("MIDI_MAP"), false); ASSERT_TRUE (map.saveDefault()); },
            [&] (juce::String& reason)
            {
                // Adds 128 links, one for each controller number from 0 to 127, to a map that the
                // step before had emptied, so the new file is much longer than the old one.
                for (int cc = 0; cc < 128; ++cc)
                    map.addLink (oska::MidiMap::USER, oska::MidiMap::CC, 1 + cc % 2, cc, 42, 0xfff00000u);
                const bool ok = map.saveDefault();
                reason = map.getSaveProblem();
                return ok;
            } } },
        { "the pad templates", { pad.getSetup().userFile,
            [&] { ASSERT_TRUE (pad.writeUserTemplates (forty)); },
            [&] (juce::String& reason) { return pad.saveUserTemplate ("ONE MORE", reason); } } },
        { "the words", { OskaGlimmoraProcessor::getWordsFile(),
            [&] { processor->setWords ("OLD WORDS"); },
            [&] (juce::String& reason)
            {
                // setWords returns nothing, so the status line is the only sign of a failure. The
                // text is cleared first, as a message left from an earlier case would pass for a
                // failure of this one. The new text has 8290 characters against the 9 of "OLD
                // WORDS".
                said.clear();
                processor->setWords (manyWords);
                reason = said;
                return said.isEmpty();
            } } },
        { "the product description", { descriptionFile(),
            [&] { juce::String why; ASSERT_TRUE (writeIfChanged (descriptionFile(), "{}", why)) << why; },
            [&] (juce::String& reason) { return writeIfChanged (descriptionFile(), juce::String::repeatedString ("{} ", 5000), reason); } } },
        { "a user preset", { preset,
            [&] { juce::String why; ASSERT_TRUE (processor->saveUserPreset (preset, why)) << why; },
            [&] (juce::String& reason)
            {
                setRow (*processor, 42, 0.7f);
                return processor->saveUserPreset (preset, reason);
            } } },
    };

    bool allRun = true;
    for (const auto& [what, writer] : writers)
    {
        SCOPED_TRACE (what);
        // The call stands on the left of &&, so the remaining writers are still tested after one
        // of them has returned false.
        allRun = expectEveryDiskCaseRefused (writer) && allRun;
    }
    // Some disk cases may not have been run; the test then reports itself as skipped instead of
    // passing as if all had been covered.
    if (! allRun)
        GTEST_SKIP() << kNeedsRoot;
}

// A writer that died mid-write leaves a temporary beside the file; the next start takes
// them away, and those the framework's replace left before, and nothing else.
TEST (ProcessorFiles, TheStartRemovesLeftoverTemporaries)
{
    const auto folder = OskaGlimmoraProcessor::getUserPresetFolder().getParentDirectory();
    const auto words = OskaGlimmoraProcessor::getWordsFile().getParentDirectory();
    // Creates the folder first, since the presets and words folders may not exist yet when this
    // test runs on its own.
    const auto make = [] (const juce::File& dir, const juce::String& name)
    {
        auto f = dir.getChildFile (name);
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("x");
        return f;
    };
    // Two name patterns are covered: a leading dot with ".oska-", numbers and ".part" at the end,
    // and the "_temp" names of the framework, also with a dot in front or with "_temp" twice. They
    // are spread over the folders of the map, presets, words and description, so a start that
    // cleans only one folder fails.
    const std::vector<juce::File> leftovers {
        make (folder, ".MIDI Map.xml.oska-2147480001-0badf00d.part"), make (folder, "MIDI Map_temp5cbd6175.xml"),
        make (folder, ".Pad Templates_temp1f.xml"), make (folder.getChildFile ("Presets"), ".Mine.glimmora.oska-2147480001-00c0ffee.part"),
        make (words, "..OSKA GLIMMORA words_temp12_temp34.txt"), make (descriptionFile().getParentDirectory(), ".OSKA GLIMMORA.json.oska-2147480002-12345678.part") };
    // Begins with "MIDI Map" like one of the leftovers but has no temporary marker, so a cleanup
    // that matched only the beginning of the name would delete a user's file.
    const auto mine = make (folder, "MIDI Map notes.txt");

    makeProcessor (true);
    for (const auto& f : leftovers)
        EXPECT_FALSE (f.exists()) << f.getFileName();
    EXPECT_TRUE (mine.existsAsFile());
    mine.deleteFile();
}

// Whatever stands where the start reads the remembered words, the MIDI map and the product
// description, the processor is made at once and within bounds: each reader refuses what is
// no file of its own or too large, says so once the status line listens, and leaves it as it
// was; only the description, the processor's own file, is written again over a plain file.
TEST (ProcessorFiles, TheStartRefusesWhatStandsWhereItsFilesBelong)
{
    ASSERT_TRUE (oska::test::PeakMemory::available());
    const auto wordsFile = OskaGlimmoraProcessor::getWordsFile();
    const auto mapFile = oska::folders::music().getChildFile ("Ombrel Works/OSKA GLIMMORA/MIDI Map.xml");
    const auto description = descriptionFile();

    // One place that the start reads, with the size limit its hostile files are made for and the
    // beginning of the message expected on the status line. An empty note means that no message is
    // expected, as for the description.
    struct Place { const char* what; juce::File file; size_t limit; juce::String note; };
    const std::vector<Place> places {
        { "the words", wordsFile, oska::glimmora::Words::kFileLimit, "WORDS  |  THE WORDS FILE IS " },
        { "the MIDI map", mapFile, oska::xml::Limits().maxBytes, "MIDI MAP  |  THE MAP FILE IS " },
        { "the product description", description, 1 << 20, {} },
    };
    for (const auto& place : places)
    {
        for (const auto kind : kHostileKinds)
        {
            const auto what = juce::String (place.what) + ", " + nameOf (kind);
            // All three places are cleared in each round, so a message can only come from the one
            // place under test. The last round may have left something other than a plain file,
            // hence the recursive delete.
            for (const auto& other : places)
                other.file.deleteRecursively();
            ASSERT_TRUE (putHostile (place.file, kind, place.limit)) << what;
            // Taken before the processor is made, to compare with what stands there after the
            // start.
            const auto before = whatIsAt (place.file);

            // The meter is created before the processor, so that the start itself is measured. The
            // bound of 128 MiB catches a reader that loads an oversized file whole before refusing
            // it.
            oska::test::PeakMemory meter;
            auto processor = makeProcessor (true);
            if (oska::test::PeakMemory::meaningful())
            {
                EXPECT_LT (meter.peakGrowthBytes(), 128ll << 20) << what;
            }

            EXPECT_TRUE (processor->rememberedWords()->isEmpty()) << what;
            EXPECT_TRUE (processor->getMidiMap()->getLinks().empty()) << what;
            // The ear is attached only after the start has done its reading, so the refusal must
            // have been kept until now; timerCallback is what passes it on.
            auto ear = std::make_unique<DoorEar> (*processor);
            const auto& said = ear->said;
            processor->timerCallback();

            // An empty file is within the limit and fails at parsing, while the other regular
            // kinds fail on size. An empty map therefore gives "MIDI MAP  |  THE MAP FILE IS NOT
            // READABLE XML  |  " and a folder in its place gives "NOT A FILE".
            const juce::String reason = isRegular (kind) ? (kind == Hostile::empty ? "NOT READABLE XML" : "TOO LARGE")
                                                         : "NOT A FILE";
            // An empty words file is simply a list with no words, so it draws no message, unlike
            // an empty map, which is not valid XML.
            if (place.note.isEmpty() || (kind == Hostile::empty && place.file == wordsFile))
            {
                EXPECT_TRUE (said.isEmpty()) << what << ": " << said.joinIntoString (" / ");
            }
            else
            {
                ASSERT_EQ (said.size(), 1) << what;
                EXPECT_TRUE (said[0].startsWith (place.note + reason + "  |  ")) << what << ": " << said[0];
            }

            if (place.file == description && isRegular (kind))
            {
                EXPECT_TRUE (description.loadFileAsString().startsWith ("{")) << what << ": written again";
            }
            else
            {
                EXPECT_EQ (whatIsAt (place.file), before) << what << ": left as it was";
            }
            // The ear goes before the processor it was built on, and both go before the place is
            // cleared for the next round. The reference said points into the ear and must not be
            // used after this.
            ear = nullptr;
            processor = nullptr;
            place.file.deleteRecursively();
        }
    }
}

// A user preset file is read on demand: whatever stands there, the answer comes at once,
// with the reason for the status line when it is no preset.
TEST (ProcessorFiles, WhatIsNoPresetFileIsRefusedWithItsReason)
{
    const auto file = OskaGlimmoraProcessor::getUserPresetFolder().getChildFile ("Hostile.glimmora");
    for (const auto kind : kHostileKinds)
    {
        ASSERT_TRUE (putHostile (file, kind, oska::xml::Limits().maxBytes)) << nameOf (kind);
        const auto before = whatIsAt (file);
        juce::String whyNot;
        // Called without a processor, so what is tested is the reading of the file alone. No value
        // may come back for any of the kinds.
        EXPECT_FALSE (OskaGlimmoraProcessor::filePresetValues (file, whyNot).has_value()) << nameOf (kind);
        const juce::String reason = ! isRegular (kind) ? "NOT A FILE" : kind == Hostile::empty ? "NOT READABLE XML" : "TOO LARGE";
        // The middle part is the file name without its extension, in capitals: Hostile.glimmora
        // becomes HOSTILE.
        EXPECT_EQ (whyNot, "PRESET  |  HOSTILE  |  " + reason) << nameOf (kind);
        EXPECT_EQ (whatIsAt (file), before) << nameOf (kind);
    }
    // This file is small and well formed, so it passes the checks on kind, size and XML and is
    // refused only for its root element, with a reason of its own.
    ASSERT_TRUE (file.replaceWithText ("<SOMETHING_ELSE/>"));
    juce::String whyNot;
    EXPECT_FALSE (OskaGlimmoraProcessor::filePresetValues (file, whyNot).has_value());
    EXPECT_EQ (whyNot, "PRESET  |  HOSTILE  |  NOT A PRESET OF THIS INSTRUMENT");
    file.deleteRecursively();
}
