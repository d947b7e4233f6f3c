/*
 * Makes each test picture or video the first time it is asked for, by running ffmpeg or vips or by
 * writing the bytes directly, and keeps it in a shared temporary folder. A request first looks for
 * the finished file; if there is none, the recipe for that name builds it under a private name and
 * a move puts it in place. Some recipes ask for another fixture as their source, which takes the
 * same path again under the same lock. Failures travel up as false and reach the test as an empty
 * File.
 */
#include "media/MediaFixtures.h"

#include <juce_events/juce_events.h>

#include <mutex>

namespace oska::glimmora::testing
{
namespace
{
    juce::File folder()
    {
        static const juce::File kFolder = []
        {
            // Files found here are reused as they are, so a changed recipe takes effect only under
            // another folder name or once the old file is deleted.
            auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("oska-media-fixtures-v1");
            f.createDirectory();
            return f;
        }();
        return kFolder;
    }

    bool run (juce::StringArray args)
    {
        juce::ChildProcess process;
        if (! process.start (args))
            return false;
        // Reading up to the end of the output keeps the child from blocking on a full pipe; only
        // after that is its exit code asked for.
        process.readAllProcessOutput();
        return process.waitForProcessToFinish (180000) && process.getExitCode() == 0;
    }

    bool ffmpeg (const juce::String& arguments, const juce::File& out)
    {
        // With -y ffmpeg overwrites without asking, since nobody is there to answer.
        juce::StringArray args { "/usr/bin/ffmpeg", "-v", "error", "-y" };
        // Splits at spaces outside double quotes, so a quoted path with spaces stays one argument.
        // The quotes stay in the tokens and are taken off below, because no shell does it. The
        // output path is added afterwards, whole, as ffmpeg expects it last.
        args.addTokens (arguments, " ", "\"");
        args.removeEmptyStrings();
        for (auto& a : args)
            a = a.unquoted();
        args.add (out.getFullPathName());
        return run (args);
    }

    // Splits a JPEG after its start marker and puts an EXIF block with the orientation there.
    bool withOrientation (const juce::File& source, const juce::File& out, int orientation)
    {
        juce::MemoryBlock jpeg;
        if (! source.loadFileAsData (jpeg) || jpeg.getSize() < 4)
            return false;

        const uint8_t exif[] = {
            0xFF, 0xE1, 0x00, 0x22,                              // APP1, 34 bytes
            'E', 'x', 'i', 'f', 0, 0,
            'I', 'I', 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,        // little-endian TIFF, IFD at 8
            0x01, 0x00,                                          // one entry
            0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,      // Orientation, SHORT, count 1
            (uint8_t) orientation, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00                               // no next IFD
        };
        juce::MemoryOutputStream made;
        // The picture data is copied, not encoded again, so the pixels stay those of the source
        // and only the stated orientation differs.
        made.write (jpeg.getData(), 2);
        made.write (exif, sizeof (exif));
        made.write (static_cast<const char*> (jpeg.getData()) + 2, jpeg.getSize() - 2);
        return out.replaceWithData (made.getData(), made.getDataSize());
    }

    bool firstPart (const juce::File& source, const juce::File& out, double share)
    {
        juce::MemoryBlock data;
        if (! source.loadFileAsData (data))
            return false;
        // The cast rounds down: half of 1001 bytes is 500.
        return out.replaceWithData (data.getData(), (size_t) ((double) data.getSize() * share));
    }

    // Top half red, bottom half blue, so that a test can tell which way a frame was turned.
    juce::String halves (const char* size, const char* rate, const char* seconds)
    {
        // The arguments end without an output name, which ffmpeg() adds.
        return juce::String ("-f lavfi -i color=c=red:size=") + size + ":rate=" + rate + ":duration=" + seconds
             + ",drawbox=x=0:y=ih/2:w=iw:h=ih/2:color=blue:t=fill"
               " -c:v libx264 -preset ultrafast -crf 30 -pix_fmt yuv420p";
    }

