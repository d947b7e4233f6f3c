#include "glimmora/engine/EarModel.h"
#include "glimmora/engine/Listener.h"
#include "common/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

using oska::glimmora::Listener;

namespace
{
constexpr double kPi = 3.14159265358979323846;

struct FoundHit
{
    long long at;   // sample of the whole signal on which the hit completed
    Listener::Hit hit;
};

// Runs a signal through the analyser in sub-blocks of 64 samples, as the engine does.
std::vector<FoundHit> analyse (Listener& listener, const std::vector<float>& signal, long long offset = 0)
{
    std::vector<FoundHit> found;
    for (size_t first = 0; first < signal.size(); first += 64)
    {
        const int n = (int) std::min<size_t> (64, signal.size() - first);
        listener.run (signal.data() + first, n);
        for (int h = 0; h < listener.hitCount; ++h)
            found.push_back ({ offset + (long long) first + listener.hits[h].sample, listener.hits[h] });
    }
    return found;
}

std::vector<FoundHit> ofDetector (const std::vector<FoundHit>& hits, int detector)
{
    std::vector<FoundHit> out;
    for (const auto& h : hits)
        if (h.hit.detector == detector)
            out.push_back (h);
    return out;
}

// Deterministic white noise in -1..1.
struct Noise
{
    unsigned s = 12345;
    float next()
    {
        s = s * 1664525u + 1013904223u;
        return (float) ((s >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
};

std::vector<float> silence (double seconds, double rate) { return std::vector<float> ((size_t) (seconds * rate), 0.0f); }

void append (std::vector<float>& a, const std::vector<float>& b) { a.insert (a.end(), b.begin(), b.end()); }

// A kick: a sine sweeping from 120 down to 45 Hz that dies away in about 0.15 s.
std::vector<float> kick (double rate)
{
    std::vector<float> x ((size_t) (0.4 * rate));
    double phase = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double t = i / rate;
        const double f = 45.0 + 75.0 * std::exp (-t / 0.03);
        phase += 2.0 * kPi * f / rate;
        x[i] = (float) (0.8 * std::exp (-t / 0.15) * std::sin (phase));
    }
    return x;
}

// A snare: a noise burst over a short 190 Hz tone.
std::vector<float> snare (double rate)
{
    std::vector<float> x ((size_t) (0.3 * rate));
    Noise noise;
    float last = 0.0f;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double t = i / rate;
        const float n = noise.next();
        const float bright = n - last;   // tilt the noise up, as the wires sound
        last = n;
        x[i] = (float) (0.5 * std::exp (-t / 0.06) * bright + 0.4 * std::exp (-t / 0.04) * std::sin (2.0 * kPi * 190.0 * t));
    }
    return x;
}

// Hats: twice-differenced noise (all above a few kHz), gone within 0.1 s.
std::vector<float> hats (double rate)
{
    std::vector<float> x ((size_t) (0.1 * rate));
    Noise noise;
    noise.s = 777;
    float a = 0.0f, b = 0.0f;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const float n = noise.next();
        const float d1 = n - a;
        const float d2 = d1 - b;
        a = n;
        b = d1;
        x[i] = (float) (0.3 * std::exp (-(i / rate) / 0.03) * d2);
    }
    return x;
}

bool stateFinite (const Listener& l)
{
    for (const auto& q : l.filters)
        if (! std::isfinite (q.z1) || ! std::isfinite (q.z2))
            return false;
    for (int k = 0; k < Listener::kBands; ++k)
        if (! std::isfinite (l.level[k]) || ! std::isfinite (l.peak[k]))
            return false;
    return true;
}
} // namespace

TEST (Listener, TickCountsFollowTheSampleRate)
{
    struct Case
    {
        double rate;
        int decimation, window[3], early[3], middle[3], holdoff[3], lookback;
    };
    const Case cases[] = {
        { 48000.0, 16, { 36, 60, 24 }, { 6, 10, 4 }, { 18, 30, 12 }, { 105, 135, 90 }, 24 },
        { 44100.0, 15, { 35, 59, 24 }, { 6, 10, 4 }, { 18, 29, 12 }, { 103, 132, 88 }, 24 },
        // A rate that is 0, negative or not a number is analysed as 48000.
        { 0.0, 16, { 36, 60, 24 }, { 6, 10, 4 }, { 18, 30, 12 }, { 105, 135, 90 }, 24 },
        { -44100.0, 16, { 36, 60, 24 }, { 6, 10, 4 }, { 18, 30, 12 }, { 105, 135, 90 }, 24 },
        { std::numeric_limits<double>::quiet_NaN(), 16, { 36, 60, 24 }, { 6, 10, 4 }, { 18, 30, 12 }, { 105, 135, 90 }, 24 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        auto l = std::make_unique<Listener>();
        l->prepare (c.rate);
        EXPECT_EQ (l->decimation, c.decimation);
        EXPECT_EQ (l->lookback, c.lookback);
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_EQ (l->windowTicks[j], c.window[j]) << j;
            EXPECT_EQ (l->earlyTicks[j], c.early[j]) << j;
            EXPECT_EQ (l->middleTicks[j], c.middle[j]) << j;
            EXPECT_EQ (l->holdoffTicks[j], c.holdoff[j]) << j;
        }
        EXPECT_EQ (l->sampleRate, c.rate > 0 ? c.rate : 48000.0);
    }
}

