// Reading a pool clip side by side with the command-line tools doing the same work:
// a 30 s 1920 x 1080 H.264 video becomes 720 frames of 854 x 480 at 24 fps, each
// compressed as a JPEG (ours) against ffmpeg decoding, dropping to 24 fps, scaling and
// compressing the same frames; a 4000 x 3000 JPEG becomes a 1920 x 1440 picture (ours)
// against vipsthumbnail shrinking it to 1920 and writing it raw.
#include "glimmora/media/MediaReader.h"
#include "glimmora/media/Pool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <juce_events/juce_events.h>

namespace
{
using namespace oska::glimmora;

bool runTool (const juce::StringArray& args)
{
    juce::ChildProcess process;
    if (! process.start (args, 0))
        return false;
    return process.waitForProcessToFinish (600000) && process.getExitCode() == 0;
}

struct Inputs
{
    juce::File folder, video, photo, noise, scratch;
    bool ok = false;

    static const Inputs& get()
    {
        static const Inputs kInputs;
        return kInputs;
    }

private:
    Inputs()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("oska-media-bench-v1");
        folder.createDirectory();
        video = folder.getChildFile ("video1080.mp4");
        photo = folder.getChildFile ("photo4000.jpg");
        noise = folder.getChildFile ("noise480.mp4");
        scratch = folder.getChildFile ("scratch.v");
        if (! video.existsAsFile())
            runTool ({ "/usr/bin/ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=30",
                       "-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p", video.getFullPathName() });
        if (! photo.existsAsFile())
            runTool ({ "/usr/bin/ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=4000x3000", "-frames:v", "1",
                       "-q:v", "3", photo.getFullPathName() });
        // Full-frame noise at the stored size: the worst case for the compressed frames.
        if (! noise.existsAsFile())
            runTool ({ "/usr/bin/ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                       "color=c=gray:size=854x480:rate=24:duration=30,noise=alls=100:allf=t+u",
                       "-c:v", "libx264", "-preset", "ultrafast", "-crf", "18", "-pix_fmt", "yuv420p", noise.getFullPathName() });
        ok = video.existsAsFile() && photo.existsAsFile() && noise.existsAsFile();
    }
};

void ourRead (benchmark::State& state, const juce::File& file)
{
    if (! Inputs::get().ok)
    {
        state.SkipWithError ("could not make the inputs");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state)
    {
        std::shared_ptr<const Media> record;
        juce::String why;
        if (! media::readMedia (file, {}, record, why))
        {
            state.SkipWithError (why.toRawUTF8());
            return;
        }
        bytes = 0;
        for (const auto& f : record->frames)
            bytes += f.getSize();
        benchmark::DoNotOptimize (record);
        state.counters["frames"] = (double) record->frames.size();
        state.counters["width"] = record->width;
        state.counters["height"] = record->height;
    }
    state.counters["jpegBytesPerFrame"] = bytes > 0 ? (double) bytes / state.counters["frames"] : 0.0;
}

void toolRead (benchmark::State& state, const juce::StringArray& args)
{
    if (! Inputs::get().ok)
    {
        state.SkipWithError ("could not make the inputs");
        return;
    }
    for (auto _ : state)
        if (! runTool (args))
        {
            state.SkipWithError ("the tool failed");
            return;
        }
}

void BM_VideoOurs (benchmark::State& state) { ourRead (state, Inputs::get().video); }

void BM_VideoFfmpeg (benchmark::State& state)
{
    const auto& in = Inputs::get();
    toolRead (state, { "/usr/bin/ffmpeg", "-v", "error", "-y", "-t", "30", "-i", in.video.getFullPathName(),
                       "-vf", "fps=24,scale=854:480", "-c:v", "mjpeg", "-q:v", "4", "-f", "image2pipe", "/dev/null" });
}

void BM_PictureOurs (benchmark::State& state) { ourRead (state, Inputs::get().photo); }

void BM_PictureVipsthumbnail (benchmark::State& state)
{
    const auto& in = Inputs::get();
    toolRead (state, { "/usr/bin/vipsthumbnail", in.photo.getFullPathName(), "--size", "1920x1920>",
                       "-o", in.scratch.getFullPathName() });
}

long residentKiB()
{
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString()))
        if (line.startsWith ("VmRSS:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return 0;
}

// Memory of a full pool: 64 different 30 s videos of noise (symbolic links to one file under
// 64 names, so each is read on its own), as the pool holds them once read.
void BM_PoolOf64NoisyVideos (benchmark::State& state)
{
    const auto& in = Inputs::get();
    if (! in.ok)
    {
        state.SkipWithError ("could not make the inputs");
        return;
    }
    const auto links = in.folder.getChildFile ("links");
    links.createDirectory();
    juce::Array<juce::File> files;
    for (int i = 0; i < 64; ++i)
    {
        const auto link = links.getChildFile ("noise " + juce::String (i) + ".mp4");
        if (! link.exists())
            in.noise.createSymbolicLink (link, false);
        files.add (link);
    }

    for (auto _ : state)
    {
        const long before = residentKiB();
        double bytes = 0.0, frames = 0.0;
        {
            Pool pool;
            pool.setFiles (files);
            for (;;)
            {
                juce::Thread::sleep (50);
                bool reading = false;
                for (int i = 0; i < pool.size(); ++i)
                    reading = reading || pool.getSlot (i).why == "READING";
                if (! reading)
                    break;
            }
            const long after = residentKiB();
            for (int i = 0; i < 64; ++i)
                if (const auto m = pool.getSlot (i).media)
                    for (const auto& f : m->frames)
                    {
                        bytes += (double) f.getSize();
                        frames += 1.0;
                    }
            state.counters["residentGrowthMiB"] = (double) (after - before) / 1024.0;
        }
        state.counters["framesHeld"] = frames;
        state.counters["jpegMiB"] = bytes / (1024.0 * 1024.0);
        state.counters["bytesPerFrame"] = frames > 0.0 ? bytes / frames : 0.0;
    }
}

// How long the pool's destruction waits while two slow reads run (each is asked to stop:
// the video at its next frame, the picture at libvips' next tile). The pool waits at
// most Pool::stopWaitMs.
void BM_PoolDestroyedWhileReading (benchmark::State& state)
{
    const auto& in = Inputs::get();
    if (! in.ok)
    {
        state.SkipWithError ("could not make the inputs");
        return;
    }
    double slowest = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pool = std::make_unique<Pool>();
        pool->setFiles ({ in.video, in.photo });
        juce::Thread::sleep (200);   // both reads are under way
        state.ResumeTiming();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        pool.reset();
        slowest = std::max (slowest, juce::Time::getMillisecondCounterHiRes() - start);
    }
    state.counters["slowest_destruction_ms"] = slowest;
}

BENCHMARK (BM_VideoOurs)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK (BM_VideoFfmpeg)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK (BM_PictureOurs)->Unit (benchmark::kMillisecond)->Iterations (10)->UseRealTime();
BENCHMARK (BM_PictureVipsthumbnail)->Unit (benchmark::kMillisecond)->Iterations (10)->UseRealTime();
BENCHMARK (BM_PoolDestroyedWhileReading)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime();
BENCHMARK (BM_PoolOf64NoisyVideos)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();
}
