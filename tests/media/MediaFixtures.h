#pragma once

#include "common/MessagePump.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace oska::glimmora::testing
{
// Test pictures and videos, made with the ffmpeg and vips command-line tools the first
// time a test asks for them and kept in one temporary folder for the rest of the run
// (every test process of the run shares it). Names:
//   long1080.mp4   1920 x 1080, 30 fps, 120 s          small360.mp4  640 x 360, 24 fps, 10 s
//   phone1080.mp4  1920 x 1080 turned a quarter clockwise for display (top half red, bottom blue)
//   turned480.mp4  854 x 480 turned a quarter counter-clockwise (top half red, bottom blue)
//   halfrate.mp4   0.5 fps for 30 s (15 frames)        sound.m4v     sound only
//   nomoov.mp4     the first half of a file whose index is at its end
//   cut.mp4        the first 60 % of a file whose index is at its start
//   photo4000.jpg  4000 x 3000, left half red, right half blue; portrait6.jpg the same
//                  with EXIF orientation 6; photo800.jpg 800 x 600; huge.png 20000 x 20000
//   alpha.png      64 x 48 red at half opacity; pic.bmp / pic.gif / pic.webp / pic.tif /
//                  pic.heic 64 x 48 red
//   text.jpg, text.mp4 (text), empty.jpg, empty.mp4 (zero bytes), folder.jpg (a folder)
// An empty File means the fixture could not be made.
juce::File fixture (const juce::String& name);

// Runs the message loop of this (the message) thread for the given time.
void pumpMessages (int milliseconds);

// Runs the message loop until done() or the time is up; returns done().
using ::oska::testing::pumpUntil;

// A new empty folder for one test.
juce::File freshFolder (const juce::String& name);
}
