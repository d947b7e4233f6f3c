#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace oska::glimmora
{
class Media;

namespace media
{
class FrameDecoder;
}

namespace screen
{
// Decodes the pool's video frames off the render thread. Once a frame, the render
// thread says which frames its clip slots want now and which they will want next; the
// worker decodes them into buffers made once, the wanted ones first. A frame the
// render thread fetches that is not ready yet is decoded on the spot: by the render
// thread itself, which meanwhile takes over any other wanted frame the worker has not
// started, so that two slots of a cut decode in parallel and no frame shows late.
// A frame that does not decode stays known as failed while it is asked for, so that it
// is tried once. The worker thread stops with the object; it is never killed.
class FrameWorker
{
public:
    // A video frame: the media (kept alive while the worker holds it) and its index.
    struct Key
    {
        std::shared_ptr<const Media> media;
        int frame = -1;
    };

    // Decoded pixels: blue, green, red, alpha per pixel, the bottom row first.
    struct Picture
    {
        const std::uint8_t* pixels = nullptr;
        int width = 0, height = 0;
    };

    // Decodes made by each side since the worker was made (tests and benchmarks).
    struct Counts
    {
        int ahead = 0;     // by the worker thread
        int onTheSpot = 0; // by the thread that fetched
    };

    static constexpr int kBuffers = 6;

    // Starts the worker thread; each buffer is made for a 1280 x 720 frame.
    FrameWorker();
    // Stops the worker thread, after the decode it is in, and waits for it.
    ~FrameWorker();

    // Frames the render thread wants now (the first kinds) and next, at most four of
    // all; keys with no media or no frame count as none. Frames asked for no more give
    // their buffers back. Does not wait for anything but the lock.
    void ask (const Key* wanted, int wantedCount, const Key* next, int nextCount);

    // The pixels of one video frame, decoded here when the worker does not have them
    // yet; valid until the next ask or fetch. False when the frame does not decode (or
    // a side exceeds maxSide).
    bool fetch (const std::shared_ptr<const Media>& media, int frame, int maxSide, Picture& out);

    Counts counts() const;

private:
    enum class State { free, queued, decoding, ready, failed };

    struct Buffer
    {
        Key key;
        State state = State::free;
        bool wanted = false;
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
    };

    void run();
    // The queued buffer to decode next: wanted first; onlyWanted for a waiting caller.
    Buffer* nextJob (bool onlyWanted) noexcept;
    Buffer* find (const Media* media, int frame) noexcept;
    // Decodes one buffer that is marked decoding, with the lock released meanwhile.
    void decode (Buffer& buffer, media::FrameDecoder& decoder, std::unique_lock<std::mutex>& hold);
    static bool decodeInto (const Key& key, media::FrameDecoder& decoder, int side, std::vector<std::uint8_t>& pixels,
                            int& width, int& height);

    mutable std::mutex lock;
    std::condition_variable changed;
    bool quit = false;
    int maxSide = 4096;   // the latest fetch's
    Buffer buffers[kBuffers];
    std::vector<std::uint8_t> spot;   // a frame fetched that no buffer held
    int spotWidth = 0, spotHeight = 0;
    Counts made;
    std::unique_ptr<media::FrameDecoder> workerDecoder, callerDecoder;
    std::thread thread;
};
}
}
