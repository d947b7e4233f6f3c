// Real files through the platform's decoders: the sizes, frame counts, turns and
// reasons a user sees.
#include "glimmora/media/MediaReader.h"
#include "common/PeakMemory.h"
#include "media/MediaFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace oska::glimmora
{
namespace
{
struct Read
{
    bool ok = false;
    std::shared_ptr<const Media> record;
    juce::String why;
};

Read readFile (const juce::File& file, std::function<bool()> stop = {})
{
    Read r;
    r.ok = media::readMedia (file, stop, r.record, r.why);
    return r;
}

juce::File need (const char* name)
{
    auto f = testing::fixture (name);
    EXPECT_NE (f, juce::File()) << "could not make " << name;
    return f;
}

bool isRed (juce::Colour c)  { return c.getRed() > 200 && c.getBlue() < 60; }
bool isBlue (juce::Colour c) { return c.getBlue() > 200 && c.getRed() < 60; }

juce::Image frameOf (const Media& m, size_t i)
{
    return juce::ImageFileFormat::loadFrom (m.frames[i].getData(), m.frames[i].getSize());
}

TEST (ReaderVideo, SizesFrameCountsAndSpans)
{
    struct Case { const char* name; size_t frames; int w, h; double fps, seconds; };
    const Case cases[] = {
        { "long1080.mp4", 720, 854, 480, 24.0, 30.0 },    // 2 minutes at 30 fps
        { "small360.mp4", 240, 640, 360, 24.0, 10.0 },    // never enlarged
        { "halfrate.mp4", 15, 320, 240, 24.0, 0.625 },    // a nominal rate of 0.5 counts as 24
    };
    for (const auto& c : cases)
    {
        const auto r = readFile (need (c.name));
        ASSERT_TRUE (r.ok) << c.name << ": " << r.why;
        const auto& m = *r.record;
        EXPECT_EQ (m.kind, Media::kindVideo);
        EXPECT_EQ (m.frames.size(), c.frames) << c.name;
        EXPECT_EQ (m.width, c.w) << c.name;
        EXPECT_EQ (m.height, c.h) << c.name;
        EXPECT_DOUBLE_EQ (m.fps, c.fps) << c.name;
        EXPECT_DOUBLE_EQ (m.seconds, c.seconds) << c.name;
        EXPECT_EQ (m.name, need (c.name).getFileNameWithoutExtension());

        const auto first = frameOf (m, 0);
        const auto last = frameOf (m, m.frames.size() - 1);
        EXPECT_EQ (first.getWidth(), c.w) << c.name;
        EXPECT_EQ (last.getHeight(), c.h) << c.name;
        EXPECT_EQ (std::max (m.thumbnail.getWidth(), m.thumbnail.getHeight()), 160) << c.name;
    }
}

TEST (ReaderVideo, TurnedVideosComeOutUpright)
{
    // Both fixtures are red on top and blue below as coded.
    struct Case { const char* name; int w, h; bool redOnRight; };
    const Case cases[] = {
        { "phone1080.mp4", 854, 1518, true },    // a quarter turn clockwise: the cap is on the width after turning
        { "turned480.mp4", 480, 854, false },    // a quarter turn counter-clockwise
    };
    for (const auto& c : cases)
    {
        const auto r = readFile (need (c.name));
        ASSERT_TRUE (r.ok) << c.name << ": " << r.why;
        EXPECT_EQ (r.record->width, c.w) << c.name;
        EXPECT_EQ (r.record->height, c.h) << c.name;
        EXPECT_EQ (r.record->frames.size(), 24u) << c.name;

        const auto frame = frameOf (*r.record, 0);
        ASSERT_EQ (frame.getWidth(), c.w);
        const auto left = frame.getPixelAt (c.w / 8, c.h / 2);
        const auto right = frame.getPixelAt (c.w - c.w / 8, c.h / 2);
        EXPECT_TRUE (c.redOnRight ? isRed (right) && isBlue (left) : isRed (left) && isBlue (right))
            << c.name << " left " << left.toDisplayString (false) << " right " << right.toDisplayString (false);
        EXPECT_EQ (r.record->thumbnail.getHeight(), 160);
    }
}

TEST (ReaderVideo, StopEndsTheRead)
{
    int asked = 0;
    const auto r = readFile (need ("long1080.mp4"), [&asked] { return ++asked > 3; });
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.why, "STOPPED");
    EXPECT_EQ (r.record, nullptr);
    EXPECT_EQ (asked, 4);
}

TEST (ReaderPicture, SizesAndOrientation)
{
    struct Case { const char* name; int w, h; };
    const Case cases[] = {
        { "photo4000.jpg", 1920, 1440 },
        { "portrait6.jpg", 1440, 1920 },   // EXIF orientation 6: stored upright, sides swapped
        { "photo800.jpg", 800, 600 },      // smaller pictures keep their size
        { "huge.png", 1920, 1920 },
        { "pic.bmp", 64, 48 }, { "pic.gif", 64, 48 }, { "pic.webp", 64, 48 }, { "pic.tif", 64, 48 }, { "pic.heic", 64, 48 },
    };
    for (const auto& c : cases)
    {
        const auto r = readFile (need (c.name));
        ASSERT_TRUE (r.ok) << c.name << ": " << r.why;
        const auto& m = *r.record;
        EXPECT_EQ (m.kind, Media::kindPicture);
        EXPECT_EQ (m.width, c.w) << c.name;
        EXPECT_EQ (m.height, c.h) << c.name;
        ASSERT_EQ (m.picture.getWidth(), c.w) << c.name;
        EXPECT_EQ (m.picture.getHeight(), c.h) << c.name;
        EXPECT_EQ (m.picture.getFormat(), juce::Image::ARGB);
        EXPECT_TRUE (m.frames.empty());
        EXPECT_EQ (m.fps, 24.0);
        EXPECT_EQ (m.seconds, 0.0);
        EXPECT_EQ (std::max (m.thumbnail.getWidth(), m.thumbnail.getHeight()), 160) << c.name;
        if (juce::String (c.name).startsWith ("pic."))
        {
            EXPECT_TRUE (isRed (m.picture.getPixelAt (32, 24))) << c.name << " " << m.picture.getPixelAt (32, 24).toDisplayString (true);
        }
    }
}

TEST (ReaderPicture, ColoursLandWhereTheyBelong)
{
    // Left half red, right half blue as stored; orientation 6 puts the stored left at the top.
    const auto wide = readFile (need ("photo4000.jpg"));
    ASSERT_TRUE (wide.ok);
    EXPECT_TRUE (isRed (wide.record->picture.getPixelAt (100, 720)));
    EXPECT_TRUE (isBlue (wide.record->picture.getPixelAt (1820, 720)));

    const auto tall = readFile (need ("portrait6.jpg"));
    ASSERT_TRUE (tall.ok);
    EXPECT_TRUE (isRed (tall.record->picture.getPixelAt (720, 100)));
    EXPECT_TRUE (isBlue (tall.record->picture.getPixelAt (720, 1820)));
}

TEST (ReaderPicture, AlphaIsPremultiplied)
{
    const auto r = readFile (need ("alpha.png"));
    ASSERT_TRUE (r.ok) << r.why;
    const juce::Image::BitmapData data (r.record->picture, juce::Image::BitmapData::readOnly);
    const auto* p = data.getLinePointer (10) + 10 * 4;   // blue, green, red, alpha in memory
    EXPECT_NEAR (p[3], 128, 2);
    EXPECT_NEAR (p[2], 128, 2);   // red 255 at half opacity
    EXPECT_EQ (p[0], 0);
}

TEST (ReaderBadInput, EachFileGetsItsReason)
{
    struct Case { const char* name; const char* why; };
    const Case cases[] = {
        { "text.jpg", "CAN'T READ THIS PICTURE" },
        { "empty.jpg", "CAN'T READ THIS PICTURE" },
        { "folder.jpg", "CAN'T READ THIS PICTURE" },
        { "text.mp4", "CAN'T READ THIS VIDEO" },
        { "empty.mp4", "CAN'T READ THIS VIDEO" },
        { "nomoov.mp4", "CAN'T READ THIS VIDEO" },
        { "sound.m4v", "NO PICTURE IN THIS VIDEO" },
    };
    for (const auto& c : cases)
    {
        const auto r = readFile (need (c.name));
        EXPECT_FALSE (r.ok) << c.name;
        EXPECT_EQ (r.record, nullptr) << c.name;
        EXPECT_EQ (r.why, c.why) << c.name;
    }

    const auto gone = readFile (juce::File ("/tmp/oska-no-such-folder/gone.jpg"));
    EXPECT_EQ (gone.why, "CAN'T READ THIS PICTURE");
    const auto goneVideo = readFile (juce::File ("/tmp/oska-no-such-folder/gone.mov"));
    EXPECT_EQ (goneVideo.why, "CAN'T READ THIS VIDEO");
}

TEST (ReaderBadInput, CutVideoKeepsWhatItHas)
{
    const auto r = readFile (need ("cut.mp4"));
    ASSERT_TRUE (r.ok) << r.why;
    EXPECT_GT (r.record->frames.size(), 0u);
    EXPECT_LT (r.record->frames.size(), 240u);
    EXPECT_DOUBLE_EQ (r.record->seconds, (double) r.record->frames.size() / 24.0);
}

// Files the reader can't open: a FIFO (which would block an ordinary open for ever)
// in every run, and a file without read permission where this user can't read it.
TEST (ReaderBadInput, UnreadableFile)
{
    const auto folder = testing::freshFolder ("locked");
    struct Case { juce::File file; const char* why; };
    std::vector<Case> cases;

    for (const char* name : { "fifo.jpg", "fifo.mp4" })
    {
        const auto fifo = folder.getChildFile (name);
        ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
        cases.push_back ({ fifo, fifo.hasFileExtension ("mp4") ? "CAN'T READ THIS VIDEO" : "CAN'T READ THIS PICTURE" });
    }

    const auto picture = folder.getChildFile ("locked.jpg");
    ASSERT_TRUE (need ("photo800.jpg").copyFileTo (picture));
    ::chmod (picture.getFullPathName().toRawUTF8(), 0);
    if (::access (picture.getFullPathName().toRawUTF8(), R_OK) != 0)
        cases.push_back ({ picture, "CAN'T READ THIS PICTURE" });

    for (const auto& c : cases)
    {
        const auto r = readFile (c.file);
        EXPECT_FALSE (r.ok) << c.file.getFileName();
        EXPECT_EQ (r.why, c.why) << c.file.getFileName();
    }
    folder.deleteRecursively();
}

namespace
{
juce::MemoryBlock bytes (std::initializer_list<int> list)
{
    juce::MemoryBlock block;
    for (const int b : list)
        block.append (&b, 1);
    return block;
}

void putBig32 (juce::MemoryOutputStream& out, uint32_t v)
{
    out.writeByte ((char) (v >> 24)); out.writeByte ((char) (v >> 16)); out.writeByte ((char) (v >> 8)); out.writeByte ((char) v);
}

uint32_t crc32Of (const uint8_t* p, size_t n)
{
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i)
    {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void pngChunk (juce::MemoryOutputStream& out, const char* type, const juce::MemoryBlock& data)
{
    putBig32 (out, (uint32_t) data.getSize());
    juce::MemoryBlock typed (type, 4);
    typed.append (data.getData(), data.getSize());
    out.write (typed.getData(), typed.getSize());
    putBig32 (out, crc32Of (static_cast<const uint8_t*> (typed.getData()), typed.getSize()));
}

// A PNG whose header claims the size given, with a few bytes of pixels.
juce::MemoryBlock pngClaiming (uint32_t width, uint32_t height)
{
    juce::MemoryOutputStream header;
    putBig32 (header, width);
    putBig32 (header, height);
    header.write ("\x08\x02\x00\x00\x00", 5);

    juce::MemoryOutputStream out;
    out.write ("\x89PNG\r\n\x1a\n", 8);
    pngChunk (out, "IHDR", header.getMemoryBlock());
    pngChunk (out, "IDAT", bytes ({ 0x78, 0x9c, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01 }));
    pngChunk (out, "IEND", {});
    return out.getMemoryBlock();
}

juce::File write (const juce::File& folder, const char* name, const juce::MemoryBlock& data)
{
    const auto file = folder.getChildFile (name);
    file.replaceWithData (data.getData(), data.getSize());
    return file;
}
}

// Pictures that claim more pixels than can be used are refused from their headers,
// before anything is decoded, in bounded memory.
TEST (ReaderBadInput, HugeClaimsAreRefusedBeforeDecoding)
{
    const auto folder = testing::freshFolder ("claims");

    // A 1 x 1 screen holding one 65535 x 65535 frame.
    const auto gif = write (folder, "frame.gif", bytes ({
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
        0x2c, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0,
        2, 2, 0x4c, 0x01, 0, 0x3b }));
    // A 1 x 1 frame placed at 65000, 65000 on a 1 x 1 screen.
    const auto far = write (folder, "far.gif", bytes ({
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
        0x2c, 0xe8, 0xfd, 0xe8, 0xfd, 1, 0, 1, 0, 0,
        2, 2, 0x4c, 0x01, 0, 0x3b }));
    const auto png = write (folder, "claim.png", pngClaiming (100000, 100000));
    const auto wide = write (folder, "wide.png", pngClaiming (60000, 1));
    // A bitmap whose header claims 40000 x 40000.
    const auto bmp = write (folder, "claim.bmp", bytes ({
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 0x40, 0x9c, 0, 0, 0x40, 0x9c, 0, 0, 1, 0, 24, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 0, 0, 255, 0, 0 }));

    // Found by fuzzing (a read of 14 s): a frame 11323 wide and 0 high placed 8224 down
    // on a 1 x 1 screen, whose data runs past the end of the file. The decoder still
    // grows its canvas to hold the frame.
    const auto zeroHigh = write (folder, "zero-high.gif", bytes ({
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3b, 0x2c, 0x00, 0x00,
        0x20, 0x20, 0x3b, 0x2c, 0x00, 0x00, 0x15, 0x00, 0x63, 0x6e, 0x63, 0x6f, 0x75, 0x72, 0x00, 0x63,
        0x75, 0x72, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x3b }));

    // Found by fuzzing (2.5 GB): a stray byte after an extension, then a frame of
    // 24576 x 12544 that the decoder reaches by stepping over the stray byte.
    const auto strayByte = write (folder, "stray-byte.gif", bytes ({
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x40, 0x00, 0x30, 0x00, 0x80, 0x00, 0x00, 0x47, 0x70, 0x4c,
        0xfd, 0x4f, 0x00, 0x21, 0xff, 0x00, 0x00, 0x2c, 0x89, 0x00, 0x00, 0x00, 0x00, 0x60, 0x00, 0x31,
        0x00, 0x00, 0x02, 0x72, 0x61, 0x77, 0x66, 0x69, 0x6c, 0x65, 0x39, 0x8c, 0xa3, 0x9c, 0xb4, 0xda,
        0x8b, 0xb3, 0xde, 0xbc, 0x3b }));

    ASSERT_TRUE (oska::test::PeakMemory::available());
    for (const auto& file : { gif, far, png, wide, bmp, zeroHigh, strayByte })
    {
        oska::test::PeakMemory meter;
        const auto r = readFile (file);
        EXPECT_LT (meter.peakGrowthBytes(), 64ll << 20) << file.getFileName();
        EXPECT_FALSE (r.ok) << file.getFileName();
        EXPECT_EQ (r.why, "CAN'T READ THIS PICTURE") << file.getFileName();
    }

    // The ordinary fixtures still read (the 20000 x 20000 one is within the limit).
    for (const char* name : { "pic.gif", "huge.png" })
        EXPECT_TRUE (readFile (need (name)).ok) << name;
    folder.deleteRecursively();
}

// An OS/2 1.x bitmap (a 12-byte header with 16-bit sides): 2 x 2, 24 bits, bottom row
// first: blue, green, then red, white.
TEST (ReaderPicture, Os2BitmapsRead)
{
    const auto folder = testing::freshFolder ("os2");
    const auto bmp = write (folder, "os2.bmp", bytes ({
        'B', 'M', 42, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0,
        12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 24, 0,
        255, 0, 0, 0, 255, 0, 0, 0,
        0, 0, 255, 255, 255, 255, 0, 0 }));

    const auto r = readFile (bmp);
    ASSERT_TRUE (r.ok) << r.why;
    ASSERT_EQ (r.record->width, 2);
    ASSERT_EQ (r.record->height, 2);
    const auto& p = r.record->picture;
    EXPECT_EQ (p.getPixelAt (0, 0).getRed(), 255);
    EXPECT_EQ (p.getPixelAt (1, 0).getBlue(), 255);
    EXPECT_EQ (p.getPixelAt (1, 0).getGreen(), 255);
    EXPECT_EQ (p.getPixelAt (0, 1).getBlue(), 255);
    EXPECT_EQ (p.getPixelAt (0, 1).getRed(), 0);
    EXPECT_EQ (p.getPixelAt (1, 1).getGreen(), 255);
    EXPECT_EQ (p.getPixelAt (1, 1).getRed(), 0);
    folder.deleteRecursively();
}
}
}

namespace oska::glimmora
{
// A picture read asks whether to stop while libvips decodes, and gives up when told:
// here from the stop query's third call on, which only the decode's progress makes.
TEST (ReaderPicture, StopEndsADecodeUnderWay)
{
    int calls = 0;
    std::shared_ptr<const Media> record;
    juce::String why;
    const bool ok = media::readMedia (testing::fixture ("huge.png"), [&calls] { return ++calls >= 3; }, record, why);
    EXPECT_FALSE (ok);
    EXPECT_EQ (record, nullptr);
    EXPECT_EQ (why, "STOPPED");
    EXPECT_GE (calls, 3);
}
}
