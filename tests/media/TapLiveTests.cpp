#include "glimmora/media/SystemTap.h"
#include "media/MediaFixtures.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

// Against a real PulseAudio server: the test command starts a private one with
// a null sink as the default output and sets OSKA_TEST_PULSE=1.
namespace
{
using oska::glimmora::SystemTap;
using Clock = std::chrono::steady_clock;
using oska::glimmora::testing::pumpUntil;

const juce::File kPaplay ("/usr/bin/paplay");
const juce::File kPwPlay ("/usr/bin/pw-play");
const juce::File kPulseaudio ("/usr/bin/pulseaudio");

juce::File toneFile (const juce::File& folder, double hz)
{
    const auto f = folder.getChildFile (juce::String ((int) hz) + ".wav");
    juce::AudioBuffer<float> b (2, 44100 * 10);
    for (int i = 0; i < b.getNumSamples(); ++i)
        b.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / 44100.0));
    b.copyFrom (1, 0, b, 0, 0, b.getNumSamples());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> w (wav.createWriterFor (new juce::FileOutputStream (f), 44100, 2, 16, {}, 0));
    if (w != nullptr)
        w->writeFromAudioSampleBuffer (b, 0, b.getNumSamples());
    return f;
}

// Power of one frequency in the last n samples of the mono ring.
double powerAt (const SystemTap& tap, double hz, int n)
{
    const auto end = tap.getWriteCount();
    const double w = 2.0 * std::cos (2.0 * juce::MathConstants<double>::pi * hz / tap.getRate());
    double s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i)
    {
        const float x = tap.monoRing()[(end - (std::uint64_t) n + (std::uint64_t) i) & (SystemTap::kRingSize - 1)];
        const double s = x + w * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return (s1 * s1 + s2 * s2 - w * s1 * s2) / ((double) n * n);
}

// The power of each frequency (those that must be heard first, then the others) in one
// window of the last 4096 samples: the first window in which every one that must be heard
// reaches 0.01, or the last one looked at when none does in time. A loaded machine drops
// stretches of sound, which the ring then holds as silence.
std::vector<double> powersOnceHeard (const SystemTap& tap, std::initializer_list<double> heard,
                                     std::initializer_list<double> others = {})
{
    std::vector<double> powers;
    pumpUntil ([&]
    {
        powers.clear();
        bool all = true;
        for (const double hz : heard)
        {
            powers.push_back (powerAt (tap, hz, 4096));
            all = all && powers.back() > 0.01;
        }
        for (const double hz : others)
            powers.push_back (powerAt (tap, hz, 4096));
        return all;
    }, oska::testing::kPatienceMs);
    return powers;
}

