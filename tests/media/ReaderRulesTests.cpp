// The read's rules (frame selection, sizes, texts) against a scripted decoder, so that
// timings no real file has (gaps, exact tolerances, failures after frames) are covered.
#include "glimmora/media/MediaReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace oska::glimmora
{
namespace
{
using media::VideoDecoder;

// A decoder that plays back a script instead of reading a file. A test fills in the public fields,
// hands the object to the reader, then inspects what the reader did to it through startedSpan,
// scaled and getStatus. Each delivered sample is known by its index in times, and that index also
// picks its size and colour.
class ScriptedVideo final : public VideoDecoder
{
public:
    OpenResult opened = OpenResult::opened;
    bool starts = true;
    double duration = 10.0, rate = 30.0, rotation = 0.0;
    int width = 320, height = 240;
    // The default is an index no sample reaches, so the size stays constant. A test that lowers it
    // must set both later sides too, as they start at 0.
    size_t sizeChangesAt = std::numeric_limits<size_t>::max();   // from this sample on:
    int laterWidth = 0, laterHeight = 0;
    std::vector<double> times;          // presentation times of the samples
    Status endStatus = Status::completed;

    // Recorded by start() so tests can check the span the reader asked for; -1 means start() was
    // never called.
    double startedSpan = -1.0;
    int scaled = 0;
    std::vector<juce::Colour> colours;  // colour of each delivered sample, when set

    OpenResult open (const juce::File&) override { return opened; }
    double getDuration() const override { return duration; }
    double getNominalFrameRate() const override { return rate; }
    double getRotation() const override { return rotation; }

    bool start (double span) override
    {
        // Stored even when the start is scripted to fail; in that case the status stays idle.
        startedSpan = span;
        if (starts)
            status = Status::reading;
        return starts;
    }

    Status getStatus() const override { return status; }

    bool nextSample (double& seconds, bool& hasPicture) override
    {
        // Samples at or past the span are passed over, so the end is exclusive: 40 s at 24 per
        // second is 960 times, and a span of 30 delivers indexes 0 to 719, since index 720 falls
        // exactly on 30.0.
        while (next < times.size() && times[next] >= startedSpan)
            ++next;
        if (next >= times.size())
        {
            // The final status is set only once the samples run out, which is how a script can
            // fail after delivering good frames.
            status = endStatus;
            return false;
        }
        // current must name the sample just delivered, because the size getters and scaleInto()
        // look it up after this call returns.
        current = next++;
        seconds = times[current];
        hasPicture = true;
        return true;
    }

    int getSampleWidth() const override { return current >= sizeChangesAt ? laterWidth : width; }
    int getSampleHeight() const override { return current >= sizeChangesAt ? laterHeight : height; }

    bool scaleInto (juce::Image& destination) override
    {
        // Counts the scaling work, so tests can tell a skipped sample from one that was scaled.
        // The whole destination is filled with one colour at whatever size the reader made it.
        ++scaled;
        destination.clear (destination.getBounds(), current < colours.size() ? colours[current] : juce::Colours::grey);
        return true;
    }

    void cancel() override { status = Status::cancelled; }

private:
    Status status = Status::idle;
    // next is the index to look at next; current is the last one delivered.
    size_t next = 0, current = 0;
};

std::vector<double> evenTimes (double fps, double seconds)
{
    // Each time is computed from its index rather than by adding up steps, so rounding errors
    // don't build up. The count is rounded: 24000/1001 for 10 s gives 239.76, so 240 samples.
    std::vector<double> t;
    for (int i = 0; i < (int) std::llround (fps * seconds); ++i)
        t.push_back (i / fps);
    return t;
}

struct Read
{
    bool ok = false;
    std::shared_ptr<const Media> record;
    juce::String why;
};

Read readWith (ScriptedVideo& video, std::function<bool()> stop = {})
{
    Read r;
    // The path is never opened, since the scripted open() ignores it; it only supplies the
    // record's path and name.
    r.ok = media::readVideo (juce::File ("/tmp/clip.mov"), video, stop, r.record, r.why);
    return r;
}

TEST (ReaderRules, FrameSelectionKeepsAtMost24PerSecond)
{
    struct Case { double rate; std::vector<double> times; size_t frames; double fps; };
    // At 30 per second, 300 samples less every fifth leaves 240. In the last row the samples are
    // 0.1 s apart, wider than 1/24 s, so all 10 stay.
    const Case cases[] = {
        { 30.0, evenTimes (30.0, 10.0), 240, 24.0 },            // every fifth sample skipped
        { 24.0, evenTimes (24.0, 10.0), 240, 24.0 },            // every sample kept
        { 24000.0 / 1001.0, evenTimes (24000.0 / 1001.0, 10.0), 240, 24000.0 / 1001.0 },
        { 12.0, evenTimes (12.0, 10.0), 120, 12.0 },
        { 0.5, evenTimes (0.5, 30.0), 15, 24.0 },               // a rate of 1 or less counts as 24
        { 0.0, evenTimes (10.0, 1.0), 10, 24.0 },
    };
    for (const auto& c : cases)
    {
        ScriptedVideo video;
        video.rate = c.rate;
        // The default of 10 s would cut the 0.5 per second case to the samples at 0, 2, 4, 6 and 8
        // s instead of 15.
        video.duration = 0.0;   // unknown: the first 30 s
        video.times = c.times;
        const auto r = readWith (video);
        ASSERT_TRUE (r.ok) << c.rate << ": " << r.why;
        EXPECT_EQ (r.record->frames.size(), c.frames) << c.rate;
        EXPECT_DOUBLE_EQ (r.record->fps, c.fps) << c.rate;
        // The length follows from the frames kept, not from the timestamps: 15 frames at 24 make
        // 0.625 s, though they were spread over 30 s.
        EXPECT_DOUBLE_EQ (r.record->seconds, (double) c.frames / c.fps) << c.rate;
    }
}

TEST (ReaderRules, FrameSelectionToleranceAndGaps)
{
    ScriptedVideo video;
    video.rate = 24.0;
    // 1/24 less 0.9 microseconds still counts as due; then a gap of one second after which
    // every sample goes in until the schedule has caught up.
    video.times = { 0.0, 1.0 / 24.0 - 0.0000009, 2.0 / 24.0 - 0.0000011, 2.0 / 24.0, 1.2, 1.21, 1.22 };
    // The count of 6 shows that the schedule moves one step per kept frame. If it jumped to 1.2
    // after the gap, the next frame would be due near 1.242, and 1.21 and 1.22 would be dropped,
    // leaving 4.
    const auto r = readWith (video);
    ASSERT_TRUE (r.ok);
    // 0, 1/24 - 0.9 us, (2/24 - 1.1 us skipped), 2/24, then 1.2, 1.21 and 1.22 while next lags behind.
    EXPECT_EQ (r.record->frames.size(), 6u);
    EXPECT_EQ (video.scaled, 6);   // skipped samples are never scaled
}

TEST (ReaderRules, SpanIsTheFirst30SecondsOrTheDuration)
{
    struct Case { double duration; double span; };
    const Case cases[] = { { 120.0, 30.0 }, { 10.0, 10.0 }, { 0.0, 30.0 }, { std::nan (""), 30.0 }, { -5.0, 30.0 } };
    for (const auto& c : cases)
    {
        ScriptedVideo video;
        video.duration = c.duration;
        // Longer than any span in the table, so the span alone decides the frame count: 720 for 30
        // s, 240 for 10 s.
        video.times = evenTimes (24.0, 40.0);
        const auto r = readWith (video);
        EXPECT_DOUBLE_EQ (video.startedSpan, c.span) << c.duration;
        ASSERT_TRUE (r.ok);
        EXPECT_EQ (r.record->frames.size(), (size_t) std::llround (c.span * 24.0)) << c.duration;
    }
}

TEST (ReaderRules, FrameSizesAfterTurning)
{
    struct Case { int w, h; double rotation; int fw, fh; };
    // Turning comes before the cap: 1920 x 1080 at 90 degrees becomes 1080 x 1920, and 1920 * 854
    // / 1080 gives 1518.
    const Case cases[] = {
        { 1920, 1080, 0.0, 854, 480 },
        { 640, 360, 0.0, 640, 360 },          // never enlarged
        { 1920, 1080, 90.0, 854, 1518 },      // the cap applies to the width after turning
        { 1920, 1080, -90.0, 854, 1518 },
        { 1920, 1080, 180.0, 854, 480 },
        { 1920, 1080, 45.0, 854, 480 },       // any other angle is a half turn
        { 3, 1, 0.0, 3, 2 },                  // sides at least 2
        { 4000, 1, 0.0, 854, 2 },
    };
    for (const auto& c : cases)
    {
        ScriptedVideo video;
        video.width = c.w;
        video.height = c.h;
        video.rotation = c.rotation;
        video.times = { 0.0, 0.5 };
        const auto r = readWith (video);
        ASSERT_TRUE (r.ok) << c.w << " x " << c.h << " @" << c.rotation;
        EXPECT_EQ (r.record->width, c.fw) << c.w << " x " << c.h << " @" << c.rotation;
        EXPECT_EQ (r.record->height, c.fh) << c.w << " x " << c.h << " @" << c.rotation;

        // Decoding the stored frame checks that the JPEG itself has the size the record states.
        const auto first = juce::ImageFileFormat::loadFrom (r.record->frames[0].getData(), r.record->frames[0].getSize());
        EXPECT_EQ (first.getWidth(), c.fw);
        EXPECT_EQ (first.getHeight(), c.fh);
    }
}

// A stream whose frames change size mid-way keeps the first frame's size for every frame.
TEST (ReaderRules, FramesThatChangeSizeTakeTheFirstFramesSize)
{
    struct Case { int w, h, laterW, laterH; double rotation; int fw, fh; };
    const Case cases[] = {
        { 640, 360, 1920, 1080, 0.0, 640, 360 },
        { 1920, 1080, 320, 240, 0.0, 854, 480 },
        { 1920, 1080, 640, 480, 90.0, 854, 1518 },
    };
    for (const auto& c : cases)
    {
        ScriptedVideo video;
        video.width = c.w;
        video.height = c.h;
        video.laterWidth = c.laterW;
        video.laterHeight = c.laterH;
        video.rotation = c.rotation;
        // Samples 0 and 1 have the first size, 2 to 5 the later one.
        video.sizeChangesAt = 2;
        video.times = evenTimes (24.0, 0.25);
        const auto r = readWith (video);
        ASSERT_TRUE (r.ok) << c.laterW;
        ASSERT_EQ (r.record->frames.size(), 6u);
        EXPECT_EQ (r.record->width, c.fw);
        EXPECT_EQ (r.record->height, c.fh);
        // Every frame is decoded, because the record's single width and height can't reveal one
        // that differs.
        for (const auto& jpeg : r.record->frames)
        {
            const auto frame = juce::ImageFileFormat::loadFrom (jpeg.getData(), jpeg.getSize());
            EXPECT_EQ (frame.getWidth(), c.fw) << c.laterW;
            EXPECT_EQ (frame.getHeight(), c.fh) << c.laterW;
        }
    }
}

TEST (ReaderRules, QuarterTurns)
{
    struct Case { double angle; int turn; };
    // Results lie in 0, 90, 180 and 270. Near misses snap to the closest whole degree, so 359.6
    // counts as 360 and wraps to 0, and 450 wraps to 90. NaN means no turn.
    const Case cases[] = { { 0.0, 0 }, { 90.0, 90 }, { -90.0, 270 }, { 270.0, 270 }, { 89.6, 90 }, { 180.0, 180 },
                           { -180.0, 180 }, { 45.0, 180 }, { 359.6, 0 }, { 450.0, 90 }, { std::nan (""), 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (media::quarterTurnOf (c.angle), c.turn) << c.angle;
}

TEST (ReaderRules, FailureTexts)
{
    {
        ScriptedVideo video;
        video.opened = VideoDecoder::OpenResult::noVideoTrack;
        EXPECT_EQ (readWith (video).why, "NO PICTURE IN THIS VIDEO");
    }
    {
        ScriptedVideo video;
        video.opened = VideoDecoder::OpenResult::unreadable;
        EXPECT_EQ (readWith (video).why, "CAN'T READ THIS VIDEO");
    }
    {
        ScriptedVideo video;
        video.starts = false;
        EXPECT_EQ (readWith (video).why, "CAN'T READ THIS VIDEO");
    }
    {
        ScriptedVideo video;   // failed before any frame
        video.endStatus = VideoDecoder::Status::failed;
        const auto r = readWith (video);
        EXPECT_FALSE (r.ok);
        EXPECT_EQ (r.record, nullptr);
        EXPECT_EQ (r.why, "CAN'T READ THIS VIDEO");
    }
    {
        // Same empty script as the case above; only the completed end status changes the text.
        ScriptedVideo video;   // ended with nothing
        EXPECT_EQ (readWith (video).why, "NO FRAMES IN THIS VIDEO");
    }
    {
        ScriptedVideo video;   // failed after some frames: still a video
        video.times = evenTimes (24.0, 1.0);
        video.endStatus = VideoDecoder::Status::failed;
        const auto r = readWith (video);
        ASSERT_TRUE (r.ok);
        EXPECT_EQ (r.record->frames.size(), 24u);
        EXPECT_TRUE (r.why.isEmpty());
    }
}

TEST (ReaderRules, StopEndsTheReadBeforeTheNextSample)
{
    ScriptedVideo video;
    video.times = evenTimes (24.0, 10.0);
    int asked = 0;
    // The sixth query says stop. Five scaled samples therefore mean one query ahead of each
    // sample, and the cancelled status shows that the reader called cancel().
    const auto r = readWith (video, [&asked] { return ++asked > 5; });
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.why, "STOPPED");
    EXPECT_EQ (r.record, nullptr);
    EXPECT_EQ (video.scaled, 5);
    EXPECT_EQ (video.getStatus(), VideoDecoder::Status::cancelled);
}

TEST (ReaderRules, ThumbnailIsTheFirstFrameEvenAtThumbnailSize)
{
    // At 160 x 90 the thumbnail has the frame's own size; it must not share the working
    // image that the next frames are scaled into.
    ScriptedVideo video;
    video.width = 160;
    video.height = 90;
    video.rate = 24.0;
    video.times = evenTimes (24.0, 1.0);
    video.colours.assign (video.times.size(), juce::Colours::blue);
    // Only the first sample is red, so a thumbnail overwritten by any later frame would show blue
    // at its centre.
    video.colours[0] = juce::Colours::red;
    const auto r = readWith (video);
    ASSERT_TRUE (r.ok);
    ASSERT_EQ (r.record->thumbnail.getWidth(), 160);
    EXPECT_EQ (r.record->thumbnail.getPixelAt (80, 45).getARGB(), juce::Colours::red.getARGB());
}

TEST (ReaderRules, VideoRecord)
{
    ScriptedVideo video;
    video.times = evenTimes (24.0, 2.0);
    const auto r = readWith (video);
    ASSERT_TRUE (r.ok);
    const auto& m = *r.record;
    EXPECT_EQ (m.kind, Media::kindVideo);
    EXPECT_EQ (m.path, "/tmp/clip.mov");
    EXPECT_EQ (m.name, "clip");
    EXPECT_FALSE (m.picture.isValid());
    // The default 320 x 240 is halved to bring its longer side to 160.
    EXPECT_EQ (m.thumbnail.getWidth(), 160);
    EXPECT_EQ (m.thumbnail.getHeight(), 120);
}
}
}
