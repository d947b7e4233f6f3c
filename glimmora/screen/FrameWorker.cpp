/*
 * Shares a fixed set of buffers between a worker thread and the thread that calls ask and fetch.
 * ask queues frames, either thread takes a queued buffer and marks it decoding, and decode leaves
 * it ready or failed. One mutex guards the buffers' states and is released while pixels are
 * decoded; the decoding mark then keeps others off that buffer. The condition variable is
 * signalled when work is queued, when a decode ends and on quitting. Each thread has its own
 * decoder, so both can decode at once.
 */
#include "glimmora/screen/FrameWorker.h"

#include "glimmora/media/FrameDecoder.h"
#include "glimmora/media/Media.h"

namespace oska::glimmora::screen
{
namespace
{
constexpr std::size_t kFrameBytes = (std::size_t) 1280 * 720 * 4;

// Media are compared by address, not by content.
bool sameKey (const FrameWorker::Key& key, const Media* media, int frame) noexcept
{
    return key.media.get() == media && key.frame == frame;
}
}

FrameWorker::FrameWorker()
    : workerDecoder (media::makeFrameDecoder()), callerDecoder (media::makeFrameDecoder())
{
    // Capacity is reserved up front, so pixels up to this size fit without the vector growing.
    for (auto& buffer : buffers)
        buffer.pixels.reserve (kFrameBytes);
    spot.reserve (kFrameBytes);
    // Started last, because run uses the buffers and decoders at once.
    thread = std::thread ([this] { run(); });
}

FrameWorker::~FrameWorker()
{
    {
        // Set under the lock, so the change cannot fall between the worker's test of quit and its
        // wait, where the wake-up would be lost.
        const std::lock_guard<std::mutex> hold (lock);
        quit = true;
    }
    changed.notify_all();
    thread.join();
}

// Call with the lock held. Failed buffers are found too, which is what stops a bad frame from
// being queued again.
FrameWorker::Buffer* FrameWorker::find (const Media* media, int frame) noexcept
{
    for (auto& buffer : buffers)
        if (buffer.state != State::free && sameKey (buffer.key, media, frame))
            return &buffer;
    return nullptr;
}

// Call with the lock held, and mark the result decoding before releasing it, or both threads could
// take the same buffer.
FrameWorker::Buffer* FrameWorker::nextJob (bool onlyWanted) noexcept
{
    Buffer* later = nullptr;
    for (auto& buffer : buffers)
    {
        if (buffer.state != State::queued)
            continue;
        if (buffer.wanted)
            return &buffer;
        if (later == nullptr && ! onlyWanted)
            later = &buffer;
    }
    return later;
}

void FrameWorker::ask (const Key* wanted, int wantedCount, const Key* next, int nextCount)
{
    // The wanted list is searched first, so a frame in both lists counts as wanted.
    const auto asked = [&] (const Buffer& buffer, bool& isWanted)
    {
        for (int k = 0; k < wantedCount; ++k)
            if (sameKey (buffer.key, wanted[k].media.get(), wanted[k].frame))
                return isWanted = true;
        for (int k = 0; k < nextCount; ++k)
            if (sameKey (buffer.key, next[k].media.get(), next[k].frame))
                return true;
        return false;
    };

    bool queued = false;
    {
        const std::lock_guard<std::mutex> hold (lock);
        // A frame being decoded is left to finish: a later ask gives its buffer back.
        for (auto& buffer : buffers)
        {
            if (buffer.state == State::free || buffer.state == State::decoding)
                continue;
            bool isWanted = false;
            if (asked (buffer, isWanted))
                buffer.wanted = isWanted;
            else
            {
                // Clearing the key lets go of the media; the pixels keep their capacity for the
                // next frame.
                buffer.key = {};
                buffer.state = State::free;
                buffer.wanted = false;
            }
        }
        const auto queue = [&] (const Key& key, bool isWanted)
        {
            // A frame that already has a buffer is not queued twice. When no buffer is free the
            // key is simply dropped, and fetch decodes it into the spot buffer.
            if (key.media == nullptr || key.frame < 0 || find (key.media.get(), key.frame) != nullptr)
                return;
            for (auto& buffer : buffers)
            {
                if (buffer.state != State::free)
                    continue;
                buffer.key = key;
                buffer.state = State::queued;
                buffer.wanted = isWanted;
                queued = true;
                return;
            }
        };
        // Wanted frames go first, so they get the free buffers before the next ones do.
        for (int k = 0; k < wantedCount; ++k)
            queue (wanted[k], true);
        for (int k = 0; k < nextCount; ++k)
            queue (next[k], false);
    }
    if (queued)
        changed.notify_all();
}

bool FrameWorker::fetch (const std::shared_ptr<const Media>& media, int frame, int side, Picture& out)
{
    std::unique_lock<std::mutex> hold (lock);
    maxSide = side;
    Buffer* buffer = find (media.get(), frame);
    if (buffer == nullptr)
    {
        // Never asked for (or no buffer was free): only this thread uses the spot buffer.
        hold.unlock();
        const bool ok = decodeInto ({ media, frame }, *callerDecoder, side, spot, spotWidth, spotHeight);
        hold.lock();
        ++made.onTheSpot;
        out = { spot.data(), spotWidth, spotHeight };
        return ok;
    }

    // Each round decodes this frame, decodes another wanted one or waits, then looks at the state
    // again. With A and B wanted and the worker on A, fetching A decodes B here, and a later fetch
    // of B finds it ready.
    while (buffer->state == State::queued || buffer->state == State::decoding)
    {
        if (buffer->state == State::queued)
        {
            buffer->state = State::decoding;
            decode (*buffer, *callerDecoder, hold);
            continue;
        }
        // The worker is on it: meanwhile this thread decodes another wanted frame.
        if (auto* other = nextJob (true))
        {
            other->state = State::decoding;
            decode (*other, *callerDecoder, hold);
            continue;
        }
        changed.wait (hold);
    }
    // Filled in for a failed frame as well; the picture is only meaningful when the result is
    // true.
    out = { buffer->pixels.data(), buffer->width, buffer->height };
    return buffer->state == State::ready;
}

FrameWorker::Counts FrameWorker::counts() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return made;
}