TEST (Listener, CornersAboveTheRateArePulledDown)
{
    // At 8000 Hz the 6000 and 7000 Hz corners all become 3600 Hz (0.45 x 8000).
    auto l = std::make_unique<Listener>();
    l->prepare (8000.0);
    const double w0 = 2.0 * kPi * 3600.0 / 8000.0, c = std::cos (w0), alpha = std::sin (w0) / 1.4142, a0 = 1.0 + alpha;
    EXPECT_FLOAT_EQ (l->filters[10].b0, (float) ((1.0 - c) / 2.0 / a0));   // low-pass 6000
    EXPECT_FLOAT_EQ (l->filters[11].b0, (float) ((1.0 + c) / 2.0 / a0));   // high-pass 7000
    EXPECT_FLOAT_EQ (l->filters[12].b1, (float) (-(1.0 + c) / a0));
    for (int i = 10; i <= 12; ++i)
    {
        EXPECT_FLOAT_EQ (l->filters[i].a1, (float) (-2.0 * c / a0)) << i;
        EXPECT_FLOAT_EQ (l->filters[i].a2, (float) ((1.0 - alpha) / a0)) << i;
    }
    // Corners below the limit are kept: the 30 Hz high-pass.
    const double w30 = 2.0 * kPi * 30.0 / 8000.0;
    EXPECT_FLOAT_EQ (l->filters[0].a1, (float) (-2.0 * std::cos (w30) / (1.0 + std::sin (w30) / 1.4142)));
}

TEST (Listener, SilenceGivesNoHitsAndStaysAtRest)
{
    auto l = std::make_unique<Listener>();
    l->prepare (48000.0);
    EXPECT_TRUE (analyse (*l, silence (60.0, 48000.0)).empty());
    for (int k = 0; k < Listener::kBands; ++k)
    {
        EXPECT_EQ (l->level[k], 0.0f);
        EXPECT_EQ (l->peak[k], 1.0e-5f);
    }

    // After a sound, a long silence leaves no denormal residue behind and the
    // analyser still hears the next kick.
    auto signal = kick (48000.0);
    append (signal, silence (30.0, 48000.0));
    analyse (*l, signal);
    for (const auto& q : l->filters)
    {
        EXPECT_EQ (q.z1, 0.0f);
        EXPECT_EQ (q.z2, 0.0f);
    }
    for (float level : l->level)
        EXPECT_EQ (level, 0.0f);
    EXPECT_FALSE (ofDetector (analyse (*l, kick (48000.0)), 0).empty());
}

TEST (Listener, EachDrumFiresItsOwnDetector)
{
    struct Case
    {
        const char* name;
        std::vector<float> (*make) (double);
        int detector;
        int classIndex;   // its class level: kick 0, snare 1, hats 2
    };
    const Case cases[] = { { "kick", kick, 0, 0 }, { "snare", snare, 1, 1 }, { "hats", hats, 2, 2 } };
    for (double rate : { 48000.0, 44100.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string ((int) rate));
            auto l = std::make_unique<Listener>();
            l->prepare (rate);
            auto signal = silence (0.05, rate);
            const auto onset = (long long) signal.size();
            append (signal, c.make (rate));
            append (signal, silence (0.2, rate));
            const auto own = ofDetector (analyse (*l, signal), c.detector);
            ASSERT_FALSE (own.empty());
            const auto& first = own.front();
            // The hit completes one window after the onset, give or take the rise.
            const double late = (double) (first.at - onset) / rate;
            EXPECT_GE (late, l->windowTicks[c.detector] * l->decimation / rate - 0.001);
            EXPECT_LE (late, l->windowTicks[c.detector] * l->decimation / rate + 0.006);
            EXPECT_GT (first.hit.classLevel[c.classIndex], 0.5f);
        }
}

