#include "glimmora/engine/Listener.h"

#include "glimmora/engine/EarModel.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{

namespace
{
    struct FilterDesign
    {
        bool highPass;
        double corner;   // Hz
        int input;       // -1 = the source, else an earlier filter's output
    };

    const FilterDesign* getFilterDesigns()
    {
        static const FilterDesign kFilterDesigns[Listener::kFilters] = {
            { true, 30.0, -1 },  { false, 90.0, 0 },   { false, 90.0, 1 },    // band 0
            { true, 90.0, -1 },  { false, 200.0, 3 },                         // band 1
            { true, 200.0, -1 }, { false, 400.0, 5 },                         // band 2
            { true, 500.0, -1 }, { false, 1500.0, 7 },                        // band 3
            { true, 2000.0, -1 }, { false, 6000.0, 9 },                       // band 4
            { true, 7000.0, -1 }, { true, 7000.0, 11 },                       // band 5
        };
        return kFilterDesigns;
    }

    // Seconds: window, early, middle, hold-off of each detector. An armed
    // detector fires on a rise of ratio over the baseline that also beats the
    // band's recent crest by margin, so the ripple and decay of a sound it
    // reported do not fire it again; in its hold-off only a clearly new onset
    // fires it: clear times the baseline, the crest and the level its
    // record ended on.
    struct DetectorTiming
    {
        double window, early, middle, holdoff;
        float ratio, margin, clear;
    };

    const DetectorTiming* getDetectorTimings()
    {
        static const DetectorTiming kDetectorTimings[Listener::kDetectors] = {
            { 0.012, 0.002, 0.006, 0.035, 1.5f, 1.1f, 2.0f },
            { 0.020, 1.0 / 300.0, 0.010, 0.045, 1.8f, 1.25f, 2.0f },
            { 0.008, 1.0 / 750.0, 0.004, 0.030, 1.8f, 1.25f, 2.0f },
        };
        return kDetectorTimings;
    }

    // The bands each detector watches, in order; a pair naming one band twice
    // watches that band alone.
    const int (*getWatched())[2]
    {
        static const int watched[Listener::kDetectors][2] = { { 0, 1 }, { 3, 4 }, { 5, 5 } };
        return watched;
    }

    const double* getLevelDecayTimes()
    {
        static const double kLevelDecayTimes[Listener::kBands] = { 0.040, 0.030, 0.025, 0.020, 0.015, 0.010 };
        return kLevelDecayTimes;
    }

    int ticksFor (double seconds, double sr, int decimation)
    {
        const long t = std::lround (seconds * sr / decimation);
        return t < 2 ? 1 : (int) t;
    }

    float clampf (float x, float lo, float hi) { return std::min (hi, std::max (lo, x)); }

    // Values this small carry no sound; zeroing them keeps long silences off
    // the slow denormal path whether or not the thread flushes them.
    inline void flushTiny (float& x)
    {
        if (std::fabs (x) < 1.0e-25f)
            x = 0.0f;
    }
}

void Listener::prepare (double rate)
{
    const double sr = rate > 0.0 ? rate : 48000.0;   // NaN fails the comparison too
    sampleRate = sr;

    const long d = std::lround (sr / 3000.0);
    decimation = d < 2 ? 1 : (int) d;

    const DetectorTiming* timings = getDetectorTimings();
    for (int j = 0; j < kDetectors; ++j)
    {
        windowTicks[j] = ticksFor (timings[j].window, sr, decimation);
        earlyTicks[j] = ticksFor (timings[j].early, sr, decimation);
        middleTicks[j] = ticksFor (timings[j].middle, sr, decimation);
        holdoffTicks[j] = ticksFor (timings[j].holdoff, sr, decimation);
    }

    lookback = std::clamp (ticksFor (0.008, sr, decimation), 4, 62);

    const double* decayTimes = getLevelDecayTimes();
    for (int k = 0; k < kBands; ++k)
        levelDecay[k] = (float) std::exp (-1.0 / (decayTimes[k] * sr));
    peakDecay = (float) std::exp (-1.0 / (4.0 * sr));

    const FilterDesign* fs = getFilterDesigns();
    for (int i = 0; i < kFilters; ++i)
    {
        const double f = std::min (fs[i].corner, 0.45 * sr);
        const double w0 = 2.0 * 3.14159265358979323846 * f / sr;
        const double c = std::cos (w0);
        const double s = std::sin (w0);
        const double alpha = s / 1.4142;
        const double a0 = 1.0 + alpha;

        Biquad& q = filters[i];
        if (fs[i].highPass)
        {
            q.b0 = q.b2 = (float) ((1.0 + c) / 2.0 / a0);
            q.b1 = (float) (-(1.0 + c) / a0);
        }
        else
        {
            q.b0 = q.b2 = (float) ((1.0 - c) / 2.0 / a0);
            q.b1 = (float) ((1.0 - c) / a0);
        }
        q.a1 = (float) (-2.0 * c / a0);
        q.a2 = (float) ((1.0 - alpha) / a0);
    }

    reset();
}