void FrameWorker::run()
{
    // Held throughout, except inside wait and while decode is working.
    std::unique_lock<std::mutex> hold (lock);
    while (! quit)
    {
        if (auto* buffer = nextJob (false))
        {
            buffer->state = State::decoding;
            decode (*buffer, *workerDecoder, hold);
        }
        else
            changed.wait (hold);
    }
}

// Enter with the lock held and the buffer marked decoding; the lock is held again on return.
void FrameWorker::decode (Buffer& buffer, media::FrameDecoder& decoder, std::unique_lock<std::mutex>& hold)
{
    // While the buffer is marked decoding nothing else touches its key or pixels.
    const int side = maxSide;
    hold.unlock();
    int width = buffer.width, height = buffer.height;
    const bool ok = decodeInto (buffer.key, decoder, side, buffer.pixels, width, height);
    hold.lock();
    buffer.width = width;
    buffer.height = height;
    buffer.state = ok ? State::ready : State::failed;
    // The decoder's address tells which thread did the work.
    ++(&decoder == workerDecoder.get() ? made.ahead : made.onTheSpot);
    // Wakes a fetch that is waiting for this buffer.
    changed.notify_all();
}

// Touches no member of the worker, so it can run without the lock.
bool FrameWorker::decodeInto (const Key& key, media::FrameDecoder& decoder, int side, std::vector<std::uint8_t>& pixels,
                              int& width, int& height)
{
    // The index is checked before it is used; a frame past the end counts as one that does not
    // decode.
    if (key.media == nullptr || key.frame < 0 || key.frame >= (int) key.media->frames.size())
        return false;
    const auto& block = key.media->frames[(size_t) key.frame];
    // Decoded bottom row first: texture row 0 is the picture's bottom, as in the frame buffers.
    return block.getSize() > 4 && decoder.decode (block.getData(), block.getSize(), true, side, pixels, width, height);
}
}
