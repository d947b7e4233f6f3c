/*
 * Runs the real processor on an audio thread paced like a sound card while a view renders from it
 * on screen. The first test feeds it a drum loop and four media files, then checks the snapshots,
 * the frame rate log and the timing of the cuts. The second counts allocations inside processBlock
 * during rendering. In both, the processor is prepared before the audio thread starts, that thread
 * is joined before the view goes, and the window goes before the view it shows.
 */
#include "ScreenRig.h"

#include "common/AllocationCounter.h"
#include "common/ProcessorProbe.h"

#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "glimmora/screen/ScreenView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace oska::glimmora;
using namespace screentest;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// A drum loop at 120 BPM: a kick on every beat, a hi-hat on every off-beat.
std::vector<float> drumLoop (double seconds)
{
    // Starts silent because both sounds are added into it, and whatever would run past the end is
    // cut off.
    std::vector<float> out ((size_t) (seconds * kRate), 0.0f);
    juce::Random random (5);
    for (double beat = 0.0; beat < seconds; beat += 0.5)
    {
        double phase = 0.0;
        const auto start = (size_t) (beat * kRate);
        for (size_t i = 0; i < (size_t) (0.3 * kRate) && start + i < out.size(); ++i)
        {
            const double t = (double) i / kRate;
            // The pitch falls from 150 Hz towards 50 Hz, so the phase is summed sample by sample;
            // sin (2 pi f t) with a moving f would give another sweep.
            phase += 6.283185307179586 * (50.0 + 100.0 * std::exp (-t / 0.03)) / kRate;
            out[start + i] += (float) (0.9 * std::sin (phase) * std::exp (-t / 0.12));
        }
        const auto hat = (size_t) ((beat + 0.25) * kRate);
        float a = 0.0f, b = 0.0f;
        for (size_t i = 0; i < (size_t) (0.06 * kRate) && hat + i < out.size(); ++i)
        {
            const float noise = random.nextFloat() * 2.0f - 1.0f;
            // Differencing twice gives x[n] - 2 x[n-1] + x[n-2], which suppresses low frequencies
            // and keeps the hat's noise mostly out of the kick's range.
            const float d1 = noise - a, d2 = d1 - b;
            a = noise;
            b = d1;
            out[hat + i] += 0.2f * d2 * (float) std::exp (-(double) i / kRate / 0.02);
        }
    }
    return out;
}

bool writePicture (const juce::File& file, juce::Colour colour)
{
    // A JUCE file stream appends to an existing file, so an old picture must go first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (flatPicture (320, 180, colour), stream);
}

bool writeVideo (const juce::File& file, const juce::String& colour)
{
    file.deleteFile();
    juce::ChildProcess process;
    // Two seconds of one flat colour at 24 frames a second, 48 frames in all.
    if (! process.start (juce::StringArray { "/usr/bin/ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                             "color=c=" + colour + ":s=320x180:r=24", "-t", "2", "-pix_fmt", "yuv420p",
                                             file.getFullPathName() }))
        return false;
    process.waitForProcessToFinish (60000);
    return file.existsAsFile() && file.getSize() > 0;
}

float light (const juce::Image& image)
{
    // The middle half of a 1280 x 720 picture in each direction, which leaves the borders out of
    // the mean.
    const auto c = meanColour (image, { 320, 180, 640, 360 });
    return (c[0] + c[1] + c[2]) / 3.0f;
}
}

