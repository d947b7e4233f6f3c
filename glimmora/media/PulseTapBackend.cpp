/*
 * Captures what the computer plays from a PulseAudio server, either the default sink's whole
 * output or chosen playback streams, and hands it on as interleaved stereo floats. libpulse runs
 * its callbacks on a loop thread; the calling methods connect if needed, take the loop's lock,
 * start a query and sleep until a callback signals. Once open has its record streams running,
 * sound goes from readable through deliver to the input callback on that loop thread. The first
 * stream sets the pace and the others are mixed in from rings. Losing the server or the first
 * stream is reported once.
 */
#include "glimmora/media/SystemTap.h"
#include "glimmora/media/TapBackend.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>
#include <thread>
#include <unistd.h>

namespace oska::glimmora::media
{
namespace
{
constexpr int kConnectWaitMs = 3000;
constexpr int kStartWaitMs = 3000;

// A missing list and a missing key both give an empty string, so callers test only for that.
juce::String property (const pa_proplist* props, const char* key)
{
    if (props == nullptr)
        return {};
    const char* v = pa_proplist_gets (props, key);
    return v != nullptr ? juce::String::fromUTF8 (v) : juce::String();
}

int pidOf (const pa_proplist* props)
{
    // Nine digits at most reach 999999999, which fits an int; "4294967296" has ten and gives -1,
    // as do an empty text and "12a".
    const auto text = property (props, PA_PROP_APPLICATION_PROCESS_ID);
    // Any client writes this property: more digits than a process id has would overflow.
    return text.containsOnly ("0123456789") && text.isNotEmpty() && text.length() <= 9 ? text.getIntValue() : -1;
}

// Folders that many programs share: a program found in one of them has no
// folder of its own to match its helpers by.
bool isSharedFolder (const juce::String& folder)
{
    static const char* const kShared[] = { "/usr/bin", "/bin", "/usr/sbin", "/sbin", "/usr/local/bin",
                                           "/usr/local/sbin", "/usr/games", "/usr/local/games", "/snap/bin" };
    for (auto* s : kShared)
        if (folder == s)
            return true;
    return folder == juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/bin").getFullPathName();
}

class PulseTapBackend final : public TapBackend
{
public:
    // close needs the loop still running and takes its lock; disconnect then stops the loop for
    // good.
    ~PulseTapBackend() override
    {
        close();
        disconnect();
    }

    // Not a plain query: it may wait up to kConnectWaitMs for the server, and the connection it
    // makes stays up for later calls.
    bool available() override { return connect(); }

    int ownPid() override { return (int) ::getpid(); }

    // With the loop locked: runs one of libpulse's list queries to its end and turns
    // each entry into an item.
    template <typename Info, typename Convert>
    auto collect (pa_operation* (*query) (pa_context*, void (*) (pa_context*, const Info*, int, void*), void*),
                  const Convert& convert)
    {
        using Item = decltype (convert (std::declval<const Info&>()));
        std::vector<Item> list;
        // Lives on this stack frame, which is sound only because run does not return before the
        // query has ended or been cancelled.
        struct Collector
        {
            pa_threaded_mainloop* loop;
            std::vector<Item>* list;
            const Convert* convert;
        } collector { loop, &list, &convert };

        run (query (context, [] (pa_context*, const Info* i, int eol, void* user)
        {
            auto& c = *static_cast<Collector*> (user);
            // The end of the list comes as a positive eol and an error as a negative one; either
            // wakes run, and the entries gathered so far are returned.
            if (eol != 0 || i == nullptr)
            {
                pa_threaded_mainloop_signal (c.loop, 0);
                return;
            }
            c.list->push_back ((*c.convert) (*i));
        }, &collector));
        return list;
    }

