#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace oska::glimmora
{
namespace media
{
class FilmWriter;
}

// Films the instrument: an MPEG-4 file with the picture as H.264 1280 x 720
// and the sound as stereo AAC. The audio thread pushes sound into a lock-free
// ring, the page view's render thread offers pictures (dropped when they can't
// be taken at once) and a worker thread of the film writes both every 8 ms.
//
// Threads: `start`, `stop`, `waitForFilms` on the message thread; `pushAudio`
// on the audio thread only; `offerPicture` on render threads; `seconds` and
// `isRecording` anywhere. The audio and render sides never wait and never
// allocate.
class Recorder
{
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kRowBytes = kWidth * 4;
    static constexpr int kPictureBytes = kRowBytes * kHeight; // 3,686,400

    using WriterFactory = std::function<std::unique_ptr<media::FilmWriter>()>;

    Recorder();
    // For tests: films through the writers that makeWriter gives.
    explicit Recorder (WriterFactory makeWriter);
    // Stops a running film without a completion call, then waits up to
    // kQuitWaitMs for films still being finished, so that they get their index.
    ~Recorder();

    static constexpr int kQuitWaitMs = 5000;
    static constexpr double kLowestRate = 8000.0;
    static constexpr double kHighestRate = 768000.0;

    // Opens a new film at file. sampleRate is the rate of the sound that
    // pushAudio will bring (48000 when not positive); one outside kLowestRate ..
    // kHighestRate (or not finite) is refused with "THE SOUND'S RATE" and nothing
    // is written. "ALREADY RECORDING" comes back with true. A film that ends
    // having filmed nothing ("NOTHING WAS FILMED") leaves no file.
    bool start (const juce::File& file, double sampleRate, juce::String& error);
    // Ends the film; done(ok, file) follows on the message thread once the
    // file is complete. Does nothing (and never calls done) when not recording.
    void stop (std::function<void (bool, juce::File)> done);

    double seconds() const;
    bool isRecording() const;

    // Audio thread: one stretch of sound; channel 0 left, channel 1 right
    // (a single channel goes to both sides).
    void pushAudio (const float* const* channels, int channelCount, int sampleCount) noexcept;
    // Render thread: one picture of kPictureBytes, BGRA, rows bottom to top.
    void offerPicture (const std::uint8_t* pixels) noexcept;

    // Waits up to milliseconds for every film still being finished; true when
    // none is left. Message thread.
    bool waitForFilms (int milliseconds);

    // The current (or last) film's file.
    juce::File getFile() const { return file; }
    // Why the last finished film went wrong ("THE DISK IS FULL", ...), empty
    // when it ended well. Read it in the done callback.
    juce::String lastFailure() const;

    struct Impl;
    struct FailureBox;

private:
    struct Film
    {
        std::shared_ptr<Impl> impl;
        std::thread worker;
    };

    void reapFilms();
    void retireUnused();

    WriterFactory makeWriter;
    std::shared_ptr<Impl> impl;
    std::atomic<bool> recording { false };
    juce::File file;

    // The audio and render threads reach the current film through `live`. A
    // film replaced by a newer one is kept in `retired` until `readers` has been
    // seen at 0 after the swap, so no thread can still be inside it.
    std::atomic<Impl*> live { nullptr };
    std::atomic<int> readers { 0 };
    std::atomic<double> startTime { 0.0 };
    std::vector<std::shared_ptr<Impl>> retired;
    std::vector<Film> films;
    std::shared_ptr<FailureBox> failureOfLast;
};
}
