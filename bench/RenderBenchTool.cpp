// Milliseconds per picture of the picture view under a busy scene: two videos
// crossfading with MUTATE on, the slit on and every look on, rendered at 1280 x 720.
// Prints the median and the 95th percentile of the whole chain and of each pass
// (each pass timed between glFinish calls), then of the whole picture as the screen
// runs it: no pass waited for, the time from one picture's end to the next's.
//
//   bench_render [frames=600] [--hold seconds] [--effects] [--projector]
//   bench_render --generators [frames=120] [--only 0,4,22]
//   bench_render --each-effect [frames=120] [--only type,type...]
//
// --effects adds the heaviest effect chain: the four EFX slots on with LLUVIA, NIEBLA,
// SORT and ESTELA at full amount, and the text generator over the clips with a long
// phrase of the performer's words. --projector renders a second, projector view of the
// same scene at the same time, as on stage.
// --each-effect measures each of the twenty effects and ESTELA alone in the first slot at
// full amount over the busy clips: the effect pass's own milliseconds and the whole frame's.
// --generators measures each generator of the layer alone instead (an empty pool, the
// looks still on, GROW lives of 8 bars passing at 4 bars a second) and a crossing (22);
// --only keeps the listed ones.
//
// --hold keeps the view rendering that much longer after the measured frames, so that
// another benchmark (the block road's) can run beside it. LP_NUM_THREADS is 8 unless
// the caller sets it.

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/door/ScreenSource.h"
#include "glimmora/media/Decoder.h"
#include "glimmora/media/Media.h"
#include "glimmora/screen/ScreenView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/resource.h>
#include <vector>

extern "C" int XInitThreads();
extern "C" void* XSetErrorHandler (int (*) (void*, void*));

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using namespace oska::glimmora;

int ignoreXError (void*, void*) { return 0; }

// A video of moving colour fields and lines, so that its JPEG frames cost what real ones do.
std::shared_ptr<const Media> busyVideo (int seed, int frames)
{
    auto m = std::make_shared<Media>();
    m->kind = Media::kindVideo;
    m->fps = 24.0;
    m->width = 1280;
    m->height = 720;
    juce::Random random (seed);
    for (int k = 0; k < frames; ++k)
    {
        juce::Image image (juce::Image::ARGB, 1280, 720, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour::fromHSV ((float) (seed * 0.3 + k * 0.01), 0.8f, 0.9f, 1.0f), 0, 0,
                                                 juce::Colour::fromHSV ((float) (seed * 0.3 + 0.5), 0.6f, 0.3f, 1.0f), 1280, 720, false));
        g.fillAll();
        for (int i = 0; i < 40; ++i)
        {
            g.setColour (juce::Colour (random.nextInt()).withAlpha (1.0f));
            g.fillEllipse ((float) ((i * 97 + k * 13) % 1280), (float) ((i * 57 + k * 7) % 720), 60.0f, 60.0f);
            g.drawLine (0.0f, (float) (i * 18), 1280.0f, (float) ((i * 18 + k * 5) % 720), 2.0f);
        }
        juce::MemoryBlock block;
        media::encodeJpeg (image, 0.85f, block);
        m->frames.push_back (std::move (block));
    }
    m->seconds = (double) frames / m->fps;
    return m;
}