TEST (ProcessorSnapshots, APageViewOnTheProcessorWritesSixtySnapshotsThatCutOnTheBeat)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    if (! juce::File ("/usr/bin/ffmpeg").existsAsFile())
        GTEST_SKIP() << "no ffmpeg";

    const auto folder = freshFolder ("processor-snapshots");
    const auto media = folder.getChildFile ("media");
    media.createDirectory();
    const auto shots = folder.getChildFile ("shots");
    shots.createDirectory();
    juce::Array<juce::File> files { media.getChildFile ("grey.png"), media.getChildFile ("red.mp4"),
                                    media.getChildFile ("white.png"), media.getChildFile ("green.mp4") };
    // Pictures and videos alternate, with colours of differing light, so that a cut shows up in
    // the mean light measured below.
    ASSERT_TRUE (writePicture (files[0], juce::Colour::greyLevel (0.35f)));
    ASSERT_TRUE (writeVideo (files[1], "red"));
    ASSERT_TRUE (writePicture (files[2], juce::Colours::white));
    ASSERT_TRUE (writeVideo (files[3], "green"));

    // JUCE's AudioProcessor constructor reads this type, so it is set just around the construction
    // and put back for processors made later.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<OskaGlimmoraProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    // Ear 1 hears the kick and cuts.
    auto* role = processor->getRowParameter (95);
    // The host side of a parameter takes values from 0 to 1, hence the conversion of the plain
    // value 0.
    role->setValueNotifyingHost (role->convertTo0to1 (0.0f));
    probe (*processor).getPool ().setFiles (files);
    // The files may not be ready at once, so messages are pumped until every slot has its media.
    ASSERT_TRUE (pumpUntil ([&]
    {
        for (int i = 0; i < files.size(); ++i)
            if (processor->media (i) == nullptr)
                return false;
        return true;
    }, 60000)) << processor->poolWhy();
    processor->prepareToPlay (kRate, kBlock);

    // The audio thread: the loop in real time, block by block.
    const auto loop = drumLoop (30.0);
    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        const auto start = std::chrono::steady_clock::now();
        // Only whole blocks are played: 30 s are 1440000 samples, or 2812 blocks with half a block
        // left over.
        for (size_t at = 0; ! stop.load() && at + kBlock <= loop.size(); at += kBlock)
        {
            // Filled anew for each block, since processBlock works in place and may leave its
            // output here.
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, loop.data() + at, kBlock);
            processor->processBlock (buffer, midi);
            // Waits for a time reckoned from the start, so one late wake-up does not delay all
            // later blocks. A block lasts about 10.7 ms.
            std::this_thread::sleep_until (start + std::chrono::duration<double> ((double) (at + kBlock) / kRate));
        }
    });

    LaunchOptions launch;
    launch.snapshotFolder = shots.getFullPathName();
    // Sixty snapshots at this pace take about six seconds, well inside the 30 s loop.
    launch.snapshotEveryMs = 100;
    auto view = std::make_unique<ScreenView> (*processor, true, launch);
    auto window = std::make_unique<Window> (*view, 640, 360);

    // Watch the frames: each cut should land near the start of a beat.
    int lastCuts = -1, cutsSeen = 0, onBeat = 0;
    const auto fileCount = [&] { return shots.getNumberOfChildFiles (juce::File::findFiles, "page_*.png"); };
    const bool allTaken = pumpUntil ([&]
    {
        Frame frame;
        processor->copyFrame (frame);
        // The first reading only sets the baseline, as -1 means that no count has been seen.
        // Several cuts between two readings count as one change.
        if (lastCuts >= 0 && frame.cuts != lastCuts)
        {
            ++cutsSeen;
            // The fraction wraps at the beat, so the window has two parts. At 120 BPM it spans 50
            // ms before the beat to 100 ms after it.
            if (frame.beatFraction < 0.2f || frame.beatFraction > 0.9f)
                ++onBeat;
        }
        lastCuts = frame.cuts;
        return fileCount() >= 60;
    }, 120000);
    // Long enough for 15 further intervals, so a 61st snapshot would show.
    pump (1500);   // and then no more
    // Must precede the assertions: a failed ASSERT leaves the test, and destroying a thread still
    // joinable ends the program.
    stop = true;
    audio.join();
    window = nullptr;
    view = nullptr;

    ASSERT_TRUE (allTaken) << fileCount() << " snapshots";
    EXPECT_EQ (fileCount(), 60);
    EXPECT_TRUE (shots.getChildFile ("page_059.png").existsAsFile());
    EXPECT_FALSE (shots.getChildFile ("page_060.png").existsAsFile());

    juce::MemoryBlock fps;
    ASSERT_TRUE (shots.getChildFile ("fps.txt").loadFileAsData (fps));
    const auto text = fps.toString();
    const auto lines = juce::StringArray::fromTokens (text, "\n", {});
    EXPECT_EQ (text.length(), (int) fps.getSize()) << "8-bit text";
    // Splitting at each line feed leaves an empty piece after the last one, so 60 ended lines give
    // 61 pieces.
    ASSERT_EQ (lines.size(), 61) << "60 lines, each ended";
    EXPECT_TRUE (lines[60].isEmpty());
    for (int i = 0; i < 60; ++i)
    {
        EXPECT_TRUE (lines[i].endsWith ("\r")) << "line " << i << " ends with CR LF";
        const auto rate = lines[i].trimEnd();
        // Exactly one digit must follow the point: 29.9 passes, while 30 and 29.97 fail.
        EXPECT_TRUE (rate.containsOnly ("0123456789.") && rate.fromFirstOccurrenceOf (".", false, false).length() == 1) << rate;
        // At least one frame per interval: never the 0.0 of an interval counted from 0.
        EXPECT_GT (rate.getDoubleValue(), 0.05) << "line " << i << ": a real frame rate, the first one too";
    }

    int lit = 0;
    std::set<int> levels;
    for (int i = 0; i < 60; ++i)
    {
        const auto shot = juce::ImageFileFormat::loadFrom (shots.getChildFile ("page_" + juce::String (i).paddedLeft ('0', 3) + ".png"));
        ASSERT_TRUE (shot.isValid()) << i;
        const float l = light (shot);
        if (l > 0.04f)
            ++lit;
        // Light is sorted into tenths, so 0.34 and 0.38 both count as 3 and slight changes add no
        // level.
        levels.insert ((int) (l * 10.0f));
    }
    EXPECT_GE (lit, 55) << "the snapshots are not black";
    EXPECT_GE (levels.size(), 3u) << "the clips change";
    EXPECT_GE (cutsSeen, 8) << "the kicks cut";
    // Eighty percent in whole numbers: of 8 cuts 7 must be on the beat, of 10 cuts 8.
    EXPECT_GE (onBeat * 10, cutsSeen * 8) << onBeat << " of " << cutsSeen << " cuts on the beat";
}