void Listener::reset()
{
    clearState();
    hitCount = 0;
}

void Listener::clearState()
{
    for (auto& q : filters)
        q.z1 = q.z2 = 0.0f;

    for (int k = 0; k < kBands; ++k)
    {
        level[k] = 0.0f;
        crestRun[k] = 0.0f;
        for (auto& c : crests[k])
            c = 0.0f;
        peak[k] = 1.0e-5f;
        for (auto& h : history[k])
            h = 0.0f;
    }

    for (auto& d : detectors)
        d = Detector {};

    historyIndex = 0;
    historyCount = 0;
    crestIndex = 0;
    crestTick = 0;
    phase = 0;
}

bool Listener::stateIsFinite() const
{
    // One sum: any NaN or infinity anywhere in the filter or level state
    // makes it non-finite.
    float sum = 0.0f;
    for (const auto& q : filters)
        sum += q.z1 + q.z2;
    for (int k = 0; k < kBands; ++k)
        sum += level[k] + peak[k];
    return std::isfinite (sum) && sum < 1.0e30f;
}

void Listener::run (const float* samples, int n)
{
    hitCount = 0;

    for (int i = 0; i < n; ++i)
    {
        const float x = samples[i];

        // The bank, in table order: each filter reads the source or an
        // earlier filter's output.
        auto step = [] (Biquad& q, float u)
        {
            const float y = q.b0 * u + q.z1;
            q.z1 = q.b1 * u - q.a1 * y + q.z2;
            q.z2 = q.b2 * u - q.a2 * y;
            return y;
        };

        const float y0 = step (filters[0], x);
        const float y1 = step (filters[1], y0);
        const float band0 = step (filters[2], y1);
        const float y3 = step (filters[3], x);
        const float band1 = step (filters[4], y3);
        const float y5 = step (filters[5], x);
        const float band2 = step (filters[6], y5);
        const float y7 = step (filters[7], x);
        const float band3 = step (filters[8], y7);
        const float y9 = step (filters[9], x);
        const float band4 = step (filters[10], y9);
        const float y11 = step (filters[11], x);
        const float band5 = step (filters[12], y11);

        const float bands[kBands] = { band0, band1, band2, band3, band4, band5 };
        for (int k = 0; k < kBands; ++k)
        {
            level[k] = std::max (levelDecay[k] * level[k], std::fabs (bands[k]));
            peak[k] = std::max (1.0e-5f, std::max (peakDecay * peak[k], level[k]));
        }

        if (++phase < decimation)
            continue;
        phase = 0;

        // A NaN or infinity that got into the bank would stay there for good
        // and silence every detector: start again from a clean state, keeping
        // this run's hits.
        if (! stateIsFinite())
        {
            clearState();
            continue;
        }

        for (auto& q : filters)
        {
            flushTiny (q.z1);
            flushTiny (q.z2);
        }
        for (auto& l : level)
            flushTiny (l);

        tick (i);
    }

    // The engine reads levels and peaks right after the run.
    if (! stateIsFinite())
        clearState();
}