TEST (Listener, HitRecordsCarryOnlyTheirDetectorsClasses)
{
    auto l = std::make_unique<Listener>();
    l->prepare (48000.0);
    auto signal = silence (0.05, 48000.0);
    for (int i = 0; i < 4; ++i)
    {
        append (signal, kick (48000.0));
        append (signal, snare (48000.0));
        append (signal, hats (48000.0));
    }
    const auto found = analyse (*l, signal);
    int seen[3] = {};
    for (const auto& f : found)
    {
        const auto& h = f.hit;
        ++seen[h.detector];
        for (int c = 0; c < 4; ++c)
        {
            const bool computed = (h.detector == 0 && (c == 0 || c == 3)) || (h.detector == 1 && c == 1) || (h.detector == 2 && c == 2);
            if (computed)
            {
                EXPECT_GT (h.probability[c], 0.0f);
                EXPECT_LT (h.probability[c], 1.0f);
            }
            else
            {
                EXPECT_EQ (h.probability[c], 0.0f) << "detector " << h.detector << " class " << c;
            }
            EXPECT_GE (h.classLevel[c], 0.0f);
            EXPECT_LE (h.classLevel[c], 1.0f);
        }
        float shares = 0.0f;
        for (int k = 0; k < 6; ++k)
        {
            for (int j = 0; j < 4; ++j)
            {
                EXPECT_GE (h.features[6 * k + j], -3.0f);
                EXPECT_LE (h.features[6 * k + j], 6.0f);
            }
            EXPECT_GE (h.features[6 * k + 4], 0.0f);
            shares += h.features[6 * k + 4];
            EXPECT_GE (h.features[6 * k + 5], 0.0f);
            EXPECT_LE (h.features[6 * k + 5], 1.5f);
        }
        EXPECT_LE (shares, 1.0001f);
        // The probabilities are the networks' answers on these very features.
        if (h.detector == 0)
        {
            EXPECT_EQ (h.probability[0], oska::glimmora::earmodel::sure (0, h.features));
            EXPECT_EQ (h.probability[3], oska::glimmora::earmodel::sure (3, h.features));
        }
    }
    for (int d = 0; d < 3; ++d)
        EXPECT_GT (seen[d], 0) << d;
}

TEST (Listener, DenseOnsetsFireAtMostOncePerWindow)
{
    // A short burst of noise and low tone every 40 ms: each one is an onset in
    // every band. A detector observes one onset per window and fires again at
    // the earliest on the tick after its window; never more than 32 hits in
    // one run.
    auto l = std::make_unique<Listener>();
    l->prepare (48000.0);
    std::vector<float> signal ((size_t) (48000 * 2), 0.0f);
    Noise noise;
    int bursts = 0;
    for (size_t start = 0; start + 144 < signal.size(); start += 1920, ++bursts)
        for (size_t i = 0; i < 144; ++i)
            signal[start + i] = 0.5f * noise.next() + 0.4f * (float) std::sin (2.0 * kPi * 60.0 * (double) i / 48000.0);
    const auto found = analyse (*l, signal);
    for (int d = 0; d < 3; ++d)
    {
        const auto own = ofDetector (found, d);
        EXPECT_GT ((int) own.size(), 10) << d;
        EXPECT_LE ((int) own.size(), bursts) << d;
        const long long least = (long long) (l->windowTicks[d] + 1) * l->decimation;
        for (size_t i = 1; i < own.size(); ++i)
            EXPECT_GE (own[i].at - own[i - 1].at, least) << "detector " << d;
    }

    auto again = std::make_unique<Listener>();
    again->prepare (48000.0);
    again->run (signal.data(), (int) signal.size());
    EXPECT_EQ (again->hitCount, Listener::kMaxHits);
    EXPECT_FALSE (analyse (*again, std::vector<float> (signal.begin(), signal.begin() + 48000)).empty());
}

