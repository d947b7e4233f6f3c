/*
 * Feeds the sound the system plays to the audio thread through three rings that share one write
 * count. `start` turns the wanted application into a list of its streams with `ownerOf`, then
 * opens the back end, whose thread calls `input` to fill the rings and publish the new count.
 * `read` follows that count at the host's rate and keeps its own position between calls. A sound
 * that ends by itself comes in through `lost`, which ends the tap and keeps the reason. The back
 * end must be closed before it is replaced or the rings are freed.
 */
#include "glimmora/media/SystemTap.h"

#include "glimmora/media/TapBackend.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
namespace
{
// Wrapping by mask works only while kRingSize is a power of two: sample 65540 lands in slot 65540
// & 65535 = 4.
constexpr std::uint64_t kRingMask = SystemTap::kRingSize - 1;
// Channels past this number are ignored, which lets `input` collect them in fixed arrays without
// allocating.
constexpr int kMaxChannels = 16;
}

SystemTap::SystemTap() : SystemTap (media::makePulseTapBackend()) {}

SystemTap::SystemTap (std::unique_ptr<media::TapBackend> b)
    : mono ((size_t) kRingSize, 0.0f),
      left ((size_t) kRingSize, 0.0f),
      right ((size_t) kRingSize, 0.0f),
      backend (std::move (b))
{
}

bool SystemTap::available() const
{
    return backend != nullptr && backend->available();
}

SystemTap::~SystemTap()
{
    // Stopped before the rings go, so the input procedure never writes freed rings.
    stop();
    backend.reset();
}

bool SystemTap::start (const juce::String& wanted, juce::String& error)
{
    // Closing the old tap first means that its `lost` can't write a reason after the clearing
    // below.
    stop();
    {
        std::lock_guard<std::mutex> l (lostLock);
        lostWhy.clear();
    }
    // Reset before the back end opens, because `lost` may already run on its thread during that
    // call.
    gone.store (false);

    if (backend == nullptr || ! backend->available())
    {
        error = "HEAR NEEDS A PULSEAUDIO OR PIPEWIRE SOUND SERVER";
        return false;
    }

    // The whole system is heard with an empty list. For one application, its
    // streams: those that play now first.
    std::vector<std::uint32_t> objects;
    if (wanted.isNotEmpty())
    {
        const auto streams = backend->processes();
        const auto apps = backend->applications();
        std::vector<std::uint32_t> quiet;
        // A quiet stream is kept too, but behind the playing ones: objects 7 (quiet) and 9
        // (playing) give the list 9, 7.
        for (const auto& p : streams)
            if (ownerOf (p, backend->executablePath (p.pid), apps).id == wanted)
                (p.playing ? objects : quiet).push_back (p.object);
        objects.insert (objects.end(), quiet.begin(), quiet.end());
        // This must return here, since an empty list would make the back end hear the whole
        // system.
        if (objects.empty())
        {
            error = "PLAY SOMETHING IN IT FIRST, THEN PICK IT";
            return false;
        }
    }

    double heardRate = 48000.0;
    // Both callbacks hold `this`, so the back end has to be closed while the tap still lives.
    // `one` is captured as a value because `lost` can run long after the reference `wanted` has
    // ended.
    const auto failure = backend->open (
        objects,
        [this] (const media::TapBuffer* buffers, int count) { input (buffers, count); },
        [this, one = wanted.isNotEmpty()] (bool serverGone) { lost (serverGone, one); },
        heardRate);

    switch (failure)
    {
        case media::TapFailure::none: break;
        case media::TapFailure::noOutput:
            stop();
            error = wanted.isEmpty() ? "THE SOUND SERVER HAS NO OUTPUT TO HEAR" : "PLAY SOMETHING IN IT FIRST, THEN PICK IT";
            return false;
        case media::TapFailure::cantOpen:
            stop();
            error = "COULDN'T OPEN THE SYSTEM'S SOUND";
            return false;
        case media::TapFailure::cantStart:
            stop();
            error = "COULDN'T START LISTENING";
            return false;
    }

    // Rate and read position are set before `running`, whose release store makes them visible to a
    // consumer that sees `isRunning` true.
    rate.store (heardRate > 0.0 ? heardRate : 48000.0, std::memory_order_release);
    app = wanted;
    // The consumer starts from now, not from old samples.
    readPos.store ((double) writeCount.load (std::memory_order_acquire), std::memory_order_relaxed);
    // A loss during opening has already cleared `running`, and this store would hide it; `gone`
    // still remembers it. `start` returns true even then, and `lostReason` tells why nothing is
    // heard.
    running.store (true, std::memory_order_release);
    if (gone.load())
        running.store (false); // the sound went away while the tap was starting
    return true;
}

