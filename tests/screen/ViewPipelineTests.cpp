/*
 * Runs a screen view against a fake source and checks what it draws, how often it decodes and
 * which status text it shows. A test sets media and a frame on the source, calls start, then
 * alters the source while the view is running. Results come back as snapshot images, whose areas
 * are averaged to a brightness, and as counters and texts read from the view. The source and the
 * folder are shared by a test's steps, so each check builds on the state the earlier steps left.
 * The last test follows the picture further, through a recorder into a film file.
 */
#include "ScreenRig.h"

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/media/Decoder.h"
#include "glimmora/door/FilmHandOff.h"
#include "glimmora/media/Recorder.h"
#include "glimmora/screen/ScreenView.h"

#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

using namespace oska::glimmora;
using namespace screentest;

namespace
{
// A page view on a fake source, with snapshots every 20 ms; every view of a test writes
// into the test's one folder.
class ViewRig : public SnapshotViewTest
{
protected:
    void SetUp() override
    {
        SnapshotViewTest::SetUp();
        // With one fixed folder a test can look up files by name, such as projector_000.png or
        // film.mp4.
        folderPerView = false;
        folder = base;
    }
};

// Unweighted mean of the three colour channels, so a grey reads as its own level: grey 0.67 gives
// 0.67, while a pure red gives only a third of what white gives.
float light (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto c = meanColour (image, area);
    return (c[0] + c[1] + c[2]) / 3.0f;
}
}

// The 320 by 180 picture fills a 1280 by 720 snapshot at four times its size. Three corners are
// sampled because a vertical flip would light the bottom left and a mirror image the top right.
TEST_F (ViewRig, APictureStandsUprightWithItsTopLeftCornerTopLeft)
{
    source.setMedia ({ pictureMedia (markedPicture (320, 180, juce::Colours::black, juce::Colours::white)) });
    source.setFrame (playingFrame (0));
    start();
    const auto shot = nextSnapshot();
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getWidth(), 1280);
    EXPECT_EQ (shot.getHeight(), 720);
    EXPECT_GT (light (shot, { 40, 30, 240, 120 }), 0.9f) << "the marked corner is top left";
    EXPECT_LT (light (shot, { 1000, 30, 240, 120 }), 0.05f) << "top right";
    EXPECT_LT (light (shot, { 40, 570, 240, 120 }), 0.05f) << "bottom left";
}

// Follows the decode counter through a cut and back: 1 for the first video frame, 2 once the
// picture is loaded, still 2 after the swap back, 3 for the next video frame. The four frames are
// greys of 0, 1/3, 2/3 and 1 at 2 frames a second, so position 1.2 falls in frame 2 and reads
// about 0.67.
TEST_F (ViewRig, AVideoPlaysItsFramesAndASwapDecodesOnlyWhatChanged)
{
    std::vector<juce::Image> frames;
    for (int k = 0; k < 4; ++k)
        frames.push_back (flatPicture (160, 90, juce::Colour::greyLevel ((float) k / 3.0f)));
    source.setMedia ({ pictureMedia (flatPicture (160, 90, juce::Colours::white)), videoMedia (frames, 2.0) });

    auto frame = playingFrame (1);
    frame.clipPos = 1.2;      // frame 2 of 0.5 s each
    source.setFrame (frame);
    start();
    settle (8);
    EXPECT_EQ (view->picturesDecoded(), 1) << "a still video frame is decoded once";
    EXPECT_NEAR (light (nextSnapshot(), { 540, 300, 200, 120 }), 0.67f, 0.06f);

    frame.clipPos = 1.3;      // the same frame: no decode
    source.setFrame (frame);
    settle (6);
    EXPECT_EQ (view->picturesDecoded(), 1);

    // Cut to the picture while the video fades out: the video moves to slot B as it is.
    frame.previousClip = 1;
    // The same position the video had as the current clip, so the outgoing side still needs frame
    // 2, which is already decoded.
    frame.previousPos = 1.3;
    frame.clip = 0;
    frame.morph = 0.5f;
    source.setFrame (frame);
    settle (6);
    EXPECT_EQ (view->picturesDecoded(), 2) << "only the new clip is decoded";

    // And back again while the picture still fades: both are on hand.
    frame.previousClip = 0;
    frame.clip = 1;
    frame.clipPos = 1.3;
    source.setFrame (frame);
    settle (6);
    EXPECT_EQ (view->picturesDecoded(), 2) << "a swap back decodes nothing";

    // The next video frame is decoded once.
    frame.clipPos = 1.6;
    // The fade is over, so the new video frame stands alone: 1.6 s at 2 frames a second is frame
    // 3, the white one.
    frame.morph = 1.0f;
    source.setFrame (frame);
    settle (6);
    EXPECT_EQ (view->picturesDecoded(), 3);
    EXPECT_NEAR (light (nextSnapshot(), { 540, 300, 200, 120 }), 1.0f, 0.06f);
}