// A sound the detector has reported does not fire it again as it rings: the
// ripple of a held low note (a rich tone's envelope dips between the crests of
// each slow wave) and its decay. Each case is one note held for two seconds:
// its onset fires the low detector, nothing after the first 60 ms does.
TEST (Listener, AHeldNoteIsReportedOnce)
{
    struct Case
    {
        double frequency;   // Hz
        int partials;       // harmonics of a sawtooth-like tone, 1 = a sine
        double decay;       // seconds; 0 holds the note at one level
        double vibrato;     // depth of a 5 Hz level wobble, 0..1
    };
    const Case cases[] = { { 41.2, 1, 0.0, 0.0 }, { 41.2, 8, 0.0, 0.0 }, { 55.0, 8, 0.0, 0.1 }, { 73.4, 6, 0.0, 0.0 },
                           { 98.0, 4, 0.0, 0.1 }, { 41.2, 8, 0.8, 0.0 }, { 130.8, 3, 0.5, 0.0 }, { 164.8, 1, 0.0, 0.0 } };
    constexpr double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " Hz, " << c.partials << " partials, decay " << c.decay
                                         << ", vibrato " << c.vibrato);
        auto l = std::make_unique<Listener>();
        l->prepare (rate);
        auto signal = silence (0.1, rate);
        for (int i = 0; i < (int) (2.0 * rate); ++i)
        {
            const double t = i / rate;
            const double fade = c.decay > 0 ? std::exp (-t / c.decay) : 1.0;
            const double wobble = 1.0 - c.vibrato * 0.5 * (1.0 - std::cos (2.0 * kPi * 5.0 * t));
            double tone = 0.0;
            for (int h = 1; h <= c.partials; ++h)
                tone += std::sin (2.0 * kPi * h * c.frequency * t) / h;
            signal.push_back ((float) (0.4 * fade * wobble * std::min (1.0, t / 0.003) * tone));
        }
        const auto own = ofDetector (analyse (*l, signal), 0);
        ASSERT_FALSE (own.empty());
        int late = 0;
        for (const auto& f : own)
            late += f.at > (long long) (0.16 * rate) ? 1 : 0;
        EXPECT_EQ (late, 0) << own.size() << " records";
    }
}

// A clearly new onset is not lost to the hold-off of the record before it: a
// kick just after a bass note, a snare just after a hi-hat that fired the
// snare's detector, each gets a record of its own that starts with it.
TEST (Listener, AClearlyNewOnsetIsHeardInTheHoldOff)
{
    constexpr double rate = 48000.0;
    struct Case
    {
        const char* name;
        int detector;
        double after;   // seconds from the first sound to the second
    };
    const Case cases[] = { { "kick after a bass note", 0, 0.025 }, { "kick after a bass note", 0, 0.04 },
                           { "snare after a hat", 1, 0.03 }, { "snare after a hat", 1, 0.05 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.name << " " << c.after << " s");
        auto signal = silence (0.1, rate);
        const auto first = signal.size();
        const auto second = first + (size_t) (c.after * rate);
        signal.resize (second + (size_t) (0.5 * rate), 0.0f);
        if (c.detector == 0)
        {
            // A held bass note at 110 Hz, then a kick at full strength.
            for (size_t i = first; i < signal.size(); ++i)
                signal[i] += (float) (0.15 * std::sin (2.0 * kPi * 110.0 * (double) (i - first) / rate));
            const auto k = kick (rate);
            for (size_t i = 0; i < k.size() && second + i < signal.size(); ++i)
                signal[second + i] += k[i];
        }
        else
        {
            // A bright open hat, loud in the snare's upper band, then the snare.
            Noise noise;
            float last = 0.0f;
            for (size_t i = first; i < signal.size(); ++i)
            {
                const float n = noise.next();
                signal[i] += (float) (0.05 * std::exp (-(double) (i - first) / rate / 0.3)) * (n - last);
                last = n;
            }
            const auto s = snare (rate);
            for (size_t i = 0; i < s.size() && second + i < signal.size(); ++i)
                signal[second + i] += s[i];
        }

        auto l = std::make_unique<Listener>();
        l->prepare (rate);
        const auto own = ofDetector (analyse (*l, signal), c.detector);
        ASSERT_FALSE (own.empty());
        EXPECT_LT (own.front().at, (long long) second) << "the first sound is reported";
        const long long window = (long long) l->windowTicks[c.detector] * l->decimation;
        bool heard = false;
        for (const auto& f : own)
            heard = heard || (f.at - window >= (long long) second - 48 && f.at - window <= (long long) second + (long long) (0.008 * rate));
        EXPECT_TRUE (heard) << "the second sound fires a record of its own";
    }
}

