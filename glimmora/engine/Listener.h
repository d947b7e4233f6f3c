#pragma once

namespace oska::glimmora
{

// Analyses one mono source for drum-like hits: a bank of 13 biquads splits the
// sound into six bands, each followed by a peak envelope and a slow peak every
// sample; three onset detectors, the feature snapshots and a short history of
// band levels run on a decimated clock of about 3000 ticks per second. Each
// run reports the hits that completed in it, with the hit classifier's
// probabilities and 36 features per hit.
//
// A plain fixed-size record: prepare() on the message thread while no block
// runs, then reset(), run() and reads on the audio thread only. Nothing
// allocates, locks or waits after prepare().
struct Listener
{
    static constexpr int kBands = 6;
    static constexpr int kFilters = 13;
    static constexpr int kDetectors = 3;
    static constexpr int kHistory = 64;
    static constexpr int kMaxHits = 32;
    static constexpr int kFeatures = 36;
    static constexpr int kClasses = 4;   // kick, snare, hats, bass

    // One completed onset. Probabilities and class levels are indexed
    // 0 kick, 1 snare, 2 hats, 3 bass; features 6k..6k+5 describe band k.
    struct Hit
    {
        int detector = 0;                 // 0, 1 or 2
        int sample = 0;                   // index within the run's samples where the hit completed
        float probability[kClasses] {};   // only the firing detector's classes are computed, others 0
        float classLevel[kClasses] {};    // end level of band 0, 4, 5, 1 over that band's peak, 0..1
        float features[kFeatures] {};
    };

    // Transposed direct form II, coefficients already divided by a0.
    struct Biquad
    {
        float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float z1 = 0, z2 = 0;
    };

    // Band levels at four moments of one onset, and the detector's counters.
    struct Detector
    {
        float base[kBands] {};
        float early[kBands] {};
        float middle[kBands] {};
        float end[kBands] {};
        int ticks = 0;     // ticks since the onset
        int window = 0;    // ticks left until the hit completes
        int holdoff = 0;   // ticks left before the detector may fire again
    };

    // Computes every coefficient and tick count for the rate (0, negative or
    // NaN counts as 48000) and resets the state.
    void prepare (double sampleRate);

    // Clears the state, keeps the coefficients.
    void reset();

    // Analyses n >= 1 consecutive samples; leaves this run's hits in
    // hits[0 .. hitCount - 1]. Non-finite input clears the state, so the
    // analyser hears again a few milliseconds after the input is sound again.
    void run (const float* samples, int n);

    double sampleRate = 48000.0;
    int decimation = 16;
    int phase = 0;
    Biquad filters[kFilters] {};
    float level[kBands] {};
    float peak[kBands] {};
    float levelDecay[kBands] {};
    Detector detectors[kDetectors] {};
    int windowTicks[kDetectors] {};
    int earlyTicks[kDetectors] {};
    int middleTicks[kDetectors] {};
    int holdoffTicks[kDetectors] {};
    float history[kBands][kHistory] {};
    int historyIndex = 0;
    int historyCount = 0;
    float peakDecay = 0;
    // The largest level of each band in runs of kCrestTicks ticks before the
    // baseline's stretch, the last kCrestRuns of them, and the run being filled.
    static constexpr int kCrestTicks = 8;
    static constexpr int kCrestRuns = 10;
    float crests[kBands][kCrestRuns] {};
    float crestRun[kBands] {};
    int crestIndex = 0;
    int crestTick = 0;
    int lookback = 4;
    Hit hits[kMaxHits] {};
    int hitCount = 0;

private:
    void clearState();
    void tick (int sampleIndex);
    void emit (int detectorIndex, int sampleIndex);
    bool stateIsFinite() const;
};

} // namespace oska::glimmora
