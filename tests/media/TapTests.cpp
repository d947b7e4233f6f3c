/*
 * Drives SystemTap without a sound server: FakeBackend reports the applications, processes and
 * failures a test sets, and buffers go in either straight through input or through the fake once
 * the tap has started. Incoming frames land in the left, right and mono rings and raise a running
 * write count, which the reader follows at its own rate. The mixing tests need no start, because
 * input writes even on a stopped tap. The later tests check how a stream is matched to its
 * application, what the menu lists, and how start, a lost stream and stop change the state and the
 * reason given.
 */
#include "glimmora/media/SystemTap.h"
#include "glimmora/media/TapBackend.h"

#include "common/FakeTapBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using oska::glimmora::SystemTap;
namespace media = oska::glimmora::media;

using FakeBackend = taprig::FakeBackend;

struct Tap
{
    // The tap owns the backend through its unique_ptr, so this raw pointer must never be deleted
    // here and is good only while the tap lives. It has to stay declared before the tap, whose
    // initializer reads it.
    FakeBackend* fake = new FakeBackend();
    SystemTap tap { std::unique_ptr<media::TapBackend> (fake) };
};

// Interleaved channels of one buffer: channel k, frame i holds base + k + i / 1000.
std::vector<float> channels (int count, int frames, float base)
{
    std::vector<float> v ((size_t) (count * frames));
    for (int i = 0; i < frames; ++i)
        for (int k = 0; k < count; ++k)
            v[(size_t) (i * count + k)] = base + (float) k + (float) i / 1000.0f;
    return v;
}

// Repeats the arithmetic of channels() term by term, so expected and stored floats are rounded
// alike.
float at (int k, int i, float base) { return base + (float) k + (float) i / 1000.0f; }