void SystemTap::stop()
{
    // Cleared before the stream goes, so the consumer never follows a half-made tap.
    running.exchange (false);
    peak.exchange (0.0f);
    if (backend != nullptr)
        backend->close();
    app = juce::String();
}

void SystemTap::useBackend (std::unique_ptr<media::TapBackend> other)
{
    // The old back end is closed before it is destroyed by the assignment. A null `other` is
    // accepted: the tap then counts as not available.
    stop();
    backend = std::move (other);
}

juce::String SystemTap::lostReason() const
{
    std::lock_guard<std::mutex> l (lostLock);
    return lostWhy;
}

void SystemTap::lost (bool serverGone, bool oneApplication)
{
    // Only the first loss after a `start` counts, so a later one can't replace its reason.
    if (gone.exchange (true))
        return;
    running.store (false);
    // No more deliveries will let the peak fall, so it is cleared here.
    peak.store (0.0f);
    std::lock_guard<std::mutex> l (lostLock);
    lostWhy = serverGone         ? "THE SOUND SERVER WENT AWAY"
              : oneApplication   ? "THE APPLICATION STOPPED PLAYING"
                                 : "THE SYSTEM'S SOUND WENT AWAY";
}

// Each channel is noted as a pointer and a stride, so interleaved and separate buffers go through
// the same copy loop.
void SystemTap::input (const media::TapBuffer* buffers, int count) noexcept
{
    if (buffers == nullptr || count <= 0)
        return;

    const float* channel[kMaxChannels];
    int stride[kMaxChannels];
    int collected = 0;
    std::int64_t frames = -1;

    for (int b = 0; b < count; ++b)
    {
        const auto& buf = buffers[b];
        if (buf.data == nullptr || buf.bytes == 0)
            continue;
        const int c = buf.channels == 0 ? 1 : (int) buf.channels;
        // Samples are 4 bytes: 4096 bytes of stereo are 4096 / (2 * 4) = 512 frames. Zero channels
        // became 1 above, which also keeps this from dividing by zero.
        const std::int64_t f = (std::int64_t) buf.bytes / ((std::int64_t) c * 4);
        if (f == 0)
            continue; // less than one frame: nothing of it can be read
        bool read = false;
        for (int k = 0; k < c && collected < kMaxChannels; ++k)
        {
            channel[collected] = static_cast<const float*> (buf.data) + k;
            stride[collected] = c;
            ++collected;
            read = true;
        }
        // Every buffer that is read bounds the frames: no channel is read past its end.
        if (read)
            frames = frames < 0 ? f : std::min (frames, f);
    }
    if (collected == 0 || frames <= 0)
        return;

    // The last two channels collected become left and right: of 6, those are indexes 4 and 5. A
    // single channel serves as both.
    const int ia = collected >= 2 ? collected - 2 : 0;
    const int ib = collected - 1;
    const float* a = channel[ia];
    const float* b = channel[ib];
    const int sa = stride[ia];
    const int sb = stride[ib];
    const bool single = collected == 1;

    const std::uint64_t w = writeCount.load (std::memory_order_relaxed);
    float blockPeak = 0.0f;
    for (std::int64_t i = 0; i < frames; ++i)
    {
        const auto slot = (size_t) ((w + (std::uint64_t) i) & kRingMask);
        const float l = a[i * sa];
        const float r = b[i * sb];
        const float m = single ? l : (l + r) * 0.5f;
        mono[slot] = m;
        left[slot] = l;
        right[slot] = r;
        blockPeak = std::max (blockPeak, std::abs (m));
    }
    // Published after the samples are in place; the acquire load in `read` then sees everything
    // below the count.
    writeCount.store (w + (std::uint64_t) frames, std::memory_order_release);
    // A louder block sets the peak at once, while a quieter one lets it fall by a tenth per
    // delivery: 0.5, then 0.45, then 0.405 in silence.
    peak.store (std::max (0.9f * peak.load (std::memory_order_relaxed), blockPeak), std::memory_order_relaxed);
}

