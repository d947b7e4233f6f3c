/*
 * Drives a Pool from the message thread: setFiles gives it a list, getSlot tells whether a
 * position is still READING, has its media or has a reason for having none, and onChange is called
 * once by setFiles and once for each finished read. Reads run on two background threads and their
 * change calls come through the message queue, so tests pump messages before counting calls, and
 * often a little longer to catch one too many. Pool::expand needs no Pool: it turns paths and
 * folders into a bounded list of picture and video files, and is tested with real folder trees.
 */
#include "glimmora/media/Pool.h"
#include "media/MediaFixtures.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include <unistd.h>

namespace oska::glimmora
{
namespace
{
using testing::fixture;
using testing::pumpMessages;
using testing::pumpUntil;

constexpr int kWait = 60000;   // generous: a slow machine still passes, a stuck reader still fails

// Counts the pool's change calls and checks that each one arrives on the message thread.
struct Changes
{
    std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>> (0);
    std::shared_ptr<std::atomic<int>> offThread = std::make_shared<std::atomic<int>> (0);

    void attach (Pool& pool) const
    {
        // The callback holds its own shares of both counters, so it doesn't depend on this object
        // still being there.
        pool.onChange = [c = count, o = offThread]
        {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++*o;
            ++*c;
        };
    }
};

// True once no slot says READING, whether the reads worked or failed, and also for an empty pool.
// The change calls of those reads may still be waiting in the message queue, so tests that count
// them pump once more afterwards.
bool settled (const Pool& pool)
{
    for (int i = 0; i < pool.size(); ++i)
        if (pool.getSlot (i).why == "READING")
            return false;
    return true;
}

// Gives a test a file of its own to delete, so that the shared fixture stays as it is.
juce::File copyOf (const char* name, const juce::File& folder, const juce::String& as)
{
    const auto target = folder.getChildFile (as);
    fixture (name).copyFileTo (target);
    return target;
}

// PNG loses nothing, so a test can expect exactly this colour back. The stream writes out its
// remaining bytes when it is destroyed on return, before the caller uses the file.
juce::File solid (const juce::File& folder, const juce::String& as, juce::Colour colour)
{
    juce::Image picture (juce::Image::RGB, 40, 30, true, juce::SoftwareImageType());
    picture.clear (picture.getBounds(), colour);
    const auto file = folder.getChildFile (as);
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    png.writeImageToStream (picture, out);
    return file;
}

TEST (Pool, StartsEmpty)
{
    Pool pool;
    EXPECT_TRUE (pool.getFiles().isEmpty());
    EXPECT_EQ (pool.getSlot (0).media, nullptr);
}

TEST (Pool, KeepsTheFirst64Files)
{
    juce::Array<juce::File> files;
    // None of these exist, so each slot gets its answer without a read. The last kept file has
    // index 63.
    for (int i = 0; i < 70; ++i)
        files.add (juce::File ("/tmp/oska-missing/clip " + juce::String (i) + ".jpg"));

    Pool pool;
    pool.setFiles (files);
    const auto kept = pool.getFiles();
    ASSERT_EQ (kept.size(), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (kept[i], files[i]);
    EXPECT_EQ (pool.getSlot (63).why, "NOT FOUND");
}

TEST (Pool, SlotOutOfRangeIsDefault)
{
    Pool pool;
    pool.setFiles ({ juce::File ("/tmp/oska-missing/a.jpg") });
    // One below the range, the first index past the end of a list of one, and one far outside.
    for (int i : { -1, 1, 1000 })
    {
        const auto slot = pool.getSlot (i);
        EXPECT_EQ (slot.file, juce::File()) << i;
        EXPECT_EQ (slot.media, nullptr) << i;
        EXPECT_TRUE (slot.why.isEmpty()) << i;
    }
}

TEST (Pool, MissingFoldersAndEmptyPathsAreNotFound)
{
    const auto folder = testing::freshFolder ("missing");
    Changes changes;
    Pool pool;
    changes.attach (pool);
    // Four ways to have nothing to read: a missing file, an existing folder, an empty path, and a
    // folder whose name ends like a picture's.
    pool.setFiles ({ folder.getChildFile ("gone.jpg"), folder, juce::File(), fixture ("folder.jpg") });

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (pool.getSlot (i).why, "NOT FOUND") << i;
        EXPECT_EQ (pool.getSlot (i).media, nullptr) << i;
    }
    EXPECT_EQ (changes.count->load(), 1);   // setFiles announces once, directly
    // Gives a read, had one been queued, time to announce itself.
    pumpMessages (200);
    EXPECT_EQ (changes.count->load(), 1);   // and no read was queued
    folder.deleteRecursively();
}

TEST (Pool, GeneratorEntriesGetTheirCardAtOnce)
{
    const auto real = testing::freshFolder ("generators").getChildFile ("GLIMMORA GENERATOR");
    real.createDirectory();
    Changes changes;
    Pool pool;
    changes.attach (pool);
    // Neither "SINE 3" nor "TRAZO 2" exists on disk, though the second one's folder does: entries
    // are recognised by the folder name before anyone looks for a file.
    pool.setFiles ({ media::generatorFile ("SINE", 3), real.getChildFile ("TRAZO 2"),
                     real.getParentDirectory().getChildFile ("glimmora generator/TRAZO 2") });

    for (int i : { 0, 1 })
    {
        const auto slot = pool.getSlot (i);
        ASSERT_NE (slot.media, nullptr) << i;
        EXPECT_EQ (slot.media->kind, Media::kindGenerator);
        EXPECT_TRUE (slot.why.isEmpty());
        EXPECT_EQ (slot.media->thumbnail.getWidth(), 160);
    }
    EXPECT_EQ (pool.getSlot (0).media->name, "SINE 3");
    EXPECT_EQ (pool.getSlot (2).why, "NOT FOUND");   // lower case: an ordinary, missing file
    pumpMessages (200);
    EXPECT_EQ (changes.count->load(), 1);
    real.getParentDirectory().deleteRecursively();
}

TEST (Pool, ReadsInTheBackgroundAndAnnouncesOnTheMessageThread)
{
    Changes changes;
    Pool pool;
    changes.attach (pool);
    pool.setFiles ({ fixture ("photo800.jpg"), fixture ("small360.mp4") });
    EXPECT_EQ (pool.getSlot (0).why, "READING");
    EXPECT_EQ (pool.getSlot (1).why, "READING");

    // One call from setFiles and one for each of the two files. The pumping after it would bring
    // in a fourth.
    ASSERT_TRUE (pumpUntil ([&] { return changes.count->load() >= 3; }, kWait));
    pumpMessages (100);
    EXPECT_EQ (changes.count->load(), 3);     // setFiles, then one per read
    EXPECT_EQ (changes.offThread->load(), 0);

    const auto picture = pool.getSlot (0);
    const auto video = pool.getSlot (1);
    ASSERT_NE (picture.media, nullptr);
    ASSERT_NE (video.media, nullptr);
    EXPECT_EQ (picture.media->kind, Media::kindPicture);
    EXPECT_EQ (video.media->kind, Media::kindVideo);
    EXPECT_TRUE (picture.why.isEmpty());
    // 24 frames a second for 10 s.
    EXPECT_EQ (video.media->frames.size(), 240u);
}

// Linux lists each thread of the process as a folder here, with the thread's name and a line break
// in "comm", hence the trim.
int threadsNamedPool()
{
    int n = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == "Pool")
            ++n;
    return n;
}

TEST (Pool, HasTwoReaderThreadsNamedPool)
{
    // Compares with the count before, so pool threads from elsewhere in the process would not
    // upset the test.
    const int before = threadsNamedPool();
    {
        Pool pool;
        // A new thread may take a moment to show up under its name, so this waits.
        ASSERT_TRUE (pumpUntil ([&] { return threadsNamedPool() == before + 2; }, oska::testing::kPatienceMs));
    }
    // Checked without waiting: the destructor must have ended both readers by the time it returns.
    EXPECT_EQ (threadsNamedPool(), before);
}

TEST (Pool, SameFileTwiceIsReadOnceAndFillsBoth)
{
    Changes changes;
    Pool pool;
    changes.attach (pool);
    const auto photo = fixture ("photo800.jpg");
    pool.setFiles ({ photo, photo });

    ASSERT_TRUE (pumpUntil ([&] { return settled (pool); }, kWait));
    pumpMessages (200);
    EXPECT_EQ (changes.count->load(), 2);   // setFiles and one read
    ASSERT_NE (pool.getSlot (0).media, nullptr);
    // Both slots share one Media object, not two equal ones.
    EXPECT_EQ (pool.getSlot (0).media, pool.getSlot (1).media);
}

TEST (Pool, FilesThatDifferOnlyInLetterCaseAreTwoFiles)
{
    // On this file system a.png and A.png are different files: each slot shows its own
    // picture, both are read, and expand keeps both.
    const auto folder = testing::freshFolder ("case");
    const auto lower = solid (folder, "a.png", juce::Colours::red);
    const auto upper = solid (folder, "A.png", juce::Colours::blue);

    Changes changes;
    Pool pool;
    changes.attach (pool);
    pool.setFiles ({ lower, upper });
    ASSERT_TRUE (pumpUntil ([&] { return settled (pool); }, kWait));
    pumpMessages (100);
    // One call for the list and one for each read. If the names were compared without regard to
    // case, there would be a single read and both slots would show the same picture.
    EXPECT_EQ (changes.count->load(), 3);

    const auto red = pool.getSlot (0).media;
    const auto blue = pool.getSlot (1).media;
    ASSERT_NE (red, nullptr);
    ASSERT_NE (blue, nullptr);
    EXPECT_EQ (red->picture.getPixelAt (5, 5).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (blue->picture.getPixelAt (5, 5).getARGB(), juce::Colours::blue.getARGB());

    // Listed paths and a folder walk each drop duplicates, so both are tried.
    const auto expanded = Pool::expand ({ lower.getFullPathName(), upper.getFullPathName() });
    EXPECT_EQ (expanded.size(), 2);
    EXPECT_EQ (Pool::expand ({ folder.getFullPathName() }).size(), 2);
    folder.deleteRecursively();
}

TEST (Pool, ListedAgainWhileReadingQueuesNoSecondRead)
{
    Changes changes;
    Pool pool;
    changes.attach (pool);
    const auto video = fixture ("long1080.mp4");
    const auto photo = fixture ("photo800.jpg");
    pool.setFiles ({ video });
    // The video moves from slot 0 to slot 1 during its read, so the result has to find its place
    // by file and not by the index it had at the start.
    pool.setFiles ({ photo, video });   // the first read is still running
    EXPECT_EQ (pool.getSlot (1).why, "READING");

    ASSERT_TRUE (pumpUntil ([&] { return settled (pool); }, kWait));
    pumpMessages (200);
    // A second read of the video would make it five.
    EXPECT_EQ (changes.count->load(), 4);   // two lists, then the video and the photo once each
    ASSERT_NE (pool.getSlot (1).media, nullptr);
    // The file holds 3600 frames (30 a second for 120 s), of which 720 are kept, one in five on
    // average.
    EXPECT_EQ (pool.getSlot (1).media->frames.size(), 720u);
}

TEST (Pool, ReturningFileShowsAtOnceFromTheCache)
{
    const auto folder = testing::freshFolder ("cache");
    const auto photo = copyOf ("photo800.jpg", folder, "photo.jpg");
    Pool pool;
    pool.setFiles ({ photo });
    ASSERT_TRUE (pumpUntil ([&] { return settled (pool); }, kWait));
    const auto first = pool.getSlot (0).media;
    ASSERT_NE (first, nullptr);

    // The empty list drops the slot but not what was read. The cache must then be asked before the
    // disk, or the deleted file would come back as NOT FOUND.
    pool.setFiles ({});
    photo.deleteFile();
    pool.setFiles ({ photo });
    EXPECT_EQ (pool.getSlot (0).media, first);   // no read, even though the file is gone
    EXPECT_TRUE (pool.getSlot (0).why.isEmpty());
    folder.deleteRecursively();
}

TEST (Pool, FailedReadIsTriedAgainNextTime)
{
    const auto folder = testing::freshFolder ("retry");
    const auto later = folder.getChildFile ("later.jpg");
    later.replaceWithText ("not yet a picture");
    Pool pool;
    pool.setFiles ({ later });
    ASSERT_TRUE (pumpUntil ([&] { return settled (pool); }, kWait));
    EXPECT_EQ (pool.getSlot (0).why, "CAN'T READ THIS PICTURE");

    // The same path now holds a real picture. Failures are not remembered, so giving the same list
    // again starts a new read.
    fixture ("photo800.jpg").copyFileTo (later);
    pool.setFiles ({ later });
    ASSERT_TRUE (pumpUntil ([&] { return settled (pool); }, kWait));
    ASSERT_NE (pool.getSlot (0).media, nullptr);
    EXPECT_EQ (pool.getSlot (0).media->width, 800);
    folder.deleteRecursively();
}

TEST (Pool, BadFilesGetTheirReasonsAndTheOthersStillLoad)
{
    const auto folder = testing::freshFolder ("bad");
    const juce::Array<juce::File> files {
        fixture ("text.jpg"), fixture ("small360.mp4"), fixture ("cut.mp4"), fixture ("empty.jpg"),
        fixture ("folder.jpg"), fixture ("huge.png"), fixture ("sound.m4v"), fixture ("nomoov.mp4"),
        fixture ("photo800.jpg"), fixture ("empty.mp4"), folder.getChildFile ("never.jpg"),
    };
    // In the order of the files above; an empty text means that the file loads. cut.mp4 loads
    // because its index is at the start, while nomoov.mp4 has lost its index. A file with no bytes
    // exists, so it fails in the read and is not NOT FOUND.
    const char* const expected[] = {
        "CAN'T READ THIS PICTURE", "", "", "CAN'T READ THIS PICTURE",
        "NOT FOUND", "", "NO PICTURE IN THIS VIDEO", "CAN'T READ THIS VIDEO",
        "", "CAN'T READ THIS VIDEO", "NOT FOUND",
    };

    Changes changes;
    Pool pool;
    changes.attach (pool);
    pool.setFiles (files);
    ASSERT_TRUE (pumpUntil ([&] { return settled (pool); }, kWait));

    for (int i = 0; i < files.size(); ++i)
    {
        const auto slot = pool.getSlot (i);
        EXPECT_EQ (slot.why, juce::String (expected[i])) << files[i].getFileName();
        // A slot has either media or a reason, never both and never neither once its read is over.
        EXPECT_EQ (slot.media != nullptr, juce::String (expected[i]).isEmpty()) << files[i].getFileName();
    }
    EXPECT_EQ (changes.offThread->load(), 0);
    folder.deleteRecursively();
}

TEST (Pool, PathThatVanishesBeforeItsRead)
{
    // Both readers are busy with long videos, so the picture is read only after it is gone.
    const auto folder = testing::freshFolder ("vanish");
    const auto first = copyOf ("long1080.mp4", folder, "one.mp4");
    const auto second = copyOf ("long1080.mp4", folder, "two.mp4");
    const auto photo = copyOf ("photo800.jpg", folder, "photo.jpg");

    Pool pool;
    pool.setFiles ({ first, second, photo });
    photo.deleteFile();
    ASSERT_TRUE (pumpUntil ([&] { return settled (pool); }, kWait));
    // The file was there when setFiles looked, so its absence shows up as a failed read and not as
    // NOT FOUND.
    EXPECT_EQ (pool.getSlot (2).why, "CAN'T READ THIS PICTURE");
    EXPECT_NE (pool.getSlot (0).media, nullptr);
    EXPECT_NE (pool.getSlot (1).media, nullptr);
    folder.deleteRecursively();
}

TEST (Pool, DestroyedDuringSlowReadsAnnouncesNothing)
{
    const auto video = fixture ("long1080.mp4");
    Changes changes;
    auto pool = std::make_unique<Pool>();
    changes.attach (*pool);
    pool->setFiles ({ video, fixture ("small360.mp4"), fixture ("photo4000.jpg") });
    pumpMessages (300);   // the reads are under way
    // How many reads have been announced by now depends on the machine, so the later count is
    // compared with this one and not with a fixed number.
    const int before = changes.count->load();

    pool.reset();

    pumpMessages (500);
    EXPECT_EQ (changes.count->load(), before);
}

// In a process of its own: the pool goes while both readers are in slow reads (a
// 20000 x 20000 picture, a long video), and the process then ends normally. A watchdog
// ends the child with SIGALRM should destruction or exit ever hang.
TEST (PoolDeathTest, DestroyedDuringSlowReadsTheProcessExitsCleanly)
{
    // Made before the child starts, so that its 60 seconds are not spent on encoding. The child
    // then finds both files ready in the shared folder.
    const auto picture = fixture ("huge.png");
    const auto video = fixture ("long1080.mp4");
    ASSERT_TRUE (picture.existsAsFile() && video.existsAsFile());

    // In this style the child runs the test afresh in a new process instead of going on from a
    // fork, which would carry over only the calling thread.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The inner block destroys the pool before std::exit is called, because exit does not run the
    // destructors of local objects.
    EXPECT_EXIT ({
        ::alarm (60);
        {
            Pool pool;
            pool.setFiles ({ picture, video });
            juce::Thread::sleep (300);
        }
        std::exit (0);
    }, ::testing::ExitedWithCode (0), "");
}

TEST (Pool, PostedChangeIsDroppedOnceThePoolIsGone)
{
    Changes changes;
    auto pool = std::make_unique<Pool>();
    changes.attach (*pool);
    pool->setFiles ({ fixture ("photo800.jpg") });
    EXPECT_EQ (changes.count->load(), 1);

    // Wait for the read to publish without running the message loop, so its change call
    // is still queued when the pool goes.
    const auto end = juce::Time::getMillisecondCounterHiRes() + kWait;
    // Sleeps instead of pumping: the slot changes without the message loop, while the change call
    // needs it and so stays in the queue.
    while (! settled (*pool) && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (5);
    ASSERT_TRUE (settled (*pool));
    pool.reset();

    // Now the queued call is delivered, and it must notice that its pool no longer exists.
    pumpMessages (300);
    EXPECT_EQ (changes.count->load(), 1);
}

TEST (PoolExpand, FoldersRecurseAndSortIgnoringCase)
{
    const auto root = testing::freshFolder ("expand");
    for (const auto* name : { "b/Zeta.jpg", "b/alpha.MOV", "a/deep/er/Beta.png", "C.webp", ".hidden.gif",
                              "photo.txt", "PHOTO.JPG", "notes/readme.md" })
        root.getChildFile (name).create();
    root.getChildFile ("b/folder.jpg").createDirectory();

    const auto files = Pool::expand ({ root.getFullPathName() });
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getRelativePathFrom (root));
    // The order is that of the whole relative path without regard to case, so "b/alpha.MOV" comes
    // before "b/Zeta.jpg". Hidden files count, text files don't, and "b/folder.jpg" is missing
    // because it is a folder. The files are empty, so the name alone decides.
    EXPECT_EQ (names.joinIntoString ("|"), ".hidden.gif|a/deep/er/Beta.png|b/alpha.MOV|b/Zeta.jpg|C.webp|PHOTO.JPG");
    root.deleteRecursively();
}

TEST (PoolExpand, FilesInOrderWithoutDuplicatesOrOtherKinds)
{
    const auto files = Pool::expand ({ "/tmp/oska-x/one.mp4", "/tmp/oska-x/photo.txt", "/tmp/oska-x/one.mp4",
                                       "/tmp/oska-x/PHOTO.JPG", "", "~/pic.png" });
    // The repeated path, the text file and the empty path drop out, and "~" becomes the home
    // folder.
    ASSERT_EQ (files.size(), 3);
    EXPECT_EQ (files[0].getFullPathName(), "/tmp/oska-x/one.mp4");
    EXPECT_EQ (files[1].getFullPathName(), "/tmp/oska-x/PHOTO.JPG");   // expand does not test existence
    EXPECT_EQ (files[2], juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("pic.png"));
}

namespace
{
// Test folders get a new name on each run, so lists are compared relative to their root.
juce::StringArray relativeNames (const juce::Array<juce::File>& files, const juce::File& root)
{
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getRelativePathFrom (root));
    return names;
}
}

// A walk cut short at any number of entries gives the first files of the whole walk, in its
// order: folders whose names differ only by case mix their files as a sort of the whole tree
// does, and "b-c.jpg" and "b.jpg" come before what lies inside "b".
TEST (PoolExpand, ABoundedWalkGivesTheFirstFilesInOrder)
{
    const auto root = testing::freshFolder ("bounded");
    for (const auto* name : { "A/2.jpg", "a/1.jpg", "A/3.jpg", "b/x.jpg", "b-c.jpg", "b.jpg", "b/deep/y.png",
                              "c/notes.txt", "c/z.gif", "D.webp" })
        root.getChildFile (name).create();

    const auto whole = relativeNames (Pool::expand ({ root.getFullPathName() }), root);
    // "-" comes before "." and "." before "/" in character order, which puts "b-c.jpg" and "b.jpg"
    // ahead of everything in "b". The files of "a" and "A" mix by number because case is ignored.
    EXPECT_EQ (whole.joinIntoString ("|"), "a/1.jpg|A/2.jpg|A/3.jpg|b-c.jpg|b.jpg|b/deep/y.png|b/x.jpg|c/z.gif|D.webp");

    const int entries = 16;   // every file and folder below the root
    for (int n = 0; n <= entries + 1; ++n)
    {
        const auto some = relativeNames (Pool::expand ({ root.getFullPathName() }, 64, { n, 16 }), root);
        juce::StringArray first (whole);
        // Keeps as many names of the full list as the short walk returned. The result may thus be
        // shorter, but a gap or a swapped pair fails.
        first.removeRange (some.size(), whole.size());
        EXPECT_EQ (some, first) << n << " entries";
        // With room for the whole tree, nothing may be missing.
        if (n >= entries)
        {
            EXPECT_EQ (some, whole) << n << " entries";
        }
    }
    root.deleteRecursively();
}

TEST (PoolExpand, DepthAndLinksBoundTheWalk)
{
    const auto root = testing::freshFolder ("depth");
    juce::String deep;
    // Each level holds a folder and a picture: "1/at1.jpg", "1/2/at2.jpg" and so on, to one level
    // deeper than the walk goes. The deepest picture is therefore left out.
    for (int level = 1; level <= Pool::walkDepth + 1; ++level)
    {
        deep += juce::String (level) + "/";
        root.getChildFile (deep + "at" + juce::String (level) + ".jpg").create();
    }
    const auto names = relativeNames (Pool::expand ({ root.getFullPathName() }), root);
    ASSERT_EQ (names.size(), Pool::walkDepth) << names.joinIntoString ("|");
    // Digits sort before letters, so "1/2/at2.jpg" comes before "1/at1.jpg" and the deepest listed
    // picture is first.
    EXPECT_TRUE (names[0].endsWith ("/at" + juce::String (Pool::walkDepth) + ".jpg")) << names.joinIntoString ("|");

    // A link back up the tree, and one to a folder the walk meets on its own too: each
    // folder is listed once, where it sorts first.
    const auto linked = testing::freshFolder ("links");
    linked.getChildFile ("a/pic.jpg").create();
    ASSERT_TRUE (linked.createSymbolicLink (linked.getChildFile ("a/up"), true));
    ASSERT_TRUE (linked.getChildFile ("a").createSymbolicLink (linked.getChildFile ("0-again"), true));
    // "0-again" leads to "a" and sorts before it, so the picture appears under the link, and "a"
    // itself is then skipped as already visited. "a/up" leads back to the root, which has been
    // visited too.
    EXPECT_EQ (relativeNames (Pool::expand ({ linked.getFullPathName() }), linked), juce::StringArray ("0-again/pic.jpg"));

    root.deleteRecursively();
    linked.deleteRecursively();
}

// The whole file system and the home folder: the walk ends, in order.
TEST (PoolExpand, TheRootAndTheHomeFolderEnd)
{
    for (const auto* path : { "/", "~" })
    {
        const auto files = Pool::expand ({ path });
        // What lies in these folders differs from machine to machine, so only the limit and the
        // order can be checked.
        EXPECT_LE (files.size(), Pool::maxSlots) << path;
        for (int i = 1; i < files.size(); ++i)
        {
            const auto& a = files[i - 1].getFullPathName();
            const auto& b = files[i].getFullPathName();
            const int byName = a.compareIgnoreCase (b);
            // Names equal but for case are ordered by an exact comparison. Since one must be
            // strictly less, a file listed twice in a row fails as well.
            EXPECT_TRUE (byName < 0 || (byName == 0 && a.compare (b) < 0)) << a << " before " << b;
        }
    }
}

TEST (PoolExpand, StopsAt64)
{
    const auto root = testing::freshFolder ("sixty-four");
    // Padding to three digits makes the alphabetical order the numerical one: without it "10"
    // would come before "2".
    for (int i = 0; i < 70; ++i)
        root.getChildFile ("first/" + juce::String (i).paddedLeft ('0', 3) + ".jpg").create();
    root.getChildFile ("second/extra.jpg").create();

    const auto files = Pool::expand ({ root.getChildFile ("first").getFullPathName(),
                                       root.getChildFile ("second").getFullPathName() });
    // The first folder alone fills the list up to "063.jpg", so nothing from the second gets in.
    ASSERT_EQ (files.size(), 64);
    EXPECT_EQ (files[0].getFileName(), "000.jpg");
    EXPECT_EQ (files[63].getFileName(), "063.jpg");
    root.deleteRecursively();
}
}
}