TEST (TapInput, MixesTheLastTwoChannelsOfWhatItCanReadOnly)
{
    struct Buffer
    {
        int channels;   // as the buffer says (0 counts as 1)
        int frames;
        int extraBytes; // bytes past the whole frames
    };
    struct Case
    {
        const char* what;
        std::vector<Buffer> buffers;
        int frames;                   // written
        // Bases tell which buffer a side came from and channel numbers which place in it. With
        // three buffers of 6 channels only the first 16 of 18 count, so the last two are channels
        // 2 and 3 of buffer 2 (12 + 2 and 12 + 3), both with base 200, and its 8 frames are the
        // shortest.
        float leftBase, rightBase;    // value bases of the channels taken as left and right
        int leftChannel, rightChannel; // their channel numbers within their buffers
        bool mono;
    };
    // Buffer b's channels carry base 100 x b.
    const std::vector<Case> cases = {
        { "one mono buffer", { { 1, 64, 0 } }, 64, 0, 0, 0, 0, true },
        { "mono said as 0 channels", { { 0, 32, 0 } }, 32, 0, 0, 0, 0, true },
        { "one stereo buffer", { { 2, 64, 0 } }, 64, 0, 0, 0, 1, false },
        { "two mono buffers", { { 1, 48, 0 }, { 1, 48, 0 } }, 48, 0, 100, 0, 0, false },
        { "four channels", { { 4, 40, 0 } }, 40, 0, 0, 2, 3, false },
        { "unequal buffers: the shortest bounds", { { 1, 100, 0 }, { 1, 60, 0 } }, 60, 0, 100, 0, 0, false },
        { "a longer last buffer", { { 1, 30, 0 }, { 1, 90, 0 } }, 30, 0, 100, 0, 0, false },
        { "a partial frame and a stereo buffer", { { 2, 0, 4 }, { 2, 20, 4 } }, 20, 100, 100, 0, 1, false },
        { "sixteen channels at most", { { 6, 10, 0 }, { 6, 12, 0 }, { 6, 8, 0 } }, 8, 200, 200, 2, 3, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Tap t;
        std::vector<std::vector<float>> data;
        std::vector<media::TapBuffer> buffers;
        for (size_t b = 0; b < c.buffers.size(); ++b)
        {
            const int n = std::max (1, c.buffers[b].channels);
            // One frame more than announced is filled with real, nonzero values. The extra bytes
            // then point at valid memory, and a frame written by mistake would show up in the
            // check after the loop.
            data.push_back (channels (n, c.buffers[b].frames + 1, 100.0f * (float) b));
            // The sample pointer survives later growth of data: moving the inner vectors keeps
            // their heap blocks. The size is in bytes, 4 for each float, so { 2, 0, 4 } announces
            // half a stereo frame, which counts as no frame and leaves that buffer out of the mix.
            buffers.push_back ({ data.back().data(),
                                 (std::uint32_t) (c.buffers[b].frames * n * 4 + c.buffers[b].extraBytes),
                                 (std::uint32_t) c.buffers[b].channels });
        }
        t.tap.input (buffers.data(), (int) buffers.size());
        ASSERT_EQ (t.tap.getWriteCount(), (std::uint64_t) c.frames);
        for (int i = 0; i < c.frames; ++i)
        {
            const float l = at (c.leftChannel, i, c.leftBase);
            const float r = at (c.rightChannel, i, c.rightBase);
            EXPECT_FLOAT_EQ (t.tap.leftRing()[i], l);
            EXPECT_FLOAT_EQ (t.tap.rightRing()[i], r);
            EXPECT_FLOAT_EQ (t.tap.monoRing()[i], c.mono ? l : (l + r) * 0.5f);
        }
        EXPECT_EQ (t.tap.monoRing()[c.frames], 0.0f) << "nothing past the frames written";
    }
}

// Covers a null sample pointer with a size, no bytes at all, and 3 bytes, which is less than one
// float. A null list and a list of length 0 must also leave the count alone.
TEST (TapInput, NothingUsableWritesNothing)
{
    Tap t;
    float one = 0.5f;
    const media::TapBuffer cases[][2] = {
        { { nullptr, 64, 2 }, { nullptr, 0, 0 } },
        { { &one, 0, 1 }, { &one, 3, 1 } },
    };
    t.tap.input (nullptr, 1);
    t.tap.input (cases[0], 0);
    for (const auto& c : cases)
        t.tap.input (c, 2);
    EXPECT_EQ (t.tap.getWriteCount(), 0u);
}

TEST (TapInput, TheCountRunsOnAcrossTheRingsEndAndThePeakDecays)
{
    Tap t;
    // Leaves 10 free places before the end of the ring, so the 20 frames that follow split in
    // half: frame 0 lands at kRingSize - 10 and frame 19 at index 9. The write count isn't
    // wrapped; only the index is.
    const int first = SystemTap::kRingSize - 10;
    std::vector<float> quiet ((size_t) first, 0.0f);
    media::TapBuffer b { quiet.data(), (std::uint32_t) (first * 4), 1 };
    t.tap.input (&b, 1);
    auto loud = channels (2, 20, 0.3f); // left 0.3.., right 1.3..
    media::TapBuffer s { loud.data(), 20 * 8, 2 };
    t.tap.input (&s, 1);
    EXPECT_EQ (t.tap.getWriteCount(), (std::uint64_t) SystemTap::kRingSize + 10);
    EXPECT_FLOAT_EQ (t.tap.leftRing()[SystemTap::kRingSize - 10], 0.3f);
    EXPECT_FLOAT_EQ (t.tap.leftRing()[9], at (0, 19, 0.3f));
    // The peak is taken from the mono mix, not from the louder side: the last frame holds 0.319
    // and 1.319, which gives 0.819.
    const float loudPeak = (at (0, 19, 0.3f) + at (1, 19, 0.3f)) * 0.5f;
    EXPECT_FLOAT_EQ (t.tap.getPeak(), loudPeak);

    // Eight floats in two channels make 4 silent frames. Each such buffer lowers the peak to nine
    // tenths, from 0.819 to about 0.737 and then 0.663.
    float silence[8] = {};
    media::TapBuffer q { silence, sizeof (silence), 2 };
    t.tap.input (&q, 1);
    EXPECT_FLOAT_EQ (t.tap.getPeak(), 0.9f * loudPeak);
    t.tap.input (&q, 1);
    EXPECT_FLOAT_EQ (t.tap.getPeak(), 0.9f * 0.9f * loudPeak);
}

TEST (TapRead, FollowsTheWriterAtTheRatioAndNeverReadsPastIt)
{
    Tap t;
    // The tap takes its rate from the backend at start. Reading for 48000 then steps 96000 / 48000
    // = 2 ring samples per output sample.
    t.fake->heardRate = 96000;
    juce::String error;
    ASSERT_TRUE (t.tap.start ({}, error));
    EXPECT_EQ (t.tap.getRate(), 96000.0);

    float m[64], l[64], r[64];
    // Nothing written: silence, the position stays.
    t.tap.read (48000, 64, m, l, r);
    EXPECT_EQ (m[0], 0.0f);
    EXPECT_EQ (t.tap.readPosition(), 0.0);

    // A ramp 0, 1, 2, ... on both sides: at ratio 2 every second sample.
    std::vector<float> ramp (200);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i;
    media::TapBuffer b { ramp.data(), (std::uint32_t) (ramp.size() * 4), 1 };
    t.fake->input (&b, 1);
    // Output sample i comes from position 2 x i, so the last one, 63, reads 126, and 64 samples
    // move the position to 128. The return value is the largest sample of this read.
    const float largest = t.tap.read (48000, 64, m, l, r);
    EXPECT_FLOAT_EQ (m[0], 0.0f);
    EXPECT_FLOAT_EQ (m[10], 20.0f);
    EXPECT_FLOAT_EQ (r[63], 126.0f);
    EXPECT_FLOAT_EQ (largest, 126.0f);
    EXPECT_DOUBLE_EQ (t.tap.readPosition(), 128.0);
    // Only 71 more written samples: the reader stops one short of the count.
    t.tap.read (48000, 64, m, l, r);
    // This read begins at 128, so sample 35 sits at 198. Sample 36 would need 200, which equals
    // the write count and isn't written yet, so it comes out as silence.
    EXPECT_FLOAT_EQ (m[35], 198.0f);
    EXPECT_EQ (m[36], 0.0f);

    // Far behind: the reader jumps to len x ratio + 1024 behind the writer.
    std::vector<float> lots (10000, 0.25f);
    media::TapBuffer big { lots.data(), (std::uint32_t) (lots.size() * 4), 1 };
    t.fake->input (&big, 1);
    t.tap.setReadPosition (0);
    t.tap.read (48000, 32, m, l, r);
    // The count is 200 + 10000 = 10200. The jump goes to 10200 - 1088 = 9112, and the 32 samples
    // read then move the position on by 64 to 9176.
    EXPECT_DOUBLE_EQ (t.tap.readPosition(), 10200.0 - (32 * 2 + 1024) + 64);
}

TEST (TapOwner, PicksTheLongestMatchingIdOfARegularApplication)
{
    std::vector<media::TapApplication> apps = {
        { 100, "Player", "org.example.player", "/opt/player", true },
        { 200, "Player Pro", "org.example.player.pro", "/opt/player-pro", true },
        { 300, "Safari", "com.apple.Safari", "", true },
        { 400, "Daemon", "org.example.daemon", "", false },
        { 500, "", "tool", "", true },
    };
    struct Case
    {
        const char* what;
        media::TapProcess process;
        juce::String path;
        juce::String name, id;
    };
    // A process can match by pid, by lying inside the application's folder, or by an id that
    // begins with the application's. The longest matching id wins even over a pid: process 5 has
    // the pid of Player, but its id also begins with org.example.player.pro. The text
    // /opt/player-proX begins with /opt/player-pro yet is another folder, so it finds no owner.
    const Case cases[] = {
        { "its own process", { 1, 100, "", true }, "", "Player", "org.example.player" },
        { "a helper inside its folder", { 2, 9, "", true }, "/opt/player-pro/bin/helper", "Player Pro", "org.example.player.pro" },
        { "a folder name is not a prefix of another", { 3, 9, "", true }, "/opt/player-proX/helper", "", "" },
        { "ids that begin with both: the longer wins", { 4, 9, "org.example.player.pro.audio", true }, "", "Player Pro", "org.example.player.pro" },
        { "pid of one, id of a longer one", { 5, 100, "org.example.player.pro.x", true }, "", "Player Pro", "org.example.player.pro" },
        { "web content plays for the browser", { 6, 9, "com.apple.WebKit.GPU", true }, "", "Safari", "com.apple.Safari" },
        { "a helper of the system is no application", { 7, 400, "", true }, "", "", "" },
        { "no name: the id stands in", { 8, 500, "", true }, "", "tool", "tool" },
        { "nobody", { 9, -1, "", true }, "", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto owner = oska::glimmora::ownerOf (c.process, c.path, apps);
        EXPECT_EQ (owner.name, c.name);
        EXPECT_EQ (owner.id, c.id);
    }
}

TEST (TapApps, OneEntryPerApplicationPlayingFirstNeverItself)
{
    Tap t;
    t.fake->apps = {
        { 10, "zither", "org.zither", "", true },
        { 11, "Accordion", "org.accordion", "", true },
        { 12, "Banjo", "org.banjo", "", true },
        { 13, "Me", SystemTap::kOwnId, "", true },
        { 4242, "This program", "oska", "", true },
    };
    // Streams 2 and 3 both belong to pid 12 and become one entry, which counts as playing because
    // one of them is. Stream 7 has no application and adds nothing, and pids 13 and 4242 must not
    // appear. Accordion comes last despite its name, since its only stream is silent.
    t.fake->procs = {
        { 1, 11, "", false }, { 2, 12, "", false }, { 3, 12, "", true }, { 4, 10, "", true },
        { 5, 13, "", true }, { 6, 4242, "", true }, { 7, 77, "", true },
    };
    const auto apps = t.tap.audibleApps();
    ASSERT_EQ (apps.size(), 3u);
    EXPECT_EQ (apps[0].name, "Banjo");
    EXPECT_TRUE (apps[0].playing);
    EXPECT_EQ (apps[1].name, "zither");
    EXPECT_TRUE (apps[1].playing);
    EXPECT_EQ (apps[2].name, "Accordion");
    EXPECT_FALSE (apps[2].playing);

    t.fake->server = false;
    EXPECT_TRUE (t.tap.audibleApps().empty());
}

TEST (TapStart, ReasonsStatesAndTheStreamsOfOneApplication)
{
    Tap t;
    juce::String error;
    t.fake->server = false;
    EXPECT_FALSE (t.tap.start ({}, error));
    EXPECT_EQ (error, "HEAR NEEDS A PULSEAUDIO OR PIPEWIRE SOUND SERVER");
    EXPECT_FALSE (t.tap.isRunning());

    t.fake->server = true;
    t.fake->apps = { { 10, "Banjo", "org.banjo", "", true } };
    t.fake->procs = { { 1, 10, "", false }, { 2, 10, "", true }, { 3, 99, "", true } };
    EXPECT_FALSE (t.tap.start ("org.zither", error));
    EXPECT_EQ (error, "PLAY SOMETHING IN IT FIRST, THEN PICK IT");
    EXPECT_FALSE (t.tap.start ("org.Banjo", error)) << "ids compare exactly";

    const std::pair<media::TapFailure, const char*> failures[] = {
        { media::TapFailure::noOutput, "THE SOUND SERVER HAS NO OUTPUT TO HEAR" },
        { media::TapFailure::cantOpen, "COULDN'T OPEN THE SYSTEM'S SOUND" },
        { media::TapFailure::cantStart, "COULDN'T START LISTENING" },
    };
    // The fake keeps failing until the failure is reset below, and a failed start must leave the
    // tap stopped with the matching text.
    for (const auto& [failure, text] : failures)
    {
        t.fake->failure = failure;
        EXPECT_FALSE (t.tap.start ({}, error));
        EXPECT_EQ (error, text);
        EXPECT_FALSE (t.tap.isRunning());
    }
    t.fake->failure = media::TapFailure::none;

    // Some sound before this start: the consumer begins at the count.
    float some[40] = {};
    media::TapBuffer b { some, sizeof (some), 2 };
    t.tap.input (&b, 1);
    ASSERT_TRUE (t.tap.start ("org.banjo", error));
    EXPECT_TRUE (t.tap.isRunning());
    EXPECT_EQ (t.tap.getApp(), "org.banjo");
    // The 40 floats are 20 stereo frames, so reading starts at 20 and sound from before the start
    // isn't played.
    EXPECT_EQ (t.tap.readPosition(), 20.0);
    // Stream 3 belongs to pid 99, which isn't org.banjo, so it isn't opened.
    EXPECT_EQ (t.fake->opened, (std::vector<std::uint32_t> { 2, 1 })) << "the playing stream first";

    // The application's stream goes away: the tap stops and says why.
    t.fake->lost (false);
    // The argument tells the two losses apart: false for the application's stream, true for the
    // server. The next start clears the old reason, and no stop is needed in between.
    EXPECT_FALSE (t.tap.isRunning());
    EXPECT_EQ (t.tap.lostReason(), "THE APPLICATION STOPPED PLAYING");
    ASSERT_TRUE (t.tap.start ({}, error));
    EXPECT_TRUE (t.tap.lostReason().isEmpty());
    // An empty id means the whole system, so no single streams are named to the backend.
    EXPECT_TRUE (t.fake->opened.empty());
    t.fake->lost (true);
    EXPECT_EQ (t.tap.lostReason(), "THE SOUND SERVER WENT AWAY");

    // Stopping twice is allowed. It clears the application and the peak but not the write count,
    // so positions already taken from the count stay comparable after a restart.
    t.tap.stop();
    t.tap.stop();
    EXPECT_FALSE (t.tap.isRunning());
    EXPECT_TRUE (t.tap.getApp().isEmpty());
    EXPECT_EQ (t.tap.getPeak(), 0.0f);
    EXPECT_EQ (t.tap.getWriteCount(), 20u) << "the count stays across stops";
}
}