float SystemTap::read (double hostRate, int len, float* monoOut, float* leftOut, float* rightOut) noexcept
{
    const double w = (double) writeCount.load (std::memory_order_acquire);
    const double kept = readPos.load (std::memory_order_relaxed);
    double r = kept;
    // Tap samples per output sample: 44100 heard at a host rate of 48000 gives 0.91875. The floor
    // of 1000 keeps a zero host rate from dividing.
    const double ratio = rate.load (std::memory_order_relaxed) / std::max (hostRate, 1000.0);
    // More than 8192 behind, or ahead of the writer, the position is set anew. With w = 10000, r =
    // 0, len = 512 and ratio 1 it becomes 10000 - 1536 = 8464.
    if (w - r > 8192.0 || w - r < 0.0)
        r = std::max (0.0, w - ((double) len * ratio + 1024.0));

    float largest = 0.0f;
    for (int i = 0; i < len; ++i)
    {
        // Interpolation needs the sample after r as well, so r = 99 with w = 100 gives silence.
        // The position stays put, and no sample is skipped once more arrive.
        if (r + 1.0 >= w)
        {
            monoOut[i] = leftOut[i] = rightOut[i] = 0.0f;
            continue;
        }
        const auto whole = (std::uint64_t) r;
        const auto f = (float) (r - (double) whole);
        const auto i0 = (size_t) (whole & kRingMask);
        const auto i1 = (size_t) ((whole + 1) & kRingMask);
        monoOut[i] = mono[i0] + (mono[i1] - mono[i0]) * f;
        leftOut[i] = left[i0] + (left[i1] - left[i0]) * f;
        rightOut[i] = right[i0] + (right[i1] - right[i0]) * f;
        largest = std::max (largest, std::abs (monoOut[i]));
        r += ratio;
    }
    // A `start` that moved the position meanwhile wins: its tap begins from now.
    double expected = kept;
    readPos.compare_exchange_strong (expected, r, std::memory_order_relaxed);
    return largest;
}

std::vector<SystemTap::App> SystemTap::audibleApps()
{
    std::vector<App> list;
    if (backend == nullptr || ! backend->available())
        return list;

    const int own = backend->ownPid();
    const auto apps = backend->applications();
    for (const auto& p : backend->processes())
    {
        if (p.pid == own)
            continue;
        const auto owner = ownerOf (p, backend->executablePath (p.pid), apps);
        // Streams without an owner are left out, as are those of another running copy of the
        // program, which has a different pid.
        if (owner.id.isEmpty() || owner.id == kOwnId)
            continue;
        auto it = std::find_if (list.begin(), list.end(), [&] (const App& a) { return a.id == owner.id; });
        // One entry stands for all streams of an application and counts as playing when at least
        // one of them does.
        if (it != list.end())
            it->playing = it->playing || p.playing;
        else
            list.push_back ({ owner.name, owner.id, p.playing });
    }
    std::stable_sort (list.begin(), list.end(), [] (const App& x, const App& y)
    {
        if (x.playing != y.playing)
            return x.playing;
        return x.name.compareIgnoreCase (y.name) < 0;
    });
    return list;
}

SystemTap::Owner ownerOf (const media::TapProcess& process, const juce::String& path,
                          const std::vector<media::TapApplication>& applications)
{
    SystemTap::Owner result;
    int best = 0;
    const auto& bid = process.bundleId;
    for (const auto& a : applications)
    {
        if (! a.regular || a.id.isEmpty())
            continue;
        // The added slash keeps "/opt/play" from claiming "/opt/player/bin". The check for a pid
        // of at least 0 keeps two unknown pids, both -1, from matching.
        const bool matches = (a.pid >= 0 && a.pid == process.pid)
                             || (a.bundlePath.isNotEmpty() && path.startsWith (a.bundlePath + "/"))
                             || (bid.isNotEmpty() && bid.startsWith (a.id))
                             || (a.id == "com.apple.Safari" && bid.startsWith ("com.apple.WebKit"));
        // For the stream id "org.app.helper", the application "org.app.helper" (14 characters)
        // beats "org.app" (7), whatever their order. Among equal lengths the first listed stays.
        if (matches && a.id.length() > best)
        {
            result.name = a.name.isNotEmpty() ? a.name : a.id;
            result.id = a.id;
            best = a.id.length();
        }
    }
    return result;
}

SystemTap::Owner ownerOf (media::TapBackend& backend, std::uint32_t processObject)
{
    for (const auto& p : backend.processes())
        if (p.object == processObject)
            return ownerOf (p, backend.executablePath (p.pid), backend.applications());
    // An object that is no longer listed keeps pid -1 and empty texts, so it matches no
    // application and the result is empty.
    media::TapProcess unknown;
    unknown.object = processObject;
    return ownerOf (unknown, {}, backend.applications());
}

SystemTap::Owner ownerOf (std::uint32_t processObject)
{
    auto backend = media::makePulseTapBackend();
    return ownerOf (*backend, processObject);
}

// Unlike `audibleApps`, this leaves nothing out: the program's own streams and those without an
// owner are listed too.
std::vector<std::uint32_t> processObjects (media::TapBackend& backend)
{
    std::vector<std::uint32_t> list;
    if (! backend.available())
        return list;
    for (const auto& p : backend.processes())
        list.push_back (p.object);
    return list;
}

std::vector<std::uint32_t> processObjects()
{
    auto backend = media::makePulseTapBackend();
    return processObjects (*backend);
}
}