// The first sound after a start arrives late: wait for heard samples, not for time.
bool hearSound (SystemTap& tap, int samples, int timeoutMs = oska::testing::kPatienceMs)
{
    const auto from = tap.getWriteCount();
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
    while (Clock::now() < deadline)
    {
        if (tap.getWriteCount() >= from + (std::uint64_t) samples && tap.getPeak() > 0.2f)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return false;
}

struct Player
{
    juce::ChildProcess process;
    bool start (const juce::File& wav, const juce::String& id)
    {
        return process.start (juce::StringArray { kPaplay.getFullPathName(), "--property=application.id=" + id,
                                                  "--property=application.name=" + id, wav.getFullPathName() },
                              0);
    }
    ~Player() { process.kill(); }
};

TEST (TapLive, HearsTheWholeSystemAndOneApplicationAlone)
{
    if (std::getenv ("OSKA_TEST_PULSE") == nullptr)
        GTEST_SKIP() << "no test sound server (OSKA_TEST_PULSE is unset)";
    if (! kPaplay.existsAsFile())
        GTEST_SKIP() << "paplay is missing";
    SystemTap tap;
    juce::String error;
    if (! tap.start ({}, error) && error == "HEAR NEEDS A PULSEAUDIO OR PIPEWIRE SOUND SERVER")
        GTEST_SKIP() << "no sound server answers";
    tap.stop();

    const auto folder = juce::File::createTempFile ("tap-live");
    folder.createDirectory();
    Player tone, second, hum;
    ASSERT_TRUE (tone.start (toneFile (folder, 1000), "oska.test.tone"));
    ASSERT_TRUE (second.start (toneFile (folder, 600), "oska.test.tone")); // a second stream of the same application
    ASSERT_TRUE (hum.start (toneFile (folder, 300), "oska.test.hum"));

    auto listed = [&]
    {
        int found = 0;
        for (auto& a : tap.audibleApps())
            if ((a.id == "oska.test.tone" || a.id == "oska.test.hum") && a.playing)
                found++;
        return found == 2;
    };
    ASSERT_TRUE (pumpUntil (listed, oska::testing::kPatienceMs)) << "both players appear in the hear menu";

    ASSERT_TRUE (tap.start ({}, error)) << error;
    EXPECT_TRUE (tap.isRunning());
    ASSERT_TRUE (hearSound (tap, 8192));
    const auto whole = powersOnceHeard (tap, { 1000, 300, 600 });
    const double wholeTone = whole[0], wholeHum = whole[1];
    EXPECT_GT (wholeTone, 0.01);
    EXPECT_GT (wholeHum, 0.01);
    EXPECT_GT (whole[2], 0.01);

    ASSERT_TRUE (tap.start ("oska.test.tone", error)) << error;
    EXPECT_EQ (tap.getApp(), "oska.test.tone");
    ASSERT_TRUE (hearSound (tap, 8192));
    const auto app = powersOnceHeard (tap, { 1000, 600 }, { 300 });
    const double appTone = app[0], appHum = app[2];
    EXPECT_GT (appTone, 0.01);
    EXPECT_GT (app[1], 0.01) << "both of its streams are heard";
    EXPECT_LT (appHum, appTone / 100.0) << "only the chosen application is heard";
    RecordProperty ("whole_1000_300", (juce::String (wholeTone) + " " + juce::String (wholeHum)).toStdString());
    RecordProperty ("app_1000_300", (juce::String (appTone) + " " + juce::String (appHum)).toStdString());

    // Its players end: the tap stops by itself and says why.
    tone.process.kill();
    second.process.kill();
    EXPECT_TRUE (pumpUntil ([&] { return ! tap.isRunning(); }, oska::testing::kPatienceMs));
    EXPECT_EQ (tap.lostReason(), "THE APPLICATION STOPPED PLAYING");
    // A busy server may list a stream of a killed player a moment longer: the refusal is
    // waited for once both players have gone.
    tone.process.waitForProcessToFinish (oska::testing::kPatienceMs);
    second.process.waitForProcessToFinish (oska::testing::kPatienceMs);
    EXPECT_TRUE (pumpUntil ([&]
    {
        if (! tap.start ("oska.test.tone", error))
            return true;
        tap.stop();
        return false;
    }, oska::testing::kPatienceMs));
    EXPECT_EQ (error, "PLAY SOMETHING IN IT FIRST, THEN PICK IT");
    tap.stop();
    folder.deleteRecursively();
}

// Sets an environment variable for one scope and puts back what was there.
struct ScopedVariable
{
    ScopedVariable (const char* n, const char* value) : name (n)
    {
        const char* old = std::getenv (n);
        had = old != nullptr;
        if (had)
            before = old;
        ::setenv (n, value, 1);
    }
    ~ScopedVariable()
    {
        if (had)
            ::setenv (name, before.c_str(), 1);
        else
            ::unsetenv (name);
    }
    const char* name;
    bool had = false;
    std::string before;
};

// An application that plays through PipeWire itself, not through its PulseAudio
// server: its stream has no process id of its own, only its client has one. The test
// command starts a private PipeWire and names it in OSKA_TEST_PIPEWIRE_RUNTIME (for
// pw-play) and OSKA_TEST_PIPEWIRE_SERVER (its PulseAudio server, for the tap).
TEST (TapLive, AnApplicationPlayingThroughPipeWireDirectlyIsListedAndHeardAsOne)
{
    const char* runtime = std::getenv ("OSKA_TEST_PIPEWIRE_RUNTIME");
    const char* server = std::getenv ("OSKA_TEST_PIPEWIRE_SERVER");
    if (runtime == nullptr || server == nullptr || ! kPwPlay.existsAsFile())
    {
        const char* ci = std::getenv ("CI");
        if (ci != nullptr && juce::String (ci) == "true")
            FAIL() << "the test command starts a private PipeWire with pw-play";
        GTEST_SKIP() << "no private PipeWire (the test command starts one)";
    }

    const ScopedVariable pulse ("PULSE_SERVER", server);
    const auto folder = juce::File::createTempFile ("tap-pipewire");
    folder.createDirectory();
    const auto wav = toneFile (folder, 1000);

    juce::ChildProcess player;
    {
        // pw-play finds PipeWire in its runtime folder; the tap keeps PULSE_SERVER.
        const ScopedVariable pipewire ("XDG_RUNTIME_DIR", runtime);
        ASSERT_TRUE (player.start (juce::StringArray { kPwPlay.getFullPathName(), wav.getFullPathName() }, 0));
    }

    SystemTap tap;
    const juce::String id ("pw-cat");   // pw-play is pw-cat by another name
    int entries = 0;
    const bool listed = pumpUntil ([&]
    {
        entries = 0;
        for (auto& a : tap.audibleApps())
            if (a.id == id && a.playing)
                ++entries;
        return entries > 0;
    }, oska::testing::kPatienceMs);
    ASSERT_TRUE (listed) << "pw-play appears among the applications to hear";
    EXPECT_EQ (entries, 1);

    juce::String error;
    ASSERT_TRUE (tap.start (id, error)) << error;
    ASSERT_TRUE (hearSound (tap, 8192));
    EXPECT_GT (powersOnceHeard (tap, { 1000 })[0], 0.01);
    tap.stop();
    player.kill();
    folder.deleteRecursively();
}

// A sound server of the test's own, killed while the tap hears it.
TEST (TapLive, ASoundServerThatDiesStopsTheTapWithAReason)
{
    if (! kPulseaudio.existsAsFile())
        GTEST_SKIP() << "pulseaudio is missing";
    const auto dir = juce::File::createTempFile ("tap-server");
    dir.getChildFile ("xdg").createDirectory();
    const auto config = dir.getChildFile ("pulse.pa");
    config.replaceWithText ("load-module module-null-sink sink_name=oska_dying\nset-default-sink oska_dying\n"
                            "load-module module-native-protocol-unix\n");

    const char* oldXdg = std::getenv ("XDG_RUNTIME_DIR");
    const char* oldServer = std::getenv ("PULSE_SERVER");
    const std::string keepXdg = oldXdg != nullptr ? oldXdg : "", keepServer = oldServer != nullptr ? oldServer : "";
    const auto xdg = dir.getChildFile ("xdg").getFullPathName();
    ::chmod (xdg.toRawUTF8(), 0700);
    ::setenv ("XDG_RUNTIME_DIR", xdg.toRawUTF8(), 1);
    ::unsetenv ("PULSE_SERVER");
    juce::ChildProcess server;
    const bool started = server.start (juce::StringArray { kPulseaudio.getFullPathName(), "-n", "-F", config.getFullPathName(),
                                                           "--exit-idle-time=-1", "--daemonize=no", "--use-pid-file=no",
                                                           "--disallow-exit" },
                                       0);
    ::setenv ("PULSE_SERVER", ("unix:" + xdg + "/pulse/native").toRawUTF8(), 1);
    auto restore = [&]
    {
        if (oldXdg != nullptr) ::setenv ("XDG_RUNTIME_DIR", keepXdg.c_str(), 1); else ::unsetenv ("XDG_RUNTIME_DIR");
        if (oldServer != nullptr) ::setenv ("PULSE_SERVER", keepServer.c_str(), 1); else ::unsetenv ("PULSE_SERVER");
    };

    {
        SystemTap tap;
        juce::String error;
        bool up = false;
        if (started)
            up = pumpUntil ([&] { return tap.start ({}, error); }, oska::testing::kPatienceMs);
        if (! up)
        {
            server.kill();
            restore();
            dir.deleteRecursively();
            GTEST_SKIP() << "a private pulseaudio server didn't start: " << error;
        }
        EXPECT_TRUE (pumpUntil ([&] { return tap.getWriteCount() > 4096; }, oska::testing::kPatienceMs)) << "the null sink's silence is heard";

        server.kill();
        EXPECT_TRUE (pumpUntil ([&] { return ! tap.isRunning(); }, oska::testing::kPatienceMs));
        EXPECT_EQ (tap.lostReason(), "THE SOUND SERVER WENT AWAY");
        EXPECT_FALSE (tap.start ({}, error));
        EXPECT_EQ (error, "HEAR NEEDS A PULSEAUDIO OR PIPEWIRE SOUND SERVER");
        EXPECT_TRUE (tap.audibleApps().empty());
    }
    restore();
    dir.deleteRecursively();
}
}
