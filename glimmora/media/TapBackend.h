#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace oska::glimmora::media
{
// One buffer of heard sound as the sound server hands it over: `channels`
// interleaved 32-bit float channels in `bytes` bytes (0 channels counts as 1).
struct TapBuffer
{
    const void* data = nullptr;
    std::uint32_t bytes = 0;
    std::uint32_t channels = 0;
};

// A sound object of a process: a stream that plays into the sound server.
struct TapProcess
{
    std::uint32_t object = 0;
    int pid = -1;
    juce::String bundleId; // the stream's own application id, empty if none
    bool playing = false;
};

// A running application as the system lists it, for naming sound objects.
struct TapApplication
{
    int pid = -1;
    juce::String name;
    juce::String id;         // its application id; empty when it has none
    juce::String bundlePath; // the folder it lives in, empty when it has none of its own
    bool regular = true;     // an application a person runs (not a helper of the system)
};

enum class TapFailure
{
    none,
    noOutput,  // nothing to listen to: no output device, no such stream
    cantOpen,  // the listening stream can't be made
    cantStart  // the listening stream won't start
};

// The platform half of the system tap: finds the sound objects and the
// applications, and delivers the heard sound buffer by buffer.
class TapBackend
{
public:
    using Input = std::function<void (const TapBuffer* buffers, int count)>;
    // serverGone: the sound server itself went away (else only the stream did).
    using Lost = std::function<void (bool serverGone)>;

    virtual ~TapBackend() = default;

    // Whether a sound server answers.
    virtual bool available() = 0;
    virtual int ownPid() = 0;
    virtual std::vector<TapProcess> processes() = 0;
    virtual std::vector<TapApplication> applications() = 0;
    // The executable of a process; empty when it can't be read.
    virtual juce::String executablePath (int pid) = 0;

    // Starts delivering the sound of the given objects (the whole system when
    // empty) to input, on a thread of the back end. rate is set to the sound's
    // sample rate. lost is called on that thread when the sound goes away on
    // its own. After `close` returns, neither is called again.
    virtual TapFailure open (const std::vector<std::uint32_t>& objects, Input input, Lost lost, double& rate) = 0;
    virtual void close() = 0;
};

// The back end on libpulse: a PulseAudio server, or PipeWire's pulse server.
std::unique_ptr<TapBackend> makePulseTapBackend();
}
