#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace oska::glimmora
{
// One clip of the pool: a decoded picture, a decoded video (a run of JPEG frames) or
// a generator entry that only names one of the built-in generators. A record is built
// by one thread and then shared as std::shared_ptr<const Media>; it never changes
// afterwards, so any thread may read it without a lock.
class Media
{
public:
    static constexpr int kindPicture = 0;
    static constexpr int kindVideo = 1;
    static constexpr int kindGenerator = 2;

    int kind = kindPicture;
    juce::String path;                       // full path of the file (or pseudo file)
    juce::String name;                       // file name without its extension
    juce::Image picture;                     // pictures only: ARGB, orientation applied, long side <= 1920
    std::vector<juce::MemoryBlock> frames;   // videos only: one complete JPEG file per frame, in time order
    double fps = 24.0;                       // frames per second of frames, at most 24
    double seconds = 0.0;                    // frames.size() / fps for a video, else 0
    int width = 0;
    int height = 0;
    juce::Image thumbnail;                   // long side 160 (the card for a generator entry)
};

namespace media
{
    // Picture and video extensions, compared ignoring case.
    const juce::String& getPictureExtensions();   // "jpg;jpeg;png;gif;heic;heif;tif;tiff;bmp;webp"
    const juce::String& getVideoExtensions();     // "mov;mp4;m4v"

    // True when the file's extension is one of the picture or video extensions.
    bool isPictureOrVideo (const juce::File& file);

    // True when the file's extension is one of the video extensions.
    bool isVideo (const juce::File& file);

    // The pseudo file that names entry n of a generator: /GLIMMORA GENERATOR/<name> <n>.
    // It never exists on disk; the pool recognises it by its parent folder's name.
    juce::File generatorFile (const juce::String& name, int n);

    // True when the file's parent folder is named exactly "GLIMMORA GENERATOR".
    bool isGeneratorFile (const juce::File& file);

    // The picture scaled so that its long side is 160 pixels (small pictures grow).
    // Returns the same image when it already has that size; a null image gives null.
    juce::Image thumbnailOf (const juce::Image& picture);

    // The 160 x 90 card that stands for a generator entry: near black, a faint circle
    // and rules, and the entry's name in the middle.
    juce::Image generatorCard (const juce::String& name);

    // The complete record of a generator entry for its pseudo file (draws its card).
    std::shared_ptr<const Media> makeGeneratorEntry (const juce::File& pseudoFile);
}
}