TEST_F (ViewRig, ANewContextRebuildsEverythingAndUploadsTheClipAgain)
{
    source.setMedia ({ pictureMedia (flatPicture (160, 90, juce::Colours::white)) });
    source.setFrame (playingFrame (0));
    start();
    EXPECT_GT (light (nextSnapshot(), { 540, 300, 200, 120 }), 0.9f);
    EXPECT_EQ (view->picturesDecoded(), 1);

    // Off the screen the context closes; back on it starts again from scratch.
    window = nullptr;
    // The closing has to be seen before a new window is made; otherwise the wait for isReady below
    // could be met by the old context.
    ASSERT_TRUE (pumpUntil ([&] { return ! view->isReady(); }, oska::testing::kPatienceMs));
    window = std::make_unique<Window> (*view, 640, 360);
    ASSERT_TRUE (pumpUntil ([&] { return view->isReady(); }, oska::testing::kPatienceMs));
    EXPECT_GT (light (nextSnapshot(), { 540, 300, 200, 120 }), 0.9f) << "the picture is back";
    // The counter belongs to the view, which outlives its window, so it goes on from 1 instead of
    // starting again.
    EXPECT_EQ (view->picturesDecoded(), 2) << "slot A was emptied with the old context and loaded again";
}

TEST_F (ViewRig, AProjectorViewNamesItsSnapshotsApart)
{
    source.setMedia ({ pictureMedia (flatPicture (160, 90, juce::Colours::white)) });
    source.setFrame (playingFrame (0));
    start (false);
    // Waits for the second file although the first is the one read: files are numbered in order,
    // so once 001 exists, 000 is no longer being written.
    ASSERT_TRUE (pumpUntil ([&] { return folder.getChildFile ("projector_001.png").existsAsFile(); }, oska::testing::kPatienceMs));
    EXPECT_FALSE (folder.getChildFile ("page_000.png").existsAsFile());
    const auto shot = juce::ImageFileFormat::loadFrom (folder.getChildFile ("projector_000.png"));
    EXPECT_GT (light (shot, { 540, 300, 200, 120 }), 0.9f);
}

// The video is built by hand because its second frame must be bytes that are no picture. At 1
// frame a second, position 0.5 picks the good frame and 1.5 the broken one.
TEST_F (ViewRig, ABrokenVideoFrameKeepsTheLastPicture)
{
    auto video = std::make_shared<Media>();
    video->kind = Media::kindVideo;
    video->fps = 1.0;
    video->seconds = 2.0;
    juce::MemoryBlock good;
    media::encodeJpeg (flatPicture (160, 90, juce::Colours::white), 0.9f, good);
    video->frames.push_back (good);
    video->frames.push_back (juce::MemoryBlock ("not a jpeg at all", 17));
    source.setMedia ({ video });

    auto frame = playingFrame (0);
    frame.clipPos = 0.5;
    source.setFrame (frame);
    start();
    // Besides checking the colour, this waits until the good frame has been drawn, so there is an
    // earlier picture to keep when the broken one is asked for.
    EXPECT_GT (light (nextSnapshot(), { 540, 300, 200, 120 }), 0.9f);
    frame.clipPos = 1.5;      // the broken frame
    source.setFrame (frame);
    EXPECT_GT (light (nextSnapshot(), { 540, 300, 200, 120 }), 0.9f) << "the earlier frame stays on screen";
}