class BusyScene : public ScreenSource
{
public:
    // generator >= 0: no clips, the layer shows that generator.
    // alone 1..21: only the first EFX slot on, with that effect at full amount.
    explicit BusyScene (int generator = -1, bool effects = false, int alone = 0) : layerOnly (generator >= 0)
    {
        for (int r = 0; r < 317; ++r)
            rows[(size_t) r] = getParamSpec (r).def;
        const std::pair<int, float> busy[] = {
            { 41, 1.0f }, { 42, 0.4f }, { 43, 0.6f }, { 44, 0.3f }, { 45, 0.4f },            // DISTORT and SLIT
            { 46, 1.0f }, { 47, 0.5f }, { 48, 0.5f }, { 49, 0.5f }, { 50, 0.5f },            // BEAM
            { 51, 1.0f }, { 52, 0.6f }, { 53, 0.5f }, { 54, 0.6f },                          // AFTERGLOW
            { 55, 1.0f }, { 56, 1.0f }, { 57, 0.5f }, { 58, 0.5f },                          // PAPER
            { 59, 0.8f }, { 62, 0.5f }, { 183, 1.0f },                                       // COLOR
            { 124, 0.2f }, { 177, 1.0f }, { 182, 0.8f },                                     // GRAIN, MUTATE, DRIFT
        };
        for (const auto& [row, value] : busy)
            rows[(size_t) row] = value;
        if (layerOnly)
        {
            rows[174] = 0.0f;                 // SOURCE YOURS: an empty pool shows the generator
            rows[175] = (float) generator;
            rows[180] = 4.0f;                 // GROW 8 BARS
            rows[153] = rows[154] = rows[155] = 0.8f;
        }
        else
            clips = { busyVideo (1, 48), busyVideo (2, 48) };
        if (effects)
        {
            const std::pair<int, float> heavy[] = {
                { 156, 1.0f },                                                               // EFX on
                { 157, 19.0f }, { 158, 20.0f }, { 159, 2.0f }, { 160, 21.0f },               // LLUVIA NIEBLA SORT ESTELA
                { 161, 1.0f }, { 162, 1.0f }, { 163, 1.0f }, { 164, 1.0f },                  // full amounts
                { 174, 2.0f }, { 175, 13.0f }, { 178, 8.0f },                                // BOTH, DESCIFRE, YOURS
            };
            for (const auto& [row, value] : heavy)
                rows[(size_t) row] = value;
            phrase = "LA NOCHE QUE VUELVE SIN NOMBRE BAJO LAS LUCES DE LA CIUDAD MOJADA A LAS TRES";
        }
        if (alone > 0)
        {
            rows[156] = 1.0f;
            rows[157] = (float) alone;
            rows[161] = 1.0f;
            rows[158] = rows[159] = rows[160] = 0.0f;
        }
        start = juce::Time::getMillisecondCounterHiRes();
    }

    void copyFrame (Frame& out) const noexcept override
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        const double t = (now - start) / 1000.0;
        // A cut every beat at 120 BPM; each crossfade takes the whole beat.
        const int cut = (int) (t * 2.0);
        const double inBeat = t * 2.0 - cut;
        Frame f;
        f.playing = true;
        f.stamp = now;
        f.bpm = 120.0;
        f.barPos = layerOnly ? t * 4.0 : t / 2.0;
        f.bar = (int) f.barPos;
        f.beatFraction = (float) inBeat;
        f.cuts = cut;
        f.cutHash = cut * 7919;
        f.clip = layerOnly ? -1 : cut % 2;
        f.previousClip = layerOnly ? -1 : 1 - f.clip;
        f.clipPos = t;
        f.previousPos = t + 0.7;
        f.rate = f.previousRate = 1.0f;
        f.morph = (float) std::min (1.0, inBeat * 1.2);
        f.morphRate = 2.4f;
        f.morphWay = 1 + cut % 8;
        for (int e = 0; e < 8; ++e)
        {
            f.earListening[e] = true;
            f.earLevel[e] = 0.3f + 0.05f * (float) e;
        }
        f.earHitLevel[0] = (float) std::exp (-inBeat * 8.0);
        f.flash = f.earHitLevel[0];
        f.paper = f.stretch = f.tear = 0.5f * f.earHitLevel[0];
        for (int i = 0; i < Frame::kWavePoints; ++i)
            f.wave[i] = (float) std::sin (i * 0.2 + t * 9.0) * 0.6f;
        out = f;
    }

    float heard (int row) const noexcept override { return rows[(size_t) juce::jlimit (0, 316, row)]; }

    std::shared_ptr<const Media> media (int slot) const noexcept override
    {
        return slot >= 0 && slot < (int) clips.size() ? clips[(size_t) slot] : nullptr;
    }

    int poolSize() const noexcept override { return (int) clips.size(); }
    juce::String poolWhy() const override { return {}; }
    juce::String words() const override { return phrase; }

private:
    const bool layerOnly;
    juce::String phrase;
    std::array<float, 317> rows {};
    std::vector<std::shared_ptr<const Media>> clips;
    double start = 0.0;
};

double percentile (std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    const auto i = (size_t) std::min ((double) v.size() - 1.0, std::floor (p * (double) (v.size() - 1) + 0.5));
    return v[i];
}

// Processor time of the whole process (every thread, the rasteriser's included), ms.
double processCpuMs()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
         + (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

bool pumpUntil (const std::function<bool()>& done, double milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}
}

