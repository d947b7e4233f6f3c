#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/wait.h>

// What the tests of the standalone application share: the sound it is fed in place of an
// input, the wait for it to end, and the settings file in which its shell keeps the state.
namespace standalone
{
// Two seconds of a tone that pulses eight times a second, as a WAV file to feed the
// application through GLIMMORA_FEED.
inline juce::File makeFeed()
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
inline int waitFor (pid_t child, double seconds)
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

// The shell's settings file under a home folder.
inline juce::File settingsFile (const juce::File& home)
{
    return home.getChildFile (".config").getChildFile ("OSKA GLIMMORA.settings");
}

// The state block the shell keeps, as its XML tree.
inline std::unique_ptr<juce::XmlElement> keptState (const juce::File& home)
{
    const auto settings = juce::parseXML (settingsFile (home));
    if (settings == nullptr)
        return nullptr;
    for (auto* value : settings->getChildIterator())
        if (value->getStringAttribute ("name") == "filterState")
        {
            juce::MemoryBlock block;
            if (! block.fromBase64Encoding (value->getStringAttribute ("val")) || block.getSize() < 9)
                return nullptr;
            return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        }
    return nullptr;
}
}