    std::vector<TapProcess> processes() override
    {
        if (! connect())
            return {};
        pa_threaded_mainloop_lock (loop);

        // A stream played through PipeWire directly (natively, or through its ALSA or
        // JACK layers) carries no process id of its own: its client does.
        std::map<uint32_t, int> clientPids;
        for (const auto& [index, pid] : collect (pa_context_get_client_info_list, [] (const pa_client_info& i)
             { return std::make_pair (i.index, pidOf (i.proplist)); }))
            clientPids[index] = pid;

        auto list = collect (pa_context_get_sink_input_info_list, [&clientPids] (const pa_sink_input_info& i)
        {
            TapProcess p;
            // The sink input's index is the number that openLocked takes in its objects to find
            // the stream again.
            p.object = i.index;
            p.pid = pidOf (i.proplist);
            if (p.pid <= 0 && i.client != PA_INVALID_INDEX)
                if (const auto client = clientPids.find (i.client); client != clientPids.end())
                    p.pid = client->second;
            p.bundleId = property (i.proplist, PA_PROP_APPLICATION_ID);
            // Corked means paused in PulseAudio: a paused stream is still listed, just not as
            // playing.
            p.playing = i.corked == 0;
            return p;
        });
        pa_threaded_mainloop_unlock (loop);
        return list;
    }

