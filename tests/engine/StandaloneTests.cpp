#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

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