TEST (ProcessorSnapshots, TheBlockRoadAllocatesNothingWhileAViewRenders)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "the allocation counter is not available";

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<OskaGlimmoraProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    processor->prepareToPlay (kRate, kBlock);
    auto view = std::make_unique<ScreenView> (*processor, true);
    auto window = std::make_unique<Window> (*view, 640, 360);
    // Waits for the first frames, so the view is already drawing when the audio starts.
    ASSERT_TRUE (pumpUntil ([&] { return view->framesRendered() > 2; }, oska::testing::kPatienceMs));

    const auto loop = drumLoop (4.0);
    // The value -1 means the audio thread is still at work; its single store at the end both hands
    // over the total and ends the wait.
    std::atomic<int> allocations { -1 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        const auto start = std::chrono::steady_clock::now();
        // The first second warms up; the counted blocks run while frames are copied out.
        int counted = 0;
        for (size_t at = 0; at + kBlock <= loop.size(); at += kBlock)
        {
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, loop.data() + at, kBlock);
            // Block 94, at sample 48128, is the first past the second, so 281 of the 375 blocks
            // are counted.
            if (at >= (size_t) kRate)
            {
                // Lives only around processBlock, which keeps the buffer filling and the sleep out
                // of its scope.
                oska::test::CountAllocations count;
                processor->processBlock (buffer, midi);
                counted += count.count();
            }
            else
            {
                processor->processBlock (buffer, midi);
            }
            std::this_thread::sleep_until (start + std::chrono::duration<double> ((double) (at + kBlock) / kRate));
        }
        allocations = counted;
    });
    // Taken once the audio thread has been started, so frames drawn during the warm-up wait do not
    // count.
    const int before = view->framesRendered();
    pumpUntil ([&] { return allocations.load() >= 0; }, 60000);
    audio.join();
    // The empty pool shows the default generator, whose frames a loaded machine draws slowly:
    // a few frames over the four seconds show that the view rendered meanwhile.
    EXPECT_GT (view->framesRendered(), before + 2) << "the view rendered meanwhile";
    EXPECT_EQ (allocations.load(), 0);
    window = nullptr;
    view = nullptr;
}
