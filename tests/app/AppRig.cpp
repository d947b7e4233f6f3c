/*
 * Starts the standalone application as a child process and follows it through signals, waitpid and
 * a log file. The constructor builds the environment and command line and spawns the child;
 * isRunning and quit then share child, status and ended. Once ended is set the child has been
 * reaped, so no later call signals or waits for that pid again. waitUntil is the polling loop
 * under both waits.
 */
#include "AppRig.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace apptest
{
bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

// done() is asked before the clock, so it runs at least once even with zero seconds, then about
// every 20 ms.
bool waitUntil (const std::function<bool()>& done, double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;
        juce::Thread::sleep (20);
    }
    return true;
}

juce::File makeFeed()
{
    auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("glimmora-standalone-feed.wav");
    // A FileOutputStream appends to a file that exists, so an older feed has to go first.
    file.deleteFile();
    juce::AudioBuffer<float> sound (2, 48000);
    // One second at 48 kHz in blocks of 6000 samples (125 ms), peaking in turn at 0.5 and 0.05:
    // sample 6000 falls in block 1, which is odd, so it is quiet.
    for (int i = 0; i < sound.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            sound.setSample (c, i, 0.5f * std::sin ((float) i * 0.05f) * ((i / 6000) % 2 == 0 ? 1.0f : 0.1f));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
    return file;
}

RunningApp::RunningApp (const juce::File& home, const std::vector<std::pair<juce::String, juce::String>>& variables,
                        const juce::StringArray& arguments)
    : log (".log")
{
    // The test run's environment with HOME and the launch variables replaced.
    std::vector<std::string> environment;
    const auto replaced = [&] (const std::string& entry)
    {
        const auto name = entry.substr (0, entry.find ('='));
        if (name == "HOME")
            return true;
        for (const auto& v : variables)
            if (name == v.first.toStdString())
                return true;
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e)
        if (! replaced (*e))
            environment.emplace_back (*e);
    environment.push_back ("HOME=" + home.getFullPathName().toStdString());
    for (const auto& v : variables)
        environment.push_back ((v.first + "=" + v.second).toStdString());
    // The pointers lead into the strings of environment, so they are taken only once it has
    // stopped growing; a null ends the list.
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    std::string path = juce::File (OSKA_STANDALONE_PATH).getFullPathName().toStdString();
    const std::string logPath = log.getFile().getFullPathName().toStdString();
    std::vector<std::string> words { path };
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error is copied from standard output after that has been opened on the log, so both
    // share one file and one write position.
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn (&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        child = pid;
    posix_spawn_file_actions_destroy (&actions);
}

RunningApp::~RunningApp()
{
    if (child > 0 && ! ended)
    {
        ::kill (child, SIGKILL);
        ::waitpid (child, &status, 0);
    }
}

bool RunningApp::waitUntilListening (double seconds) const
{
    // The kernel lists the signals a process catches in its status file, as a hex mask.
    const auto statusFile = juce::File ("/proc/" + juce::String (child) + "/status");
    // Signal n is bit n - 1 of the mask: SIGTERM, 15, gives 0x4000.
    const auto term = (juce::uint64) 1 << (SIGTERM - 1);
    return child > 0 && waitUntil ([&]
    {
        for (const auto& line : juce::StringArray::fromLines (statusFile.loadFileAsString()))
            if (line.startsWith ("SigCgt:"))
                return (line.fromFirstOccurrenceOf (":", false, false).trim().getHexValue64() & (juce::int64) term) != 0;
        return false;
    }, seconds);
}

bool RunningApp::isRunning()
{
    if (child <= 0 || ended)
        return false;
    int got = 0;
    // With WNOHANG this gives 0 while the child runs and its pid once it has ended. That reaps it,
    // so the status is kept here for quit.
    if (::waitpid (child, &got, WNOHANG) == child)
    {
        status = got;
        ended = true;
    }
    return ! ended;
}

int RunningApp::quit (double seconds)
{
    if (child <= 0)
        return -1;
    if (! ended)
    {
        ::kill (child, SIGTERM);
        waitUntil ([this] { return ! isRunning(); }, seconds);
    }
    if (! ended)
    {
        ::kill (child, SIGKILL);
        ::waitpid (child, &status, 0);
        ended = true;
        return -1;
    }
    // The raw wait status, also for a run that ended by itself earlier: 0 is a clean exit, while
    // exit code 1 reads as 256.
    return status;
}

// Read afresh at each call, so a running application's later lines appear in later calls.
juce::String RunningApp::output() const
{
    return log.getFile().loadFileAsString();
}

juce::StringArray RunningApp::assertions() const
{
    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines (output()))
        if (line.contains ("JUCE Assertion failure"))
            lines.add (line);
    return lines;
}
}
