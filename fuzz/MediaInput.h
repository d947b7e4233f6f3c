#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

// One fuzz input as a file of the given extension (the readers take files), in memory
// backed storage when there is some, rewritten for every input.
inline juce::File writeFuzzInput (const uint8_t* data, size_t size, const char* extension)
{
    static const juce::File folder = []
    {
        const juce::File shm ("/dev/shm");
        auto f = (shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory))
                     .getChildFile ("oska-fuzz-" + juce::String ((int) ::getpid()));
        f.createDirectory();
        return f;
    }();
    const auto file = folder.getChildFile (juce::String ("input") + extension);
    file.replaceWithData (data, size);
    return file;
}
