#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <unistd.h>

// What the self-checks' tests share.

// An empty folder of the test's own in its home folder (each test run has its own).
inline juce::File checkFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

// Standard output sent to a file for one scope: what the checks print, read back as it
// stands, without flushing it first.
class CapturedOutput
{
public:
    CapturedOutput() : file (juce::File::createTempFile ("out"))
    {
        std::fflush (stdout);
        saved = ::dup (STDOUT_FILENO);
        sink = std::fopen (file.getFullPathName().toRawUTF8(), "w");
        if (sink != nullptr)
            ::dup2 (::fileno (sink), STDOUT_FILENO);
    }
    ~CapturedOutput()
    {
        std::fflush (stdout);
        ::dup2 (saved, STDOUT_FILENO);
        ::close (saved);
        if (sink != nullptr)
            std::fclose (sink);
        file.deleteFile();
    }

    bool works() const noexcept { return sink != nullptr; }
    // What was printed so far. A failing check prints to standard output as well, so
    // tests read this inside the scope and judge it after.
    juce::String text() const { return file.loadFileAsString(); }
    juce::StringArray lines() const { return juce::StringArray::fromLines (text().trimEnd()); }

private:
    juce::File file;
    int saved = -1;
    std::FILE* sink = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CapturedOutput)
};
