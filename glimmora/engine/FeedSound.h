#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace oska::glimmora
{
// The GLIMMORA_FEED test sound: a sound file played in a loop in place of the main
// input. Reads WAV, AIFF, FLAC, Ogg Vorbis and the platform's own formats, at most
// the first 120 seconds, averaged to one channel and taken to the given sample rate
// by the nearest earlier file sample. Returns false and leaves out untouched when no
// reader accepts the file or it holds no frames. Message thread.
//
// Only a regular file of at most maxFeedFileBytes is opened (a FIFO would block the
// open for ever). What the file's header claims (its length, rate and channels) never
// decides how much is held: the file is read in pieces, and only the result, at most
// 120 seconds at the given rate, is kept.
bool loadFeedSound (const juce::File& file, double sampleRate, juce::AudioBuffer<float>& out);

constexpr long long maxFeedFileBytes = 1ll << 30;
}