namespace oska::glimmora
{
// Names that are not valid UTF-8 (an old Latin-1 name, stray bytes) are kept by their
// bytes: the folder lists them and the pool reads them like any other file.
TEST (PoolExpand, NamesThatAreNotUtf8AreListedAndReadByTheirBytes)
{
    const auto root = testing::freshFolder ("bytes");
    const juce::File photo = testing::fixture ("photo800.jpg");
    const char* const names[] = { "caf\xe9.jpg", "bad\xff\xfe.jpg", "good.jpg" };
    for (const char* name : names)
    {
        // The path is put together as bytes and opened with fopen, so the name reaches the file
        // system exactly as written above.
        const std::string path = root.getFullPathName().toStdString() + "/" + name;
        juce::MemoryBlock data;
        ASSERT_TRUE (photo.loadFileAsData (data));
        FILE* out = std::fopen (path.c_str(), "wb");
        ASSERT_NE (out, nullptr);
        std::fwrite (data.getData(), 1, data.getSize(), out);
        std::fclose (out);
    }

    const auto files = Pool::expand ({ root.getFullPathName() });
    // No name is dropped and no two are merged.
    ASSERT_EQ (files.size(), 3);

    Pool pool;
    // Takes the listed files back to the disk: a read works only if each File still leads to the
    // same bytes.
    pool.setFiles (files);
    ASSERT_TRUE (testing::pumpUntil ([&] { return settled (pool); }, kWait));
    for (int i = 0; i < pool.size(); ++i)
    {
        const auto slot = pool.getSlot (i);
        EXPECT_TRUE (slot.why.isEmpty()) << slot.file.getFullPathName() << ": " << slot.why;
        EXPECT_NE (slot.media, nullptr) << slot.file.getFullPathName();
    }
    root.deleteRecursively();
}
}
