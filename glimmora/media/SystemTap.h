#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace oska::glimmora
{
namespace media
{
class TapBackend;
struct TapBuffer;
struct TapProcess;
struct TapApplication;
}

// Hears what the system plays in place of the audio input: the whole system
// or one application. The heard sound lands in three rings (mono, left, right)
// that the audio thread reads without a lock.
//
// Threads: `start`, `stop`, `audibleApps` and the destructor on the message
// thread; `input` on the back end's thread; the consumer side (`read`, the
// rings, the counts) on the audio thread.
class SystemTap
{
public:
    static constexpr int kRingSize = 65536;

    struct App
    {
        juce::String name;
        juce::String id;
        bool playing = false;
    };

    struct Owner
    {
        juce::String name;
        juce::String id;
    };

    // The program's own id, never listed in the hear menu.
    static constexpr const char* kOwnId = "com.ombrelworks.oskaglimmora";

    SystemTap();
    explicit SystemTap (std::unique_ptr<media::TapBackend> backend);
    ~SystemTap();

    // Stops any running tap, then hears the whole system (app empty) or the
    // application with that id. False with an upper-case reason in error.
    bool start (const juce::String& app, juce::String& error);
    void stop();
    // Stops any running tap and hears through another back end from now on: tests hand
    // the processor's tap one that plays what they script. Message thread.
    void useBackend (std::unique_ptr<media::TapBackend> other);
    // The applications that play into the sound server now, playing ones first.
    std::vector<App> audibleApps();

    // The id of the heard application; empty for the whole system and while stopped.
    juce::String getApp() const { return app; }
    // Why a running tap stopped by itself (the sound server or the application
    // went away); empty otherwise. Cleared by `start`.
    juce::String lostReason() const;

    // The input procedure: one delivery of the back end's buffers.
    void input (const media::TapBuffer* buffers, int count) noexcept;

    // --- the consumer (the audio thread) ---
    bool isRunning() const noexcept { return running.load (std::memory_order_acquire); }
    // Whether a sound server answers, so the system's sound could be heard at all.
    bool available() const;
    float getPeak() const noexcept { return peak.load (std::memory_order_relaxed); }
    double getRate() const noexcept { return rate.load (std::memory_order_acquire); }
    std::uint64_t getWriteCount() const noexcept { return writeCount.load (std::memory_order_acquire); }
    // The consumer's position in samples. Atomic because `start` sets it on the
    // message thread while the audio thread may still be finishing a read.
    double readPosition() const noexcept { return readPos.load (std::memory_order_relaxed); }
    void setReadPosition (double position) noexcept { readPos.store (position, std::memory_order_relaxed); }
    const float* monoRing() const noexcept { return mono.data(); }
    const float* leftRing() const noexcept { return left.data(); }
    const float* rightRing() const noexcept { return right.data(); }

    // Reads len samples at the ratio of the tap's rate to hostRate into the
    // three outputs, from the kept read position (jumping to about 1024
    // samples behind the writer when it has fallen out of reach), silence
    // where nothing was written yet. Returns the largest |mono| read.
    float read (double hostRate, int len, float* monoOut, float* leftOut, float* rightOut) noexcept;

private:
    void lost (bool serverGone, bool oneApplication);

    juce::String app;
    std::atomic<bool> running { false };
    std::atomic<float> peak { 0.0f };
    std::vector<float> mono, left, right;
    std::atomic<std::uint64_t> writeCount { 0 };
    std::atomic<double> readPos { 0.0 };
    std::atomic<double> rate { 48000.0 };

    // The platform objects of the running tap live in the back end.
    std::unique_ptr<media::TapBackend> backend;
    std::atomic<bool> gone { false };
    mutable std::mutex lostLock;
    juce::String lostWhy;
};

// The system's sound objects (the streams that play into the sound server);
// empty on any error.
std::vector<std::uint32_t> processObjects();
std::vector<std::uint32_t> processObjects (media::TapBackend& backend);

// The regular application that owns a sound object: the one whose process
// it is, in whose folder its executable lies, or whose id begins its own id;
// the longest matching id wins. Both texts empty when none matches.
SystemTap::Owner ownerOf (std::uint32_t processObject);
SystemTap::Owner ownerOf (media::TapBackend& backend, std::uint32_t processObject);
SystemTap::Owner ownerOf (const media::TapProcess& process, const juce::String& path,
                          const std::vector<media::TapApplication>& applications);
}
