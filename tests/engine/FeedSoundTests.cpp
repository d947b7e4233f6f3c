#include "ProcessorRig.h"

#include "common/PeakMemory.h"
#include "glimmora/engine/FeedSound.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

using namespace oska::glimmora;

namespace
{
juce::File tempFile (const juce::String& name)
{
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    file.deleteFile();
    return file;
}

juce::File writeRamp (const juce::String& name, double rate, int frames)
{
    const auto file = tempFile (name);
    juce::AudioBuffer<float> sound (1, frames);
    for (int i = 0; i < frames; ++i)
        sound.setSample (0, i, (float) i / (float) frames);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, 1, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (sound, 0, frames);
    return file;
}

oska::glimmora::LaunchOptions feedOf (const juce::String& path)
{
    oska::glimmora::LaunchOptions launch;
    launch.feed = path;
    return launch;
}

// 42 bytes of FLAC whose stream header claims 655350 Hz, 8 channels and 2^36 - 1 frames.
juce::MemoryBlock claimingFlac()
{
    juce::MemoryOutputStream out;
    out.write ("fLaC", 4);
    const uint8_t block[] = { 0x80, 0x00, 0x00, 0x22, 0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0 };
    out.write (block, sizeof (block));
    const uint64_t info = ((uint64_t) 655350 << 44) | ((uint64_t) 7 << 41) | ((uint64_t) 15 << 36) | ((1ull << 36) - 1);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.writeByte ((char) (info >> shift));
    for (int i = 0; i < 16; ++i)
        out.writeByte (0);
    return out.getMemoryBlock();
}
}

// After a prepareToPlay at another rate the feed is made again for that rate, so it
// plays at the file's own speed; the play position starts over inside the new sound.
TEST (FeedSound, IsMadeAgainForANewSampleRate)
{
    const auto wav = writeRamp ("glimmora-feed-rates.wav", 44100.0, 44100);
    auto processor = makeProcessor (true);
    processor->setLaunchOptions (feedOf (wav.getFullPathName()));

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (const double rate : { 48000.0, 96000.0, 22050.0, 48000.0 })
    {
        processor->prepareToPlay (rate, 512);
        EXPECT_EQ (probe (*processor).getFeed ().getNumSamples(), (int) (44100.0 / (44100.0 / rate))) << rate;
        // One second of sound lasts one second at every rate.
        EXPECT_NEAR ((double) probe (*processor).getFeed ().getNumSamples() / rate, 1.0, 0.001) << rate;
        for (int block = 0; block < 200; ++block)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
        }
    }

    // The file gone: the sound made for the old rate is not kept.
    wav.deleteFile();
    processor->prepareToPlay (44100.0, 512);
    EXPECT_EQ (probe (*processor).getFeed ().getNumSamples(), 0);
    buffer.clear();
    processor->processBlock (buffer, midi);
}

// Files the feed must refuse or read without trusting what they claim: each returns
// at once, holds at most a few megabytes, and a refusal leaves the sound as it was.
TEST (FeedSound, RefusesWhatIsNoFileAndNeverTrustsTheHeader)
{
    const auto fifo = tempFile ("glimmora-feed.fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto oversized = tempFile ("glimmora-feed-oversized.wav");
    ASSERT_TRUE (oversized.replaceWithText ("RIFF"));
    ASSERT_EQ (::truncate (oversized.getFullPathName().toRawUTF8(), (off_t) maxFeedFileBytes + 1), 0);   // sparse
    const auto flac = tempFile ("glimmora-feed-claims.flac");
    const auto claim = claimingFlac();
    ASSERT_EQ (claim.getSize(), 42u);
    ASSERT_TRUE (flac.replaceWithData (claim.getData(), claim.getSize()));

    struct Case { juce::File file; bool mayRead; };
    const Case cases[] = {
        { fifo, false },
        { oversized, false },
        { juce::File::getSpecialLocation (juce::File::tempDirectory), false },
        { flac, true },   // read or refused, either way within bounds
    };

    ASSERT_TRUE (oska::test::PeakMemory::available());
    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> feed (1, 10);
        feed.clear();
        oska::test::PeakMemory meter;
        const bool read = loadFeedSound (c.file, 48000.0, feed);
        EXPECT_LT (meter.peakGrowthBytes(), 64ll << 20) << c.file.getFileName();
        if (! c.mayRead)
        {
            EXPECT_FALSE (read) << c.file.getFileName();
            EXPECT_EQ (feed.getNumSamples(), 10) << c.file.getFileName();
        }
        else if (read)
        {
            EXPECT_LE (feed.getNumSamples(), 120 * 48000) << c.file.getFileName();
        }
    }

    fifo.deleteFile();
    oversized.deleteFile();
    flac.deleteFile();
}
