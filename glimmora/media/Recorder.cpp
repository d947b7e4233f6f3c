#include "glimmora/media/Recorder.h"

#include "glimmora/media/FilmWriter.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace oska::glimmora
{
namespace
{
double now() noexcept
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

// Offers closer together than this are dropped: a little less than one
// picture at 60 Hz, so that a 60 Hz render thread's jitter loses nothing.
constexpr double kMinOfferGap = 0.82 / 60.0;
constexpr auto kTick = std::chrono::milliseconds (8);
}

struct Recorder::FailureBox
{
    std::mutex lock;
    juce::String text;
};

struct Recorder::Impl
{
    ~Impl() { close(); }

    std::unique_ptr<media::FilmWriter> writer;
    double sampleRate = 48000.0;
    double startTime = 0.0;
    std::atomic<double> firstSoundTime { -1.0 };
    std::atomic<bool> open { false };
    std::int64_t framesWritten = 0;
    double lastPictureTime = -1.0;
    int ringSize = 1;
    std::atomic<int> readIndex { 0 };
    std::atomic<int> writeIndex { 0 };
    std::vector<float> ring;
    std::mutex lock;
    std::vector<std::uint8_t> handOver;
    std::vector<std::uint8_t> writing;
    double pendingTime = -1.0;
    std::atomic<double> lastOfferTime { -1.0 };
    bool pending = false;

    // The sound clock counts the frames that were pushed, also those dropped
    // because the ring was full, so that after a gap the sound stays on the
    // picture's time. The audio thread leaves a mark where frames went missing;
    // the worker adds their count when it reaches that place in the ring.
    struct Gap
    {
        std::int64_t at = 0;     // frames pushed into the ring before the gap
        std::int64_t length = 0; // frames dropped there
    };
    static constexpr int kGapSlots = 64;
    Gap gaps[kGapSlots];
    std::atomic<int> gapHead { 0 }; // written by the audio thread
    std::atomic<int> gapTail { 0 }; // written by the worker
    std::int64_t pushedFrames = 0;  // audio thread
    std::int64_t droppedNotMarked = 0; // audio thread
    std::int64_t framesTaken = 0;   // worker: frames taken out of the ring
    std::int64_t framesDropped = 0; // worker: frames of the gaps passed so far
    std::vector<float> scratch;

    // The worker thread that stands in for the film's serial queue and its timer.
    std::mutex control;
    std::condition_variable wake;
    bool stopRequested = false;
    std::function<void (bool, juce::File)> done;
    juce::File file;
    std::shared_ptr<FailureBox> failureBox;
    std::atomic<bool> finished { false };

    void push (const float* const* channels, int channelCount, int n) noexcept
    {
        if (firstSoundTime.load (std::memory_order_relaxed) < 0.0)
            firstSoundTime.store (std::max (0.0, now() - startTime), std::memory_order_release);

        const int w = writeIndex.load (std::memory_order_relaxed);
        const int r = readIndex.load (std::memory_order_acquire);
        const int used = ((w - r) % ringSize + ringSize) % ringSize;
        const int freeFloats = ringSize - 1 - used;
        if (freeFloats < 2 * n)
        {
            droppedNotMarked += n;
            return;
        }

        if (droppedNotMarked > 0)
        {
            const int head = gapHead.load (std::memory_order_relaxed);
            if (head - gapTail.load (std::memory_order_acquire) < kGapSlots)
            {
                gaps[head % kGapSlots] = { pushedFrames, droppedNotMarked };
                gapHead.store (head + 1, std::memory_order_release);
                droppedNotMarked = 0;
            }
        }

        const float* left = channels[0];
        const float* right = channels[std::min (channelCount - 1, 1)];
        int at = w;
        for (int i = 0; i < n; ++i)
        {
            ring[(size_t) at] = left[i];
            ring[(size_t) (at + 1)] = right[i];
            at += 2;
            if (at >= ringSize)
                at = 0;
        }
        writeIndex.store (at, std::memory_order_release);
        pushedFrames += n;
    }

    void offer (const std::uint8_t* pixels) noexcept
    {
        const double t = now() - startTime;
        const double last = lastOfferTime.load (std::memory_order_relaxed);
        if (last >= 0.0 && t - last < kMinOfferGap)
            return;
        if (! lock.try_lock())
            return;
        lastOfferTime.store (t, std::memory_order_relaxed);
        std::memcpy (handOver.data(), pixels, (size_t) kPictureBytes);
        pendingTime = t;
        pending = true;
        lock.unlock();
    }

    void writeFrame()
    {
        double t;
        {
            std::lock_guard<std::mutex> g (lock);
            if (! pending)
                return;
            handOver.swap (writing);
            t = pendingTime;
            pending = false;
        }
        if (t <= lastPictureTime + 0.001 || writer == nullptr || ! writer->canTakePicture())
            return;
        // The picture arrives bottom row first; the writer walks it upwards.
        const std::uint8_t* top = writing.data() + (size_t) (kHeight - 1) * kRowBytes;
        if (writer->appendPicture (top, -kRowBytes, (std::int64_t) std::llround (t * media::FilmWriter::kTimeScale)))
            lastPictureTime = t;
    }

    void writeAudio()
    {
        const double first = firstSoundTime.load (std::memory_order_acquire);
        if (first < 0.0 || writer == nullptr)
            return;
        const double firstStamp = std::round (first * media::FilmWriter::kTimeScale) / media::FilmWriter::kTimeScale;
        const double clockRate = (double) (int) sampleRate;

        for (int pass = 0; pass < 4; ++pass)
        {
            const int r = readIndex.load (std::memory_order_relaxed);
            const int w = writeIndex.load (std::memory_order_acquire);
            const int avail = ((w - r) % ringSize + ringSize) % ringSize;
            if (avail < 2 || ! writer->canTakeSound())
                return;

            std::int64_t frames = avail / 2;
            for (int tail = gapTail.load (std::memory_order_relaxed); tail != gapHead.load (std::memory_order_acquire);)
            {
                const Gap gap = gaps[tail % kGapSlots];
                if (gap.at > framesTaken)
                {
                    frames = std::min (frames, gap.at - framesTaken);
                    break;
                }
                framesDropped += gap.length;
                gapTail.store (++tail, std::memory_order_release);
            }

            const int floats = (int) (2 * frames);
            const int firstPart = std::min (floats, ringSize - r);
            std::memcpy (scratch.data(), ring.data() + r, sizeof (float) * (size_t) firstPart);
            if (floats > firstPart)
                std::memcpy (scratch.data() + firstPart, ring.data(), sizeof (float) * (size_t) (floats - firstPart));
            readIndex.store ((r + floats) % ringSize, std::memory_order_release);

            const double time = firstStamp + (double) (framesTaken + framesDropped) / clockRate;
            if (writer->appendSound (scratch.data(), (int) frames, time))
                framesWritten += frames;
            // Taken frames count on the clock even when the append failed, so
            // that what follows keeps its place.
            framesTaken += frames;
        }
    }

    void close() { writer.reset(); }

    void run()
    {
        auto next = std::chrono::steady_clock::now();
        bool ended = false;
        bool ok = false;
        bool nothingFilmed = false;
        juce::String why;

        auto finishFilm = [&]
        {
            ok = writer != nullptr && writer->finish();
            if (writer != nullptr)
            {
                why = writer->failure();
                if (ok && ! writer->wrotePicture() && ! writer->wroteSound())
                {
                    ok = false;
                    why = "NOTHING WAS FILMED";
                    nothingFilmed = true;
                }
                else if (ok && ! writer->wrotePicture())
                    why = "THE FILM HAS NO PICTURE";
            }
            close();
            ended = true;
        };

        for (;;)
        {
            {
                std::unique_lock<std::mutex> l (control);
                next += kTick;
                if (wake.wait_until (l, next, [this] { return stopRequested; }))
                    break;
            }
            const auto late = std::chrono::steady_clock::now();
            if (late > next + 10 * kTick)
                next = late;
            if (ended)
                continue;
            writeFrame();
            writeAudio();
            // A film whose file failed (a full disk) is finished at once, so
            // that it keeps its index with what it had.
            if (writer != nullptr && writer->failure().isNotEmpty())
                finishFilm();
        }

        if (! ended)
        {
            writeFrame();
            writeAudio();
            finishFilm();
        }

        std::function<void (bool, juce::File)> callback;
        juce::File film;
        std::shared_ptr<FailureBox> box;
        {
            std::lock_guard<std::mutex> l (control);
            callback = std::move (done);
            film = file;
            box = failureBox;
        }
        // An empty film is no film: its file (which start made new) goes, so that the
        // name is free again.
        if (nothingFilmed && film != juce::File())
            film.deleteFile();
        if (box != nullptr)
        {
            std::lock_guard<std::mutex> l (box->lock);
            box->text = why;
        }
        if (callback && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
            juce::MessageManager::callAsync ([callback, ok, film] { callback (ok, film); });
        finished.store (true, std::memory_order_release);
    }
};

Recorder::Recorder() : Recorder (media::makeFilmWriter) {}

Recorder::Recorder (WriterFactory factory)
    : makeWriter (std::move (factory)),
      impl (std::make_shared<Impl>()),
      failureOfLast (std::make_shared<FailureBox>())
{
    live.store (impl.get());
}

Recorder::~Recorder()
{
    if (isRecording())
        stop ({});
    waitForFilms (kQuitWaitMs);
    for (auto& film : films)
        if (film.worker.joinable())
            film.worker.detach(); // it holds its own share of the film
    films.clear();
    live.store (nullptr);
    while (readers.load() != 0)
        std::this_thread::yield();
}

bool Recorder::start (const juce::File& target, double sampleRate, juce::String& error)
{
    reapFilms();
    retireUnused();
    if (recording.load())
    {
        error = "ALREADY RECORDING";
        return true;
    }

    // The ring holds 8 s of the sound, sized here: a rate beyond what any device gives
    // would make it absurd (or overflow it), one that is not finite undefined.
    const double rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    if (! (rate >= kLowestRate && rate <= kHighestRate))
    {
        error = "THE SOUND'S RATE";
        return false;
    }

    auto next = std::make_shared<Impl>();
    next->sampleRate = rate;

    const auto parent = target.getParentDirectory();
    if (! parent.createDirectory().wasOk() || ! parent.isDirectory())
    {
        error = "CAN'T MAKE " + parent.getFullPathName();
        return false;
    }

    const bool existed = target.exists();
    auto failWith = [&] (const char* text)
    {
        error = text;
        next->close();
        if (! existed)
            target.deleteFile();
        return false;
    };

    next->writer = makeWriter ? makeWriter() : nullptr;
    if (next->writer == nullptr || target.isDirectory() || ! next->writer->create (target))
        return failWith ("CAN'T WRITE THE FILM");
    if (! next->writer->addTracks (rate))
        return failWith ("THE FILM WON'T TAKE THE PICTURE OR THE SOUND");
    if (! next->writer->describeSound (rate))
        return failWith ("THE SOUND'S FORMAT");
    if (! next->writer->begin())
        return failWith ("THE FILM WON'T START");

    next->ringSize = 2 * (int) (rate * 8.0);
    next->ring.assign ((size_t) next->ringSize, 0.0f);
    next->scratch.assign ((size_t) next->ringSize, 0.0f);
    next->handOver.assign ((size_t) kPictureBytes, 0);
    next->writing.assign ((size_t) kPictureBytes, 0);

    next->startTime = now();
    next->open.store (true);
    films.push_back ({ next, std::thread ([next] { next->run(); }) });

    file = target;
    startTime.store (next->startTime);
    retired.push_back (std::move (impl));
    impl = next;
    live.store (next.get());
    recording.store (true);
    retireUnused();
    return true;
}

void Recorder::stop (std::function<void (bool, juce::File)> done)
{
    if (! recording.exchange (false))
        return;
    auto current = impl;
    current->open.store (false);
    {
        std::lock_guard<std::mutex> l (current->control);
        current->done = std::move (done);
        current->file = file;
        current->failureBox = failureOfLast;
        current->stopRequested = true;
    }
    current->wake.notify_all();
    reapFilms();
}

double Recorder::seconds() const
{
    if (! recording.load())
        return 0.0;
    return now() - startTime.load();
}

bool Recorder::isRecording() const
{
    return recording.load();
}

void Recorder::pushAudio (const float* const* channels, int channelCount, int sampleCount) noexcept
{
    if (! recording.load (std::memory_order_acquire))
        return;
    readers.fetch_add (1);
    Impl* p = live.load();
    if (p != nullptr && sampleCount > 0 && channelCount > 0 && channels != nullptr && p->open.load (std::memory_order_acquire))
        p->push (channels, channelCount, sampleCount);
    readers.fetch_sub (1);
}

void Recorder::offerPicture (const std::uint8_t* pixels) noexcept
{
    if (pixels == nullptr || ! recording.load (std::memory_order_acquire))
        return;
    readers.fetch_add (1);
    Impl* p = live.load();
    if (p != nullptr && p->open.load (std::memory_order_acquire))
        p->offer (pixels);
    readers.fetch_sub (1);
}

bool Recorder::waitForFilms (int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    for (auto& film : films)
    {
        // A film still recording is not finishing: it is not waited for.
        bool stopping;
        {
            std::lock_guard<std::mutex> l (film.impl->control);
            stopping = film.impl->stopRequested;
        }
        while (stopping && ! film.impl->finished.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    reapFilms();
    for (auto& film : films)
        if (film.impl->stopRequested)
            return false;
    return true;
}

juce::String Recorder::lastFailure() const
{
    std::lock_guard<std::mutex> l (failureOfLast->lock);
    return failureOfLast->text;
}

void Recorder::reapFilms()
{
    for (auto it = films.begin(); it != films.end();)
    {
        if (it->impl->finished.load())
        {
            it->worker.join();
            it = films.erase (it);
        }
        else
            ++it;
    }
}

void Recorder::retireUnused()
{
    // Every film in `retired` was swapped out of `live` before this point; a
    // thread that enters after it sees the new film, so once no thread is
    // inside, none can still hold a retired one.
    if (! retired.empty() && readers.load() == 0)
        retired.clear();
}
}
