#pragma once

#include "glimmora/media/Decoder.h"
#include "glimmora/media/Media.h"

#include <functional>
#include <memory>

namespace oska::glimmora::media
{
// The limits of a read.
struct ReadLimits
{
    static constexpr int pictureLongSide = 1920;
    static constexpr double videoSpan = 30.0;         // seconds read from a video's start
    static constexpr double maxFps = 24.0;
    static constexpr double frameWidth = 854.0;       // after rotation, never enlarged
    static constexpr int smallestSide = 2;
    static constexpr float jpegQuality = 0.78f;      // libjpeg quality 78
    static constexpr double timeTolerance = 0.000001; // frame selection
};

// Reads one file into one record: a video when its extension is a video extension,
// otherwise a picture. shouldStop is asked before each video sample and while a
// picture decodes; when it says stop, the read ends with "STOPPED". On failure, why holds the short upper-case
// reason and record is left null. Runs on a reader thread; touches no shared state.
bool readMedia (const juce::File& file, const std::function<bool()>& shouldStop,
                std::shared_ptr<const Media>& record, juce::String& why);

// The two reads with the decoder given, so that the rules can run on any platform's
// decoder (and on a scripted one in tests).
// A picture read that is told to stop ends with "STOPPED".
bool readPicture (const juce::File& file, PictureDecoder& decoder,
                  std::shared_ptr<const Media>& record, juce::String& why,
                  const std::function<bool()>& shouldStop = {});

bool readVideo (const juce::File& file, VideoDecoder& decoder, const std::function<bool()>& shouldStop,
                std::shared_ptr<const Media>& record, juce::String& why);

// The clockwise turn of a video's frames for a display angle: 0, 90, 180 or 270.
int quarterTurnOf (double angleDegrees);
}