TEST_F (ViewRig, BadInputOnEveryRowAndSlotKeepsThePictureDrawing)
{
    // A video to which no frame is ever added, so no position in it can find a picture.
    auto zeroLength = std::make_shared<Media>();
    zeroLength->kind = Media::kindVideo;
    zeroLength->fps = 24.0;
    source.setMedia ({ nullptr,
                       pictureMedia (flatPicture (1, 1, juce::Colours::red)),
                       pictureMedia (flatPicture (16000, 100, juce::Colours::green)),
                       videoMedia ({ flatPicture (64, 36, juce::Colours::blue) }, 24.0),
                       zeroLength,
                       generatorMedia ("SUN 3"),
                       pictureMedia (flatPicture (160, 90, juce::Colours::white)) });
    source.setFrame (playingFrame (6));
    // Snapshots to spare for the end: a view takes 60 at most, and a loaded machine may take
    // minutes over the frames of bad input.
    launch.snapshotEveryMs = 2000;
    // At the rig's 20 ms, 60 snapshots would be used up in 1.2 s; at 2000 ms they last two
    // minutes.
    start();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The media list has indexes 0 to 6, so 99, -7 and 2147483647 point outside it, while 0 is a
    // null entry.
    const int clips[] = { 0, 1, 2, 3, 4, 5, 99, -7, 6, 2147483647 };
    int drawn = view->framesRendered();
    // Pass 0 feeds NaN and infinity, pass 1 huge positive row values and pass 2 huge negative
    // ones. Some fields, such as rate and black, are NaN in all three.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int r = 0; r < 317; ++r)
            source.setHeard (r, pass == 0 ? nan : (pass == 1 ? 1.0e30f : -1.0e30f));
        for (int k = 0; k < (int) std::size (clips); ++k)
        {
            auto frame = playingFrame (clips[k]);
            // Pairs each clip with the one three places on, wrapping at the end, so bad clips also
            // turn up as the outgoing one: k = 8 fades from clip 1 to clip 6, k = 9 from clip 2 to
            // 2147483647.
            frame.previousClip = clips[(k + 3) % (int) std::size (clips)];
            frame.morph = pass == 0 ? nan : 0.3f;
            frame.morphWay = pass == 1 ? 4000 : -3;
            frame.clipPos = pass == 0 ? std::numeric_limits<double>::infinity() : -1.0e18;
            frame.rate = nan;
            frame.flash = frame.shake = frame.strobe = frame.punch = pass == 0 ? nan : 1.0e30f;
            frame.black = nan;
            frame.bpm = pass == 0 ? std::nan ("") : 1.0e300;
            frame.barPos = -1.0e300;
            frame.cuts = k;
            frame.beatFraction = nan;
            frame.earHitLevel[0] = nan;
            frame.earListening[0] = true;
            frame.wave[3] = nan;
            source.setFrame (frame);
            settle (2);
        }
        // The count must grow in every pass, so a view that stopped drawing in a later pass is not
        // hidden by frames from an earlier one.
        EXPECT_GT (view->framesRendered(), drawn);
        drawn = view->framesRendered();
    }

    // Sane values again: the picture comes back.
    for (int r = 0; r < 317; ++r)
        source.setHeard (r, getParamSpec (r).def);
    // Comes after the loop that restores the defaults, which would otherwise overwrite these
    // zeros. With these rows at 0 the white clip can be judged by plain brightness.
    for (int r : { rows::distort, rows::beam, rows::afterglow, rows::paperOn, rows::color, rows::mutate, rows::drift, rows::grain })
        source.setHeard (r, 0.0f);
    source.setFrame (playingFrame (6));
    EXPECT_GT (light (nextSnapshot(), { 540, 300, 200, 120 }), 0.9f);
}