TEST (Listener, NothingFiresUntilTheHistoryFillsAfterAReset)
{
    auto l = std::make_unique<Listener>();
    l->prepare (48000.0);
    analyse (*l, kick (48000.0));
    l->reset();
    EXPECT_EQ (l->hitCount, 0);
    EXPECT_EQ (l->historyCount, 0);

    // A kick from the very first sample: the first hit cannot complete before
    // lookback + 2 ticks of history and one window.
    const auto found = analyse (*l, kick (48000.0));
    ASSERT_FALSE (found.empty());
    for (const auto& f : found)
        EXPECT_GE (f.at + 1, (long long) (l->lookback + 2 + l->windowTicks[f.hit.detector]) * l->decimation);
}

TEST (Listener, HostileInputNeverLeavesItStuck)
{
    struct Case
    {
        const char* name;
        float value;
        bool alternate;
    };
    const Case cases[] = {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), false },
        { "infinity", std::numeric_limits<float>::infinity(), false },
        { "minus infinity", -std::numeric_limits<float>::infinity(), false },
        { "largest float", std::numeric_limits<float>::max(), true },
        { "denormals", 1.0e-41f, true },
        { "full-scale square", 1.0f, true },
    };
    constexpr double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto l = std::make_unique<Listener>();
        l->prepare (rate);
        analyse (*l, kick (rate));

        // Two seconds of it (a square of 120 Hz where it alternates), one
        // sample of it alone in the middle of a block too.
        std::vector<float> bad ((size_t) (2 * rate));
        for (size_t i = 0; i < bad.size(); ++i)
            bad[i] = c.alternate && (i / 200) % 2 ? -c.value : c.value;
        analyse (*l, bad);
        EXPECT_TRUE (stateFinite (*l));
        std::vector<float> one (64, 0.0f);
        one[17] = c.value;
        l->run (one.data(), 64);
        EXPECT_TRUE (stateFinite (*l));

        // Within one hold-off of the detector, it hears a kick again.
        auto after = silence (l->holdoffTicks[0] * l->decimation / rate, rate);
        const auto quietEnd = (long long) after.size();
        append (after, kick (rate));
        const auto found = ofDetector (analyse (*l, after), 0);
        bool heard = false;
        for (const auto& f : found)
            heard = heard || (f.at >= quietEnd && f.at - quietEnd < 0.03 * rate);
        EXPECT_TRUE (heard);
        EXPECT_TRUE (stateFinite (*l));
    }
}

TEST (Listener, RunningAllocatesNothing)
{
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    auto l = std::make_unique<Listener>();
    l->prepare (48000.0);
    auto signal = silence (0.05, 48000.0);
    for (int i = 0; i < 8; ++i)
    {
        append (signal, kick (48000.0));
        append (signal, snare (48000.0));
        append (signal, hats (48000.0));
    }
    signal[5000] = std::numeric_limits<float>::quiet_NaN();

    int hits = 0;
    {
        const oska::test::CountAllocations allocations;
        for (size_t first = 0; first + 64 <= signal.size(); first += 64)
        {
            l->run (signal.data() + first, 64);
            hits += l->hitCount;
            if (first == 64 * 100)
                l->reset();
        }
        EXPECT_EQ (allocations.count(), 0);
    }
    EXPECT_GT (hits, 0);
}

// Recorded strokes of two acoustic kits the ear model never trained on, kept
// in tests/engine/recorded-hits. A stroke is read as mono 48000 Hz.
std::vector<float> recordedHit (const char* name)
{
    const auto file = juce::File (OSKA_RECORDED_HITS).getChildFile (juce::String (name) + ".flac");
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    std::vector<float> x;
    if (reader == nullptr || reader->sampleRate != 48000.0 || reader->numChannels != 1)
        return x;
    juce::AudioBuffer<float> buffer (1, (int) reader->lengthInSamples);
    if (! reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false))
        return x;
    x.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
    return x;
}