namespace
{
struct Measured
{
    bool ok = false;
    std::vector<ScreenView::PassTimes> times;
    double cpuPerFrame = 0.0;
};

// Renders frames after a warm-up and keeps each one's timings.
Measured measure (ScreenSource& scene, int frames, double hold, bool projector = false, bool eachPass = true,
                  const LaunchOptions& launch = {})
{
    Measured m;
    auto view = std::make_unique<ScreenView> (scene, true, launch);
    view->setBounds (0, 0, 1280, 720);
    view->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    view->setVisible (true);
    // The projector's view renders the same scene beside it, on its own thread.
    std::unique_ptr<ScreenView> second;
    if (projector)
    {
        second = std::make_unique<ScreenView> (scene, false, launch);
        second->setBounds (0, 0, 1280, 720);
        second->addToDesktop (0);
        second->setVisible (true);
    }

    std::mutex lock;
    m.times.reserve ((size_t) frames);
    const int warmUp = 30;
    int seen = 0;
    double cpuStart = 0.0, cpuEnd = 0.0;
    view->setPassTimer ([&] (const ScreenView::PassTimes& t)
    {
        std::lock_guard<std::mutex> hold (lock);
        if (++seen == warmUp)
            cpuStart = processCpuMs();
        if (seen > warmUp && (int) m.times.size() < frames)
        {
            m.times.push_back (t);
            if ((int) m.times.size() == frames)
                cpuEnd = processCpuMs();
        }
    }, eachPass);

    const bool done = pumpUntil ([&]
    {
        std::lock_guard<std::mutex> hold (lock);
        return (int) m.times.size() >= frames;
    }, 600000.0);
    view->setPassTimer (nullptr);
    if (! done || ! view->isReady())
    {
        std::fprintf (stderr, "the view did not render %d frames (ready %d): %s\n", frames, (int) view->isReady(),
                      view->getBuildLog().toRawUTF8());
        view->removeFromDesktop();
        return m;
    }
    m.cpuPerFrame = (cpuEnd - cpuStart) / frames;
    m.ok = true;

    if (hold > 0.0)
        pumpUntil ([] { return false; }, hold * 1000.0);
    view->removeFromDesktop();
    return m;
}

std::vector<double> column (const Measured& m, double ScreenView::PassTimes::*field)
{
    std::vector<double> v;
    for (const auto& t : m.times)
        v.push_back (t.*field);
    return v;
}

int threadCount()
{
    const char* threadsText = std::getenv ("LP_NUM_THREADS");
    return std::max (1, threadsText != nullptr ? std::atoi (threadsText) : 8);
}

}

// Each generator alone, then a crossing: the layer's own milliseconds and the whole frame's.
int measureGenerators (int frames, const juce::Array<int>& only)
{
    std::printf ("bench_render --generators: %d frames each at 1280 x 720, LP_NUM_THREADS=%s\n", frames, std::getenv ("LP_NUM_THREADS"));
    std::printf ("%-16s %10s %10s %10s %10s %10s   (ms per frame)\n", "generator", "layer med", "layer p95", "whole med", "whole p95", "cpu/thr");
    const auto names = juce::StringArray ({ "TEST CARD", "MOIRE", "GRID", "CODE", "SINE", "LASER", "MACHINE", "TERRAIN", "BODY",
                                            "STRANDS", "LEDGES", "SUN", "GLITCH", "DESCIFRE", "ESTALLIDO", "ENGRANE", "TRAZO",
                                            "RAIZ", "CATEDRAL", "HUSO", "MADRUGADA", "SALTO", "SUN x GLITCH" });
    for (int g = 0; g < names.size(); ++g)
    {
        if (! only.isEmpty() && ! only.contains (g))
            continue;
        const bool crossing = g == 22;
        LaunchOptions launch;
        if (crossing)
            launch.cross = screen::parseCross ("SUN,GLITCH");
        BusyScene scene (crossing ? 0 : g);
        const auto m = measure (scene, frames, 0.0, false, true, launch);
        if (! m.ok)
            return 1;
        const auto layer = column (m, &ScreenView::PassTimes::generators);
        const auto whole = column (m, &ScreenView::PassTimes::total);
        std::printf ("%-16s %10.2f %10.2f %10.2f %10.2f %10.2f\n", names[g].toRawUTF8(), percentile (layer, 0.5), percentile (layer, 0.95),
                     percentile (whole, 0.5), percentile (whole, 0.95), m.cpuPerFrame / threadCount());
        std::fflush (stdout);
    }
    return 0;
}