// Clip -1 means nothing is playing. The readout needs both rows up, so BEAM is raised along with
// GRID, and each is then lowered in turn.
TEST_F (ViewRig, TimerKeepsThePoolStatusAndTheReadoutWhileGridShows)
{
    auto frame = playingFrame (-1);
    frame.cuts = 12;
    source.setFrame (frame);
    source.setWhy ("READING THE POOL ...");
    start();
    source.setHeard (rows::beam, 1.0f);
    source.setHeard (rows::grid, 0.5f);
    ASSERT_TRUE (pumpUntil ([&] { return view->getReadoutText().isNotEmpty(); }, oska::testing::kPatienceMs));
    EXPECT_EQ (view->getWhyText(), "READING THE POOL ...");
    EXPECT_EQ (view->getReadoutText(), screen::readoutLine (frame));
    source.setHeard (rows::grid, 0.02f);
    ASSERT_TRUE (pumpUntil ([&] { return view->getReadoutText().isEmpty(); }, oska::testing::kPatienceMs)) << "GRID at 0.02 hides it";
    // BEAM goes down before GRID goes up; the other way round the readout could appear for a
    // moment between the two calls.
    source.setHeard (rows::beam, 0.0f);
    source.setHeard (rows::grid, 1.0f);
    // The text is already empty here, so waiting for emptiness would succeed at once. A fixed time
    // gives the view the chance to show it wrongly.
    pump (300);
    EXPECT_TRUE (view->getReadoutText().isEmpty()) << "BEAM off hides it";
}

TEST_F (ViewRig, AFilmRecordedWhileTheViewRendersHoldsItsPictures)
{
    const juce::File ffmpeg ("/usr/bin/ffmpeg");
    if (! ffmpeg.existsAsFile())
        GTEST_SKIP() << "no ffmpeg";

    // White in the top-left quarter only, so that the film shows which way is up too.
    juce::Image quarter (juce::Image::ARGB, 320, 180, false);
    quarter.clear (quarter.getBounds(), juce::Colours::black);
    quarter.clear ({ 0, 0, 160, 90 }, juce::Colours::white);
    source.setMedia ({ pictureMedia (quarter) });
    source.setFrame (playingFrame (0));
    Recorder recorder;
    const FilmHandOff handOff (recorder);
    source.film = &handOff;
    start();

    const auto film = folder.getChildFile ("film.mp4");
    juce::String error;
    ASSERT_TRUE (recorder.start (film, 48000.0, error)) << error;
    std::atomic<bool> stopSound { false };
    // Feeds silence at about real-time pace while the view renders: 480 samples at 48000 a second
    // are 10 ms, the length of the sleep. Both channels point at the same buffer.
    std::thread sound ([&]
    {
        std::vector<float> silence (480, 0.0f);
        const float* channels[] = { silence.data(), silence.data() };
        while (! stopSound.load())
        {
            recorder.pushAudio (channels, 2, 480);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    });
    // About two seconds of film, so that the still taken at 1.0 s lies well inside it.
    pump (2000);
    std::atomic<bool> finished { false };
    bool ok = false;
    // ok is a plain bool, so it is written before the atomic finished is set and read only after
    // finished has been seen true.
    recorder.stop ([&] (bool good, juce::File) { ok = good; finished = true; });
    ASSERT_TRUE (pumpUntil ([&] { return finished.load(); }, oska::testing::kPatienceMs));
    stopSound = true;
    sound.join();
    ASSERT_TRUE (ok) << recorder.lastFailure();

    const auto still = folder.getChildFile ("still.png");
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (juce::StringArray { ffmpeg.getFullPathName(), "-y", "-loglevel", "error", "-ss", "1.0",
                                                    "-i", film.getFullPathName(), "-frames:v", "1", still.getFullPathName() }));
    process.waitForProcessToFinish (60000);
    const auto picture = juce::ImageFileFormat::loadFrom (still);
    ASSERT_TRUE (picture.isValid());
    // The areas below are in 1280 by 720 coordinates, where the white quarter covers x 0 to 640
    // and y 0 to 360.
    ASSERT_EQ (picture.getWidth(), 1280);
    // The white quarter, through the final pass's vignette, and black elsewhere.
    EXPECT_GT (light (picture, { 200, 100, 200, 160 }), 0.75f) << "the film shows the view's white quarter top left";
    EXPECT_LT (light (picture, { 880, 100, 200, 160 }), 0.1f) << "top right";
    EXPECT_LT (light (picture, { 200, 460, 200, 160 }), 0.1f) << "bottom left";
}