    std::vector<TapApplication> applications() override
    {
        if (! connect())
            return {};
        pa_threaded_mainloop_lock (loop);
        auto list = collect (pa_context_get_client_info_list, [] (const pa_client_info& i)
        {
            TapApplication a;
            a.pid = pidOf (i.proplist);
            a.name = property (i.proplist, PA_PROP_APPLICATION_NAME);
            const auto binary = property (i.proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
            a.id = property (i.proplist, PA_PROP_APPLICATION_ID);
            // Many clients set no application id; the name of their binary then serves as the id,
            // and below also as the name when that is missing.
            if (a.id.isEmpty())
                a.id = binary;
            if (a.name.isEmpty())
                a.name = binary;
            a.regular = a.pid > 0 && a.id.isNotEmpty();
            return a;
        });
        pa_threaded_mainloop_unlock (loop);

        // Done after unlocking: reading /proc needs nothing from the loop, whose callbacks would
        // otherwise be held up meanwhile.
        for (auto& a : list)
        {
            const auto exe = executablePath (a.pid);
            // "/opt/player/app" gives "/opt/player"; "/usr/bin/app" gives "/usr/bin", which is
            // shared, so bundlePath stays empty.
            const auto folder = exe.upToLastOccurrenceOf ("/", false, false);
            if (exe.isNotEmpty() && folder.isNotEmpty() && ! isSharedFolder (folder))
                a.bundlePath = folder;
        }
        return list;
    }

    juce::String executablePath (int pid) override
    {
        if (pid <= 0)
            return {};
        char buffer[4096];
        const auto link = "/proc/" + std::to_string (pid) + "/exe";
        // readlink writes no terminating zero, so one byte is kept free for it. It fails for a
        // process that has ended or that this user may not inspect, which gives an empty path.
        const auto n = ::readlink (link.c_str(), buffer, sizeof (buffer) - 1);
        if (n <= 0)
            return {};
        buffer[n] = 0;
        return juce::String::fromUTF8 (buffer);
    }

    TapFailure open (const std::vector<std::uint32_t>& objects, Input in, Lost gone, double& rate) override
    {
        // The previous capture ends first, even if the new one then fails.
        close();
        if (! connect())
            return TapFailure::cantOpen;

        pa_threaded_mainloop_lock (loop);
        const auto failure = openLocked (objects, std::move (in), std::move (gone), rate);
        pa_threaded_mainloop_unlock (loop);
        // Lets go of the streams that a failed attempt had already made; the connection itself
        // stays.
        if (failure != TapFailure::none)
            close();
        return failure;
    }

    // Ends the capture but keeps the connection for the next open. Once it returns, neither input
    // nor lost is called for the closed streams. It must not be called from those callbacks: they
    // run on the loop thread, which may not take the loop's lock.
    void close() override
    {
        if (loop == nullptr || monitors.empty())
            return;
        pa_threaded_mainloop_lock (loop);
        // Cleared before the streams are disconnected, so that their ending is not taken for a
        // loss.
        active = false;
        for (auto& m : monitors)
        {
            // The callbacks hold the Monitor's address, which monitors.clear() below makes
            // invalid.
            pa_stream_set_read_callback (m->stream, nullptr, nullptr);
            pa_stream_set_state_callback (m->stream, nullptr, nullptr);
            pa_stream_disconnect (m->stream);
            pa_stream_unref (m->stream);
        }
        monitors.clear();
        input = nullptr;
        lost = nullptr;
        pa_threaded_mainloop_unlock (loop);
    }

private:
    // One listening stream. The first one (the primary) drives the delivery;
    // the sound of the others (more streams of the same application) waits in
    // their own ring until the primary's next buffer, which it is mixed into.
    struct Monitor
    {
        PulseTapBackend* owner = nullptr;
        pa_stream* stream = nullptr;
        bool primary = false;
        // False once the stream has failed or ended; it then stays in the list, unmixed, until
        // close.
        bool alive = true;
        std::vector<float> ring; // interleaved stereo
        // read is the oldest frame kept and count how many follow it, wrapping round at the ring's
        // end.
        std::size_t read = 0, count = 0; // in frames

        // Keeps a buffer until the primary's next one; when full, the oldest goes.
        void keep (const float* data, std::size_t frames)
        {
            // Two floats make a frame, so the ring's 32768 floats hold 16384 frames. With read 0
            // and count 16384, the next frame lands at 0 over the oldest, and read moves to 1.
            const std::size_t capacity = ring.size() / 2;
            for (std::size_t i = 0; i < frames; ++i)
            {
                const std::size_t at = (read + count) % capacity;
                ring[at * 2] = data[i * 2];
                ring[at * 2 + 1] = data[i * 2 + 1];
                if (count < capacity)
                    ++count;
                else
                    read = (read + 1) % capacity;
            }
        }

        void addInto (float* out, std::size_t frames)
        {
            const std::size_t capacity = ring.size() / 2;
            // When fewer frames wait than are asked for, the rest of out keeps the primary's sound
            // alone, so a late stream leaves a gap but never delays delivery.
            const std::size_t n = std::min (frames, count);
            for (std::size_t i = 0; i < n; ++i)
            {
                out[i * 2] += ring[read * 2];
                out[i * 2 + 1] += ring[read * 2 + 1];
                read = (read + 1) % capacity;
            }
            count -= n;
        }
    };
    // Both the length of a ring and the largest piece mixed at once, so one piece can empty a full
    // ring; about 0.34 s at 48000 Hz.
    static constexpr std::size_t kMixFrames = 16384;
    static constexpr std::size_t kMaxStreams = 8;

    // With the loop locked: the monitor source and rate of a sink.
    bool sinkMonitor (const std::string& name, std::uint32_t index)
    {
        // Cleared first, so that a failed query can't pass off the previous sink's answer as its
        // own.
        monitorName.clear();
        monitorRate = 0;
        auto onSink = [] (pa_context*, const pa_sink_info* i, int eol, void* user)
        {
            auto& self = *static_cast<PulseTapBackend*> (user);
            if (eol == 0 && i != nullptr)
            {
                self.monitorName = i->monitor_source_name != nullptr ? i->monitor_source_name : "";
                self.monitorRate = i->sample_spec.rate;
            }
            else
                pa_threaded_mainloop_signal (self.loop, 0);
        };
        // An empty name means look up by index; otherwise the index is ignored.
        run (name.empty() ? pa_context_get_sink_info_by_index (context, index, onSink, this)
                          : pa_context_get_sink_info_by_name (context, name.c_str(), onSink, this));
        return ! monitorName.empty();
    }

    // With the loop locked: the sink a stream plays into.
    std::uint32_t sinkOf (std::uint32_t sinkInput)
    {
        // Stays at this value when the stream no longer exists, which is how callers learn that it
        // is gone.
        foundIndex = PA_INVALID_INDEX;
        run (pa_context_get_sink_input_info (context, sinkInput, [] (pa_context*, const pa_sink_input_info* i, int eol, void* user)
        {
            auto& self = *static_cast<PulseTapBackend*> (user);
            if (eol == 0 && i != nullptr)
                self.foundIndex = i->sink;
            else
                pa_threaded_mainloop_signal (self.loop, 0);
        }, this));
        return foundIndex;
    }

    // With the loop locked: makes and connects one listening stream; null on failure.
    Monitor* addMonitor (const pa_sample_spec& spec, const std::string& source, std::uint32_t sinkInput, bool primary)
    {
        pa_channel_map map;
        pa_channel_map_init_stereo (&map);
        auto m = std::make_unique<Monitor>();
        m->owner = this;
        m->primary = primary;
        // The primary is delivered as it arrives and needs no ring.
        if (! primary)
            m->ring.assign (kMixFrames * 2, 0.0f);
        m->stream = pa_stream_new (context, "OSKA GLIMMORA HEAR", &spec, &map);
        if (m->stream == nullptr)
            return nullptr;
        // Narrows the sink's monitor to this one playback stream; without it everything played
        // into the sink would be heard. It has to be set before the stream is connected.
        if (sinkInput != PA_INVALID_INDEX && pa_stream_set_monitor_stream (m->stream, sinkInput) < 0)
        {
            pa_stream_unref (m->stream);
            return nullptr;
        }
        // The Monitor's own address stays the same when its unique_ptr moves into the vector or
        // the vector grows, so the callbacks may keep it.
        pa_stream_set_read_callback (m->stream, &PulseTapBackend::readable, m.get());
        pa_stream_set_state_callback (m->stream, &PulseTapBackend::streamState, m.get());

        pa_buffer_attr attr;
        attr.maxlength = (std::uint32_t) -1;
        attr.tlength = (std::uint32_t) -1;
        attr.prebuf = (std::uint32_t) -1;
        attr.minreq = (std::uint32_t) -1;
        // At 48000 Hz, 10000 microseconds are 480 frames of 8 bytes: 3840 bytes. The fields set to
        // -1 are left to the server.
        attr.fragsize = (std::uint32_t) pa_usec_to_bytes (10000, &spec); // about 10 ms a buffer
        const auto flags = (pa_stream_flags_t) (PA_STREAM_ADJUST_LATENCY
                                                | (sinkInput != PA_INVALID_INDEX ? PA_STREAM_DONT_MOVE : 0));
        // Stored before connecting, so that close also releases a stream whose connection fails.
        monitors.push_back (std::move (m));
        auto* added = monitors.back().get();
        if (pa_stream_connect_record (added->stream, source.c_str(), &attr, flags) < 0)
            return nullptr;
        return added;
    }

    TapFailure openLocked (const std::vector<std::uint32_t>& objects, Input in, Lost gone, double& rate)
    {
        input = std::move (in);
        lost = std::move (gone);

        // The whole system: the default sink's monitor. One application: each
        // of its streams through the monitor of the sink it plays into.
        std::vector<std::pair<std::uint32_t, std::string>> sources; // sink input (or none), monitor source
        // Every listening stream is asked for the first sink's rate; the server resamples where a
        // sink differs, so the streams can be mixed frame by frame.
        std::uint32_t firstRate = 0;
        if (objects.empty())
        {
            run (pa_context_get_server_info (context, [] (pa_context*, const pa_server_info* i, void* user)
            {
                auto& self = *static_cast<PulseTapBackend*> (user);
                if (i != nullptr && i->default_sink_name != nullptr)
                    self.found = i->default_sink_name;
                pa_threaded_mainloop_signal (self.loop, 0);
            }, this));
            const std::string sinkName = found;
            found.clear();
            if (sinkName.empty() || ! sinkMonitor (sinkName, PA_INVALID_INDEX))
                return TapFailure::noOutput;
            sources.emplace_back (PA_INVALID_INDEX, monitorName);
            firstRate = monitorRate;
        }
        else
        {
            for (const auto object : objects)
            {
                if (sources.size() >= kMaxStreams)
                    break;
                const auto sink = sinkOf (object);
                if (sink == PA_INVALID_INDEX || ! sinkMonitor ({}, sink))
                    continue; // gone meanwhile
                if (sources.empty())
                    firstRate = monitorRate;
                sources.emplace_back (object, monitorName);
            }
            if (sources.empty())
                return TapFailure::noOutput;
        }

        pa_sample_spec spec;
        spec.format = PA_SAMPLE_FLOAT32LE;
        spec.rate = firstRate > 0 ? firstRate : 48000;
        spec.channels = 2;
        mix.assign (kMixFrames * 2, 0.0f);
        // Only the first stream's failure ends the attempt. The primary is therefore always
        // monitors[0] and belongs to sources[0], which the checks below rely on; later positions
        // in the two lists may differ.
        for (size_t i = 0; i < sources.size(); ++i)
            if (addMonitor (spec, sources[i].second, sources[i].first, i == 0) == nullptr && i == 0)
                return TapFailure::cantOpen;

        // Every stream must come up; one that won't (but the first) is left out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (kStartWaitMs);
        for (;;)
        {
            bool waiting = false;
            for (size_t i = 0; i < monitors.size(); ++i)
            {
                const auto state = pa_stream_get_state (monitors[i]->stream);
                // The application's stream that went away meanwhile leaves nothing to hear,
                // which is not a listening stream that won't start.
                if (! PA_STREAM_IS_GOOD (state) && i == 0)
                    return sources[0].first != PA_INVALID_INDEX && sinkOf (sources[0].first) == PA_INVALID_INDEX
                               ? TapFailure::noOutput
                               : TapFailure::cantStart;
                if (! PA_STREAM_IS_GOOD (state))
                    monitors[i]->alive = false;
                else if (state != PA_STREAM_READY)
                    waiting = true;
            }
            if (! waiting)
                break;
            if (std::chrono::steady_clock::now() > deadline)
                return TapFailure::cantStart;
            // Gives up the lock for a moment; while it is held, the loop thread can't move any
            // stream on to ready.
            waitBriefly();
        }
        // The server has the last word on the format, so the rate is read back from the stream; on
        // failure the caller's value is left untouched.
        if (const auto* actual = pa_stream_get_sample_spec (monitors.front()->stream))
            rate = actual->rate;
        // Set last: until here a failure is told by the return value, and from here on through
        // lost.
        active = true;
        return TapFailure::none;
    }

    // Runs on the loop thread with its lock held, so the monitors can't be closed during it.
    static void readable (pa_stream* s, size_t, void* user)
    {
        auto& m = *static_cast<Monitor*> (user);
        auto& self = *m.owner;
        while (pa_stream_readable_size (s) > 0)
        {
            const void* data = nullptr;
            size_t bytes = 0;
            // Zero bytes mean that nothing was there to take, and then there is nothing to drop
            // either.
            if (pa_stream_peek (s, &data, &bytes) < 0 || bytes == 0)
                return;
            // A hole (data null) carries no sound; it is skipped.
            if (data != nullptr)
            {
                // A frame is two 4-byte floats, hence the division by 8.
                if (m.primary)
                    self.deliver (static_cast<const float*> (data), bytes / 8);
                else
                    m.keep (static_cast<const float*> (data), bytes / 8);
            }
            // Needed for holes too: without it the next peek would return the same piece again.
            pa_stream_drop (s);
        }
    }

    // The primary's sound, with what the other streams brought meanwhile mixed in.
    void deliver (const float* data, std::size_t frames)
    {
        if (! input)
            return;
        if (monitors.size() == 1)
        {
            // Passes on libpulse's own memory without a copy. It is valid only until readable
            // drops it, so input must use or copy the sound before returning.
            TapBuffer buffer { data, (std::uint32_t) (frames * 8), 2 };
            input (&buffer, 1);
            return;
        }
        while (frames > 0)
        {
            // A buffer of 20000 frames goes out as 16384 and then 3616, as mix holds no more than
            // kMixFrames.
            const auto n = std::min (frames, kMixFrames);
            std::copy (data, data + n * 2, mix.begin());
            // The samples are simply added, without limiting, so several loud streams can go
            // beyond 1.0.
            for (auto& other : monitors)
                if (! other->primary && other->alive)
                    other->addInto (mix.data(), n);
            TapBuffer buffer { mix.data(), (std::uint32_t) (n * 8), 2 };
            input (&buffer, 1);
            data += n * 2;
            frames -= n;
        }
    }

    static void streamState (pa_stream* s, void* user)
    {
        auto& m = *static_cast<Monitor*> (user);
        auto& self = *m.owner;
        const auto state = pa_stream_get_state (s);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        {
            m.alive = false;
            // Losing a secondary stream only makes the mix thinner. Clearing active first keeps
            // contextState from reporting the same loss again.
            if (m.primary && self.active)
            {
                self.active = false;
                // Tells a lost server from a stream that ended on its own while the server is
                // still there.
                const bool serverGone = ! PA_CONTEXT_IS_GOOD (pa_context_get_state (self.context));
                if (self.lost)
                    self.lost (serverGone);
            }
        }
        pa_threaded_mainloop_signal (self.loop, 0);
    }

    static void contextState (pa_context* c, void* user)
    {
        auto& self = *static_cast<PulseTapBackend*> (user);
        if (! PA_CONTEXT_IS_GOOD (pa_context_get_state (c)) && self.active)
        {
            self.active = false;
            if (self.lost)
                self.lost (true);
        }
        // Wakes run, which would otherwise go on waiting for an answer that a lost server never
        // sends.
        pa_threaded_mainloop_signal (self.loop, 0);
    }

    // With the loop locked: waits for an operation, also when the server goes.
    void run (pa_operation* op)
    {
        // The query could not even be sent; the caller finds its result still empty.
        if (op == nullptr)
            return;
        while (pa_operation_get_state (op) == PA_OPERATION_RUNNING)
        {
            if (! PA_CONTEXT_IS_GOOD (pa_context_get_state (context)))
            {
                // Also makes sure that the callback is not called later, when the data it points
                // to may be gone.
                pa_operation_cancel (op);
                break;
            }
            // Releases the lock while it sleeps and holds it again on return. Any signal ends it,
            // not just this query's, so the state is checked each time round.
            pa_threaded_mainloop_wait (loop);
        }
        pa_operation_unref (op);
    }

    // With the loop locked: lets the loop run for a moment.
    void waitBriefly()
    {
        // Polling, because libpulse's own wait has no time limit and the callers have a deadline.
        // Callbacks may run in between, so states read before the call must be read again.
        pa_threaded_mainloop_unlock (loop);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
        pa_threaded_mainloop_lock (loop);
    }

    bool connect()
    {
        if (context != nullptr && pa_context_get_state (context) == PA_CONTEXT_READY)
            return true;
        // A connection that has failed is not revived: its streams, context and loop all go, and
        // new ones are made.
        close();
        disconnect();

        loop = pa_threaded_mainloop_new();
        if (loop == nullptr)
            return false;
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets (props, PA_PROP_APPLICATION_NAME, "OSKA GLIMMORA");
        // This program's own entry in applications() carries this id.
        pa_proplist_sets (props, PA_PROP_APPLICATION_ID, SystemTap::kOwnId);
        context = pa_context_new_with_proplist (pa_threaded_mainloop_get_api (loop), "OSKA GLIMMORA", props);
        pa_proplist_free (props);
        if (context == nullptr)
        {
            disconnect();
            return false;
        }
        pa_context_set_state_callback (context, &PulseTapBackend::contextState, this);
        // NOAUTOSPAWN: no server is started just to listen to it. The loop thread starts only
        // here, so nothing above needs the lock.
        if (pa_context_connect (context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
            || pa_threaded_mainloop_start (loop) < 0)
        {
            disconnect();
            return false;
        }

        pa_threaded_mainloop_lock (loop);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (kConnectWaitMs);
        bool ready = false;
        for (;;)
        {
            const auto state = pa_context_get_state (context);
            if (state == PA_CONTEXT_READY)
            {
                ready = true;
                break;
            }
            if (! PA_CONTEXT_IS_GOOD (state) || std::chrono::steady_clock::now() > deadline)
                break;
            waitBriefly();
        }
        pa_threaded_mainloop_unlock (loop);
        // Must come after unlocking: stopping the loop waits for its thread, which needs the lock
        // to finish.
        if (! ready)
            disconnect();
        return ready;
    }

    void disconnect()
    {
        // Once the thread has stopped, no callback can run, so the rest goes without the lock.
        // Streams are released before their context, and the context before the loop it runs on.
        if (loop != nullptr)
            pa_threaded_mainloop_stop (loop);
        for (auto& m : monitors)
            pa_stream_unref (m->stream);
        monitors.clear();
        if (context != nullptr)
        {
            // Disconnecting changes the context's state, which would otherwise call contextState
            // from here.
            pa_context_set_state_callback (context, nullptr, nullptr);
            pa_context_disconnect (context);
            pa_context_unref (context);
            context = nullptr;
        }
        if (loop != nullptr)
        {
            pa_threaded_mainloop_free (loop);
            loop = nullptr;
        }
        active = false;
    }

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::vector<std::unique_ptr<Monitor>> monitors;
    std::vector<float> mix;
    Input input;
    Lost lost;
    // True while a capture runs and its loss is still to be reported; changed under the loop's
    // lock or after the loop has stopped.
    bool active = false;
    // This and the fields below carry a query's answer from its callback to the method waiting in
    // run, so each is good only until the next such query.
    std::string found;
    std::uint32_t foundIndex = PA_INVALID_INDEX;
    std::string monitorName;
    std::uint32_t monitorRate = 0;
};
}

// Contacts no server yet; that happens at the first call that needs one.
std::unique_ptr<TapBackend> makePulseTapBackend()
{
    return std::make_unique<PulseTapBackend>();
}
}