// Grooves of recorded drums at 120 bpm, eight bars of sixteenths: kick on 1
// and 3 and before 3 now and then, snare on 2 and 4, hats on every eighth (and
// the pedal hat, or a tom and a rim shot that no drum ear may take, where the
// case says so), strokes alternating between two recordings. Each ear at SENS 0.5
// (probability >= 0.4, one hit per 70 ms, 40 ms for hats) must take nearly
// every stroke of its drum within 30 ms and little else: an F of at least
// 0.85 per drum.
TEST (Listener, RecordedDrumsAreHeardAsTheirClass)
{
    struct Case
    {
        const char* name;
        const char* sounds[3][2];   // kick, snare, hats: two recordings each
        const char* pedal;          // a pedal hat between the hats, or null
        const char* others[2];      // sounds on no ear's list, or null
    };
    const Case cases[] = {
        { "Forzee", { { "forzee-Kick-1", "forzee-Kick-3" }, { "forzee-Snare-1", "forzee-Snare-3" }, { "forzee-HiHatClosed-1", "forzee-HiHatClosed-3" } },
          "forzee-HiHatFoot-3", { nullptr, nullptr } },
        { "Millo", { { "millo-bd_02", "millo-bd_04" }, { "millo-sd_02", "millo-sd_05" }, { "millo-hh_02", "millo-hh_04" } },
          nullptr, { nullptr, nullptr } },
        { "Forzee with an open hat", { { "forzee-Kick-3", "forzee-Kick-1" }, { "forzee-Snare-3", "forzee-Snare-1" }, { "forzee-HiHatClosed-3", "forzee-HiHatOpen-2" } },
          nullptr, { nullptr, nullptr } },
    };
    constexpr double rate = 48000.0;
    const double gap[3] = { 0.07, 0.07, 0.04 };
    const float gain[3] = { 0.7f, 0.6f, 0.25f };
    const char* classes[3] = { "kick", "snare", "hats" };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> sounds[3][2], pedal, others[2];
        for (int k = 0; k < 3; ++k)
            for (int v = 0; v < 2; ++v)
            {
                sounds[k][v] = recordedHit (c.sounds[k][v]);
                ASSERT_FALSE (sounds[k][v].empty()) << c.sounds[k][v];
            }
        if (c.pedal != nullptr)
        {
            pedal = recordedHit (c.pedal);
            ASSERT_FALSE (pedal.empty()) << c.pedal;
        }
        for (int o = 0; o < 2; ++o)
        {
            if (c.others[o] != nullptr)
            {
                others[o] = recordedHit (c.others[o]);
                ASSERT_FALSE (others[o].empty()) << c.others[o];
            }
        }

        const auto sixteenth = (size_t) (0.125 * rate);
        std::vector<float> signal (sixteenth * 128 + (size_t) rate, 0.0f);
        std::vector<long long> strokes[3];
        auto place = [&] (const std::vector<float>& x, size_t at, float g, size_t length)
        {
            for (size_t i = 0; i < std::min (x.size(), length) && at + i < signal.size(); ++i)
                signal[at + i] += g * x[i];
        };
        for (size_t s = 0; s < 128; ++s)
        {
            const size_t at = (size_t) (0.1 * rate) + s * sixteenth;
            const size_t pos = s % 16;
            const bool playing[3] = { pos == 0 || pos == 8 || (pos == 6 && s % 32 == 6), pos == 4 || pos == 12, pos % 2 == 0 };
            for (int k = 0; k < 3; ++k)
            {
                if (! playing[k])
                    continue;
                strokes[k].push_back ((long long) at);
                // A hat rings until the next one.
                place (sounds[k][(s / 2) % 2], at, gain[k], k == 2 ? 2 * sixteenth : signal.size());
            }
            if (! pedal.empty() && pos % 4 == 3)
            {
                strokes[2].push_back ((long long) at);
                place (pedal, at, gain[2], sixteenth);
            }
            if (! others[0].empty() && (pos == 14 || pos == 10) && s % 32 >= 16)
                place (others[pos == 14 ? 0 : 1], at, 0.4f, signal.size());
        }

        auto l = std::make_unique<Listener>();
        l->prepare (rate);
        const auto found = analyse (*l, signal);
        for (int k = 0; k < 3; ++k)
        {
            SCOPED_TRACE (classes[k]);
            std::vector<long long> accepted;
            for (const auto& f : ofDetector (found, k))
                if (f.hit.probability[k] >= 0.4f && (accepted.empty() || f.at - accepted.back() >= (long long) (gap[k] * rate)))
                    accepted.push_back (f.at);
            int heard = 0;
            for (long long stroke : strokes[k])
            {
                bool near = false;
                for (long long a : accepted)
                    near = near || (a >= stroke - (long long) (0.005 * rate) && a - stroke <= (long long) (0.03 * rate));
                heard += near ? 1 : 0;
            }
            // Accepted hits away from every stroke of the drum are false
            // alarms; the F of strokes heard and hits accepted.
            const double precision = accepted.empty() ? 0.0 : (double) heard / (double) accepted.size();
            const double recall = (double) heard / (double) strokes[k].size();
            const double f = precision + recall > 0.0 ? 2.0 * precision * recall / (precision + recall) : 0.0;
            EXPECT_GE (f, 0.85) << heard << " of " << strokes[k].size() << " strokes heard, " << accepted.size() << " hits accepted";
        }
    }
}