// Each effect alone in the first slot: the effect pass's milliseconds and the whole frame's.
int measureEachEffect (int frames, const juce::Array<int>& only)
{
    std::printf ("bench_render --each-effect: %d frames each at 1280 x 720, LP_NUM_THREADS=%s\n", frames, std::getenv ("LP_NUM_THREADS"));
    std::printf ("%-12s %10s %10s %10s %10s %10s   (ms per frame)\n", "effect", "efx med", "efx p95", "whole med", "whole p95", "cpu/thr");
    const auto names = juce::StringArray ({ "DATAMOSH", "SORT", "BLOCKS", "RGB SPLIT", "TRACKING", "CRUSH", "FOLD", "REPEAT",
                                            "POLAR", "WARP", "SWIRL", "OSKA", "RIPPLE", "TIME", "FLOW", "STRIPS", "FEEDBACK",
                                            "FAULT", "LLUVIA", "NIEBLA", "ESTELA" });
    for (int type = 1; type <= 21; ++type)
    {
        if (! only.isEmpty() && ! only.contains (type))
            continue;
        BusyScene scene (-1, false, type);
        const auto m = measure (scene, frames, 0.0);
        if (! m.ok)
            return 1;
        const auto efx = column (m, &ScreenView::PassTimes::effects);
        const auto whole = column (m, &ScreenView::PassTimes::total);
        std::printf ("%2d %-9s %10.2f %10.2f %10.2f %10.2f %10.2f\n", type, names[type - 1].toRawUTF8(), percentile (efx, 0.5),
                     percentile (efx, 0.95), percentile (whole, 0.5), percentile (whole, 0.95), m.cpuPerFrame / threadCount());
        std::fflush (stdout);
    }
    return 0;
}

int main (int argc, char** argv)
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
    setenv ("LP_NUM_THREADS", "8", 0);

    int frames = 600;
    double hold = 0.0;
    bool generators = false, effects = false, projector = false, eachEffect = false;
    juce::Array<int> only;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--hold" && i + 1 < argc)
            hold = juce::String (argv[++i]).getDoubleValue();
        else if (arg == "--effects")
            effects = true;
        else if (arg == "--projector")
            projector = true;
        else if (arg == "--each-effect")
        {
            eachEffect = true;
            frames = 120;
        }
        else if (arg == "--only" && i + 1 < argc)
        {
            for (const auto& t : juce::StringArray::fromTokens (argv[++i], ",", {}))
                only.add (t.getIntValue());
        }
        else if (arg == "--generators")
        {
            generators = true;
            frames = 120;
        }
        else if (arg.containsOnly ("0123456789") && arg.isNotEmpty())
            frames = std::max (1, arg.getIntValue());
        else
        {
            std::fprintf (stderr, "usage: bench_render [frames] [--hold seconds] [--effects] [--projector] | bench_render --generators [frames] [--only 0,4,22] | bench_render --each-effect [frames] [--only 2,19]\n");
            return 2;
        }
    }

    juce::ScopedJuceInitialiser_GUI gui;
    if (generators)
        return measureGenerators (frames, only);
    if (eachEffect)
        return measureEachEffect (frames, only);

    BusyScene scene (-1, effects);
    const auto m = measure (scene, frames, hold, projector);
    if (! m.ok)
        return 1;

    std::printf ("bench_render: %d frames at 1280 x 720, LP_NUM_THREADS=%s%s%s\n", frames, std::getenv ("LP_NUM_THREADS"),
                 effects ? ", heaviest effects and words" : "", projector ? ", a projector view beside" : "");
    std::printf ("%-10s %10s %10s   (ms per frame)\n", "pass", "median", "p95");
    const std::pair<const char*, double ScreenView::PassTimes::*> passes[] = {
        { "whole", &ScreenView::PassTimes::total },   { "upload", &ScreenView::PassTimes::upload },
        { "generators", &ScreenView::PassTimes::generators },
        { "compose", &ScreenView::PassTimes::compose }, { "effects", &ScreenView::PassTimes::effects },
        { "slit", &ScreenView::PassTimes::slit },
        { "look", &ScreenView::PassTimes::look },     { "final", &ScreenView::PassTimes::finalPass },
    };
    for (const auto& [name, field] : passes)
        std::printf ("%-10s %10.2f %10.2f\n", name, percentile (column (m, field), 0.5), percentile (column (m, field), 0.95));
    // On a busy machine the wall times above include waiting for a core; the processor
    // time is what one frame costs, whatever else runs.
    const int threads = threadCount();
    std::printf ("processor time per frame: %.2f ms on all threads, %.2f ms spread over %d\n", m.cpuPerFrame, m.cpuPerFrame / threads, threads);
    std::fflush (stdout);

    const auto running = measure (scene, frames, 0.0, projector, false);
    if (! running.ok)
        return 1;
    const auto whole = column (running, &ScreenView::PassTimes::total);
    std::printf ("as the screen runs (no glFinish between passes): %.2f ms median, %.2f ms p95 per picture, "
                 "processor time %.2f ms per picture on all threads\n",
                 percentile (whole, 0.5), percentile (whole, 0.95), running.cpuPerFrame);
    std::fflush (stdout);
    return 0;
}