void Listener::tick (int i)
{
    for (int k = 0; k < kBands; ++k)
        history[k][historyIndex] = level[k];
    historyIndex = (historyIndex + 1) % kHistory;
    historyCount = std::min (historyCount, kHistory - 1) + 1;

    // The crests of each band's recent past, leaving out the stretch the
    // baseline looks at: the largest level of each run of kCrestTicks ticks,
    // for the last kCrestRuns runs. The slowest ripple of a held low note
    // (one wave of 41 Hz) fits in them, the stroke before a fast groove's
    // next one does not.
    if (historyCount > lookback + 1)
    {
        const int older = (historyIndex - lookback - 2 + kHistory) % kHistory;
        for (int k = 0; k < kBands; ++k)
            crestRun[k] = std::max (crestRun[k], history[k][older]);
        if (++crestTick == kCrestTicks)
        {
            crestTick = 0;
            for (int k = 0; k < kBands; ++k)
            {
                crests[k][crestIndex] = crestRun[k];
                crestRun[k] = 0.0f;
            }
            crestIndex = (crestIndex + 1) % kCrestRuns;
        }
    }

    const DetectorTiming* timings = getDetectorTimings();
    const auto watched = getWatched();

    for (int j = 0; j < kDetectors; ++j)
    {
        Detector& d = detectors[j];

        if (d.window > 0)
        {
            d.ticks += 1;
            if (d.ticks == earlyTicks[j])
                std::copy (level, level + kBands, d.early);
            if (d.ticks == middleTicks[j])
                std::copy (level, level + kBands, d.middle);
            d.window -= 1;
            if (d.window == 0)
            {
                std::copy (level, level + kBands, d.end);
                if (hitCount < kMaxHits)
                    emit (j, i);
            }
            continue;
        }

        // Smallest level of band b over the lookback entries before the newest.
        auto baseline = [this] (int b)
        {
            float m = history[b][(historyIndex - 2 + kHistory) % kHistory];
            for (int e = 3; e <= lookback + 1; ++e)
                m = std::min (m, history[b][(historyIndex - e + kHistory) % kHistory]);
            return m;
        };

        auto crestOf = [this] (int b)
        {
            float m = crestRun[b];
            for (float c : crests[b])
                m = std::max (m, c);
            return m;
        };

        const bool resting = d.holdoff > 0;
        if (resting)
            d.holdoff -= 1;

        if (historyCount <= lookback + 1)
            continue;

        const int pairCount = watched[j][0] == watched[j][1] ? 1 : 2;
        for (int w = 0; w < pairCount; ++w)
        {
            const int b = watched[j][w];
            if (level[b] < 0.08f * peak[b])
                continue;
            // The cheap tests first: most ticks fail one of them.
            if (resting)
            {
                const float clear = timings[j].clear;
                if (! (level[b] > clear * std::max (0.003f * peak[b], d.end[b]) && level[b] > clear * crestOf (b)))
                    continue;
                const float m = baseline (b);
                if (! (m <= d.end[b] && level[b] > clear * m))
                    continue;
            }
            else
            {
                if (! (level[b] > timings[j].ratio * std::max (0.003f * peak[b], baseline (b))))
                    continue;
                if (! (level[b] > timings[j].margin * crestOf (b)))
                    continue;
            }

            d.window = windowTicks[j];
            d.holdoff = holdoffTicks[j];
            d.ticks = 0;
            for (int k = 0; k < kBands; ++k)
                d.base[k] = baseline (k);
            std::copy (level, level + kBands, d.early);
            std::copy (level, level + kBands, d.middle);
            break;
        }
    }
}

void Listener::emit (int j, int i)
{
    const Detector& d = detectors[j];
    Hit& hit = hits[hitCount++];
    hit.detector = j;
    hit.sample = i;

    float rise = 1.0e-9f;
    for (int k = 0; k < kBands; ++k)
        rise += std::max (0.0f, d.end[k] - d.base[k]);

    for (int k = 0; k < kBands; ++k)
    {
        const float f = 0.003f * peak[k];
        const float base = d.base[k] + f;
        float* out = hit.features + 6 * k;
        out[0] = clampf (std::log ((d.early[k] + f) / base), -3.0f, 6.0f);
        out[1] = clampf (std::log ((d.middle[k] + f) / base), -3.0f, 6.0f);
        out[2] = clampf (std::log ((d.end[k] + f) / base), -3.0f, 6.0f);
        out[3] = clampf (std::log ((d.end[k] + f) / (d.middle[k] + f)), -3.0f, 6.0f);
        out[4] = std::max (0.0f, d.end[k] - d.base[k]) / rise;
        out[5] = clampf (d.end[k] / peak[k], 0.0f, 1.5f);
    }

    for (auto& p : hit.probability)
        p = 0.0f;
    if (j == 0)
    {
        hit.probability[0] = earmodel::sure (0, hit.features);
        hit.probability[3] = earmodel::sure (3, hit.features);
    }
    else if (j == 1)
    {
        hit.probability[1] = earmodel::sure (1, hit.features);
    }
    else
    {
        hit.probability[2] = earmodel::sure (2, hit.features);
    }

    hit.classLevel[0] = clampf (d.end[0] / peak[0], 0.0f, 1.0f);
    hit.classLevel[1] = clampf (d.end[4] / peak[4], 0.0f, 1.0f);
    hit.classLevel[2] = clampf (d.end[5] / peak[5], 0.0f, 1.0f);
    hit.classLevel[3] = clampf (d.end[1] / peak[1], 0.0f, 1.0f);
}

} // namespace oska::glimmora