    bool make (const juce::String& name, const juce::File& out)
    {
        // Names a work file beside the output. The output's extension is repeated at the end
        // because ffmpeg chooses the container by it: "x.mp4" with the tag "ten" becomes
        // "x.mp4.ten.<ticks>.mp4".
        const auto part = [&out] (const char* tag) { return out.getSiblingFile (out.getFileName() + "." + tag + "." + juce::String (juce::Time::getHighResolutionTicks()) + out.getFileExtension()); };
        const juce::String x264 = " -c:v libx264 -preset ultrafast -crf 40 -pix_fmt yuv420p";

        if (name == "long1080.mp4")
        {
            // Ten seconds looped twelve times by copying, which is far quicker than encoding 120 s.
            const auto ten = part ("ten");
            // A loop count of 11 means eleven repeats after the first pass, so 12 * 10 s = 120 s.
            const bool ok = ffmpeg ("-f lavfi -i testsrc2=size=1920x1080:rate=30:duration=10" + x264, ten)
                         && ffmpeg ("-stream_loop 11 -i " + ten.getFullPathName().quoted() + " -c copy -movflags +faststart", out);
            ten.deleteFile();
            return ok;
        }
        if (name == "small360.mp4")
            return ffmpeg ("-f lavfi -i testsrc2=size=640x360:rate=24:duration=10" + x264, out);
        if (name == "halfrate.mp4")
            return ffmpeg ("-f lavfi -i testsrc2=size=320x240:rate=0.5:duration=30" + x264, out);
        if (name == "sound.m4v")
            return ffmpeg ("-f lavfi -i sine=frequency=440:duration=2 -c:a aac -f mp4", out);
        if (name == "phone1080.mp4" || name == "turned480.mp4")
        {
            const bool phone = name == "phone1080.mp4";
            const auto plain = part ("plain");
            // The "rotate" tag names the counter-clockwise turn of the display matrix.
            const bool ok = ffmpeg (halves (phone ? "1920x1080" : "854x480", "24", "1"), plain)
                         && ffmpeg ("-i " + plain.getFullPathName().quoted() + " -c copy -metadata:s:v:0 rotate=" + (phone ? "-90" : "90"), out);
            plain.deleteFile();
            return ok;
        }
        if (name == "nomoov.mp4")
        {
            // small360.mp4 is written without faststart, so its index comes last and the first
            // half lacks it.
            const auto source = fixture ("small360.mp4");
            return source != juce::File() && firstPart (source, out, 0.5);
        }
        if (name == "cut.mp4")
        {
            const auto whole = part ("whole");
            // Encoded anew with faststart, which moves the index to the front, so the part that is
            // kept still describes the frames.
            const bool ok = ffmpeg ("-f lavfi -i testsrc2=size=640x360:rate=24:duration=10" + x264 + " -movflags +faststart", whole)
                         && firstPart (whole, out, 0.6);
            whole.deleteFile();
            return ok;
        }
        if (name == "photo4000.jpg")
            return ffmpeg ("-f lavfi -i color=c=red:size=4000x3000,drawbox=x=iw/2:y=0:w=iw/2:h=ih:color=blue:t=fill -frames:v 1 -q:v 4", out);
        if (name == "portrait6.jpg")
        {
            const auto source = fixture ("photo4000.jpg");
            return source != juce::File() && withOrientation (source, out, 6);
        }
        if (name == "photo800.jpg")
            return ffmpeg ("-f lavfi -i testsrc2=size=800x600 -frames:v 1 -q:v 4", out);
        if (name == "huge.png")
            return run ({ "/usr/bin/vips", "black", out.getFullPathName(), "20000", "20000" });
        if (name == "alpha.png")
            return ffmpeg ("-f lavfi -i color=c=red@0.5:size=64x48,format=rgba -frames:v 1", out);
        if (name == "pic.bmp")
            return ffmpeg ("-f lavfi -i color=c=red:size=64x48 -frames:v 1", out);
        // Must stay below the test for "pic.bmp", which starts the same way. vips chooses the
        // format by the extension of its target, so one PNG serves all the other endings.
        if (name.startsWith ("pic."))
        {
            const auto png = part ("png").withFileExtension ("png");
            const bool ok = ffmpeg ("-f lavfi -i color=c=red:size=64x48 -frames:v 1", png)
                         && run ({ "/usr/bin/vips", "copy", png.getFullPathName(), out.getFullPathName() });
            png.deleteFile();
            return ok;
        }
        if (name == "text.jpg" || name == "text.mp4")
            return out.replaceWithText ("This is not a picture or a video.\n");
        if (name == "empty.jpg" || name == "empty.mp4")
            return out.create().wasOk();
        if (name == "folder.jpg")
            return out.createDirectory().wasOk();
        // An unknown name ends here, and fixture() then returns an empty File.
        return false;
    }
}

juce::File fixture (const juce::String& name)
{
    static std::recursive_mutex mutex;   // a fixture may be made from another one
    const std::lock_guard<std::recursive_mutex> guard (mutex);

    const auto file = folder().getChildFile (name);
    // Tests for any kind of entry, not just a file, because folder.jpg is a directory.
    if (file.exists())
        return file;

    // Made under a private name and moved into place, so that test processes running
    // side by side never see half a file.
    const auto temp = folder().getChildFile (".making-" + juce::String (juce::Time::getHighResolutionTicks())
                                             + "-" + juce::String (juce::Random::getSystemRandom().nextInt()) + "-" + name);
    // The requested name stands last in the private one, so the tools still see the right
    // extension.
    if (! make (name, temp))
    {
        temp.deleteRecursively();
        return {};
    }
    // A move that fails is accepted if the file is there all the same: another process was first,
    // and its copy is used. The own copy is then removed below; after a move that worked there is
    // nothing left to remove.
    if (! temp.moveFileTo (file) && ! file.exists())
        return {};
    temp.deleteRecursively();
    return file;
}

void pumpMessages (int milliseconds)
{
    // The condition is never true, so the loop runs until the time is up.
    pumpUntil ([] { return false; }, milliseconds);
}


juce::File freshFolder (const juce::String& name)
{
    // The tick count makes the name new for each call. The caller deletes the folder when its test
    // is done.
    auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getChildFile ("oska-media-test-" + juce::String (juce::Time::getHighResolutionTicks()) + "-" + name);
    f.deleteRecursively();
    f.createDirectory();
    return f;
}
}
