#include "ScreenRig.h"

#include "common/AllocationCounter.h"

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/media/Media.h"
#include "glimmora/media/Recorder.h"
#include "glimmora/screen/ScreenView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <mutex>
#include <string>

using namespace oska::glimmora;
using namespace screentest;

// The picture view's render thread in steady state: every allocation made inside
// renderOpenGL is traced and put down either to our code (the framework's calls made by
// our code included) or to the OpenGL driver, when the allocator was reached through one
// of the driver's libraries. Ours must be none; the driver's are measured and printed.
namespace
{
// The libraries of the OpenGL driver: an allocation made below one of them is the driver's.
bool isDriverLibrary (const char* path)
{
    if (path == nullptr)
        return false;
    const std::string p (path);
    for (const char* name : { "libGL.", "libGLX", "libGLdispatch", "libglapi", "libgallium", "_dri.so", "libLLVM",
                              "libEGL", "libdrm", "libxcb", "libX11", "libxshmfence", "libvulkan" })
        if (p.find (name) != std::string::npos)
            return true;
    return false;
}

const void* programBase()
{
    static const void* base = []
    {
        Dl_info info {};
        dladdr (reinterpret_cast<void*> (&isDriverLibrary), &info);
        return info.dli_fbase;
    }();
    return base;
}

struct Owner
{
    bool driver = false;
    // Our innermost frames (the site that called the allocator or the driver, and its
    // callers), as offsets into this program.
    std::array<std::uintptr_t, 3> site {};
    std::string library;   // the driver's library
};

// Frames 0 and 1 are the trace's own and the allocator's; from there outwards, the first
// frame of this program is our call site, and any driver frame before it makes it the driver's.
Owner ownerOf (const oska::test::AllocationTrace::Stack& stack)
{
    Owner owner;
    size_t found = 0;
    for (int i = 2; i < stack.depth && found < owner.site.size(); ++i)
    {
        Dl_info info {};
        if (dladdr (stack.frames[i], &info) == 0)
            continue;
        if (info.dli_fbase == programBase())
            owner.site[found++] = reinterpret_cast<std::uintptr_t> (stack.frames[i]) - reinterpret_cast<std::uintptr_t> (info.dli_fbase);
        else if (found == 0 && isDriverLibrary (info.dli_fname))
        {
            owner.driver = true;
            owner.library = info.dli_fname;
        }
    }
    return owner;
}

using Sites = std::map<std::array<std::uintptr_t, 3>, int>;

// The code of this program and of each driver library loaded now, for the trace to tell
// the driver's allocations apart as they are made.
struct LoadedCode
{
    std::vector<oska::test::AllocationTrace::Span> program;
    std::vector<std::pair<int, oska::test::AllocationTrace::Span>> driver;
    std::vector<std::string> driverNames;   // by the index the spans carry
};

LoadedCode loadedCode()
{
    LoadedCode code;
    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* out) -> int
    {
        auto& code = *static_cast<LoadedCode*> (out);
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        const bool program = name.empty() || reinterpret_cast<const void*> (info->dlpi_addr) == programBase();
        int library = -1;
        if (! program && isDriverLibrary (name.c_str()))
        {
            if (code.driverNames.size() >= (size_t) oska::test::AllocationTrace::kLibraries)
                return 0;
            library = (int) code.driverNames.size();
            code.driverNames.push_back (name);
        }
        if (! program && library < 0)
            return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i)
        {
            const auto& segment = info->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0)
                continue;
            const oska::test::AllocationTrace::Span span { info->dlpi_addr + segment.p_vaddr,
                                                           info->dlpi_addr + segment.p_vaddr + segment.p_memsz };
            if (program)
                code.program.push_back (span);
            else
                code.driver.emplace_back (library, span);
        }
        return 0;
    }, &code);
    return code;
}

// Function names of offsets into this program (the symbol table), for the failure message.
std::string describe (const Sites& sites)
{
    juce::StringArray args { "addr2line", "-C", "-f", "-p", "-e", juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName() };
    for (const auto& [site, n] : sites)
        for (auto at : site)
            args.add ("0x" + juce::String::toHexString ((juce::int64) (at > 0 ? at - 1 : 0)));
    juce::ChildProcess tool;
    juce::StringArray names;
    if (tool.start (args))
        names = juce::StringArray::fromLines (tool.readAllProcessOutput());
    std::string out;
    int i = 0;
    for (const auto& [site, n] : sites)
    {
        out += "  " + std::to_string (n) + " x";
        for (size_t k = 0; k < site.size(); ++k, ++i)
            out += (k == 0 ? " " : "\n        <- ") + names[i].upToFirstOccurrenceOf (" at ", false, false).substring (0, 110).toStdString();
        out += "\n";
    }
    return out;
}

// A view whose frames are traced while asked.
class TracedView : public ScreenView
{
public:
    using ScreenView::ScreenView;

    void renderOpenGL() override
    {
        if (! tracing.load())
        {
            ScreenView::renderOpenGL();
            return;
        }
        trace.start();
        ScreenView::renderOpenGL();
        trace.stop();

        const std::lock_guard<std::mutex> hold (lock);
        ++frames;
        for (int i = 0; i < trace.kept(); ++i)
        {
            const auto owner = ownerOf (trace.stack (i));
            if (owner.driver)
            {
                ++driver[owner.library];
                ++driverSites[owner.site];
            }
            else
                ++ours[owner.site];
        }
        for (size_t library = 0; library < code.driverNames.size(); ++library)
            driver[code.driverNames[library]] += trace.apart ((int) library);
        untraced += trace.lost();
    }

    struct Tally
    {
        int frames = 0, untraced = 0;
        Sites ours;
        std::map<std::string, int> driver;
        Sites driverSites;

        int oursCount() const
        {
            int n = untraced;
            for (const auto& [site, count] : ours)
                n += count;
            return n;
        }
        int driverCount() const
        {
            int n = 0;
            for (const auto& [name, count] : driver)
                n += count;
            return n;
        }
    };

    // Traces the next `count` frames and returns what they allocated.
    Tally traceFrames (int count)
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            frames = untraced = 0;
            ours.clear();
            driver.clear();
            driverSites.clear();
        }
        // Once, before any frame is traced (the driver is loaded with the context); a
        // library it loads later is still told apart from the stacks kept.
        if (code.program.empty())
        {
            code = loadedCode();
            trace.tellApart (code.program, code.driver);
        }
        tracing.store (true);
        pumpUntil ([&] { const std::lock_guard<std::mutex> hold (lock); return frames >= count; }, 120000);
        tracing.store (false);
        const std::lock_guard<std::mutex> hold (lock);
        return { frames, untraced, ours, driver, driverSites };
    }

private:
    oska::test::AllocationTrace trace;
    LoadedCode code;
    std::atomic<bool> tracing { false };
    std::mutex lock;
    int frames = 0, untraced = 0;
    Sites ours;
    std::map<std::string, int> driver;
    Sites driverSites;
};

// A source whose frame moves with the clock: a cut on every beat at 120 BPM, a crossfade
// over each beat between clips 0 and 1 (when the pool has them), the ears listening.
class MovingSource : public ScreenSource
{
public:
    MovingSource()
    {
        for (int r = 0; r < 317; ++r)
            rows[(size_t) r].store (getParamSpec (r).def);
        begun = juce::Time::getMillisecondCounterHiRes();
    }

    void copyFrame (Frame& f) const noexcept override
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        const double t = (now - begun) / 1000.0;
        const int cut = (int) (t * 2.0);
        const double inBeat = t * 2.0 - cut;
        const bool clips = poolSize() >= 2;
        f = Frame();
        f.playing = true;
        f.stamp = now;
        f.bpm = 120.0;
        f.barPos = t / 2.0;
        f.bar = (int) f.barPos;
        f.beatFraction = (float) inBeat;
        f.step = (int) (t * 8.0) % 32;
        f.cuts = cut;
        f.cutHash = cut * 7919;
        f.clip = clips ? cut % 2 : -1;
        f.previousClip = clips ? 1 - f.clip : -1;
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
        f.paper = f.stretch = f.tear = f.melt = 0.5f * f.earHitLevel[0];
        f.tearSeed = cut * 31;
        f.drive = 0.6f;
        for (int i = 0; i < Frame::kWavePoints; ++i)
            f.wave[i] = (float) std::sin (i * 0.2 + t * 9.0) * 0.6f;
    }

    float heard (int r) const noexcept override { return rows[(size_t) juce::jlimit (0, 316, r)].load(); }
    std::shared_ptr<const Media> media (int slot) const noexcept override
    {
        const std::lock_guard<std::mutex> hold (lock);
        return slot >= 0 && slot < (int) pool.size() ? pool[(size_t) slot] : nullptr;
    }
    int poolSize() const noexcept override
    {
        const std::lock_guard<std::mutex> hold (lock);
        return (int) pool.size();
    }
    juce::String poolWhy() const override { return {}; }
    const FilmHandOff* filmRecorder() const override { return film; }
    juce::String words() const override
    {
        const std::lock_guard<std::mutex> hold (lock);
        return phrase;
    }
    WordList rememberedWords() const override
    {
        const std::lock_guard<std::mutex> hold (lock);
        return remembered;
    }
    bool generatorCrossing (int& first, int& second, float& mix) const override
    {
        first = crossing[0].load();
        second = crossing[1].load();
        mix = 0.5f;
        return first >= 0;
    }

    void set (int r, float v) { rows[(size_t) r].store (v); }
    // Set before the view is made, cleared after it is gone.
    const FilmHandOff* film = nullptr;
    void setPool (std::vector<std::shared_ptr<const Media>> media)
    {
        const std::lock_guard<std::mutex> hold (lock);
        pool = std::move (media);
    }
    void setWords (const juce::String& text, const juce::StringArray& kept)
    {
        const std::lock_guard<std::mutex> hold (lock);
        phrase = text;
        remembered = std::make_shared<const juce::StringArray> (kept);
    }
    void cross (int a, int b)
    {
        crossing[0].store (a);
        crossing[1].store (b);
    }

private:
    std::array<std::atomic<float>, 317> rows;
    mutable std::mutex lock;
    std::vector<std::shared_ptr<const Media>> pool;
    juce::String phrase;
    WordList remembered = std::make_shared<const juce::StringArray>();
    std::array<std::atomic<int>, 2> crossing { { { -1 }, { -1 } } };
    double begun = 0.0;
};

// Frames of a small video whose pictures all differ, so that every frame shown is decoded.
std::shared_ptr<const Media> changingVideo (juce::Colour colour)
{
    std::vector<juce::Image> frames;
    for (int k = 0; k < 24; ++k)
        frames.push_back (markedPicture (320, 180, colour.withRotatedHue ((float) k / 24.0f), juce::Colours::white));
    return videoMedia (frames, 24.0);
}

class RenderAllocations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "no display";
        if (! oska::test::CountAllocations::available())
            GTEST_SKIP() << "the allocation counter is not available";

        // Every look on, MUTATE, DISTORT with the slit, DRIFT: the busiest chain.
        const std::pair<int, float> busy[] = {
            { rows::distort, 1.0f }, { rows::stretch, 0.4f }, { rows::slit, 0.6f }, { rows::melt, 0.3f }, { rows::tear, 0.4f },
            { rows::beam, 1.0f }, { rows::scan, 0.5f }, { rows::edges, 0.5f }, { rows::wave, 0.5f }, { rows::grid, 0.5f },
            { rows::afterglow, 1.0f }, { rows::glow, 0.6f }, { rows::burn, 0.5f }, { rows::flash, 0.6f },
            { rows::paperOn, 1.0f }, { rows::pattern, 1.0f }, { rows::paper, 0.5f }, { rows::flutter, 0.5f },
            { rows::color, 0.8f }, { rows::bloom, 0.5f }, { rows::paletteTurn, 1.0f },
            { rows::grain, 0.2f }, { rows::mutate, 1.0f }, { rows::drift, 0.8f },
            { rows::genDensity, 0.8f }, { rows::genMotion, 0.8f }, { rows::genDetail, 0.8f }, { rows::genGrow, 4.0f },
        };
        for (const auto& [r, v] : busy)
            source.set (r, v);

        source.film = &handOff;
        view = std::make_unique<TracedView> (source, true);
        window = std::make_unique<Window> (*view, 640, 360);
        ASSERT_TRUE (pumpUntil ([this] { return view->framesRendered() > 2; }, oska::testing::kPatienceMs)) << "the view does not render";
        ASSERT_TRUE (view->isReady()) << view->getBuildLog();
    }

    void TearDown() override
    {
        window = nullptr;
        view = nullptr;
        if (recorder.isRecording())
            recorder.stop ([] (bool, juce::File) {});
        recorder.waitForFilms (oska::testing::kPatienceMs);
        source.film = nullptr;
    }

    // Lets the scene settle (its slots, textures and programs' first draws), then traces it.
    void expectNoneOfOurs (const std::string& scene, int warmUp = 8, int traced = 8)
    {
        const int target = view->framesRendered() + warmUp;
        ASSERT_TRUE (pumpUntil ([&] { return view->framesRendered() >= target; }, 120000)) << scene;
        // The driver's allocations are told apart as they are made (its compiler allocates
        // by the hundred thousand when it turns a program into machine code on its first
        // draw with a new state, which timing alone decides on a busy machine), so the
        // stacks kept are those of the rest. Should even those overflow the trace, the
        // window is traced again until one is traced whole; any allocation of ours among
        // the stacks kept fails at once.
        auto tally = view->traceFrames (traced);
        const auto patience = juce::Time::getMillisecondCounterHiRes() + oska::testing::kPatienceMs;
        while (tally.untraced > 0 && tally.ours.empty() && juce::Time::getMillisecondCounterHiRes() < patience)
            tally = view->traceFrames (traced);
        ASSERT_GE (tally.frames, traced) << scene;
        EXPECT_EQ (tally.oursCount(), 0) << scene << ": our code allocated on the render thread in "
                                         << tally.frames << " frames:\n" << describe (tally.ours)
                                         << (tally.untraced > 0 ? "  and " + std::to_string (tally.untraced) + " untraced\n" : "");
        // What the driver allocates inside its entry points is not ours to remove; it is
        // measured, not asserted.
        std::string driver;
        for (const auto& [library, n] : tally.driver)
            driver += " " + juce::File (library).getFileName().toStdString() + " " + std::to_string (n);
        std::printf ("[ render thread ] %-34s driver %.1f a frame%s\n", scene.c_str(),
                     (double) tally.driverCount() / (double) tally.frames, driver.c_str());
        // OSKA_TRACE_DRIVER=1 also names our calls that the driver allocated in.
        if (std::getenv ("OSKA_TRACE_DRIVER") != nullptr)
            std::printf ("%s", describe (tally.driverSites).c_str());
    }

    Recorder recorder;
    FilmHandOff handOff { recorder };
    MovingSource source;
    std::unique_ptr<TracedView> view;
    std::unique_ptr<Window> window;
};
}

TEST_F (RenderAllocations, TheBusySceneOfTwoVideosAllocatesNothingOfOurs)
{
    source.setPool ({ changingVideo (juce::Colours::red), changingVideo (juce::Colours::blue) });
    expectNoneOfOurs ("two videos, MUTATE, slit, every look");

    // A picture beside a video.
    source.setPool ({ pictureMedia (markedPicture (640, 360, juce::Colours::green, juce::Colours::black)),
                      changingVideo (juce::Colours::yellow) });
    expectNoneOfOurs ("a picture and a video");

    // While a film records, each picture is read back and offered to it.
    juce::String error;
    ASSERT_TRUE (recorder.start (freshFolder ("render-allocations").getChildFile ("film.mp4"), 48000.0, error)) << error;
    expectNoneOfOurs ("a picture and a video, filmed");
    EXPECT_TRUE (recorder.isRecording()) << "the frames traced were filmed";
    recorder.stop ([] (bool, juce::File) {});
}

TEST_F (RenderAllocations, EveryGeneratorAndACrossingAllocateNothingOfOurs)
{
    source.set (rows::genSource, 0.0f);   // YOURS with an empty pool: the layer shows the generator
    for (int g = 0; g < 22; ++g)
    {
        source.set (rows::generator, (float) g);
        expectNoneOfOurs ("generator " + std::to_string (g), 8, 5);
    }

    source.set (rows::genCycle, 0.0f);
    source.cross (11, 12);
    source.set (rows::generator, 11.0f);
    expectNoneOfOurs ("crossing SUN and GLITCH");
    source.cross (9, 15);
    expectNoneOfOurs ("crossing STRANDS and a grown one");
    source.cross (-1, -1);
}

TEST_F (RenderAllocations, TheFourEffectsWithTheTrailAndTheTextGeneratorAllocateNothingOfOurs)
{
    source.setPool ({ changingVideo (juce::Colours::red), changingVideo (juce::Colours::blue) });
    const float types[4] = { 19.0f, 20.0f, 2.0f, 21.0f };   // LLUVIA, NIEBLA, SORT, ESTELA
    source.set (rows::efxOn, 1.0f);
    for (int i = 0; i < 4; ++i)
    {
        source.set (rows::fxType + i, types[i]);
        source.set (rows::fxAmount + i, 1.0f);
        source.set (rows::fxShape + i, 0.3f);
        source.set (rows::fxFollow + i, (float) i);
    }
    expectNoneOfOurs ("four effects with ESTELA");

    // DESCIFRE through both layers with a long phrase of the performer's and remembered words.
    juce::String phrase;
    for (int i = 0; i < 40; ++i)
        phrase << "LA NOCHE QUE VUELVE SIN NOMBRE BAJO LAS LUCES " << i << " / ";
    source.setWords (phrase + "\nOTRA LÍNEA MÁS CORTA\n", { "LUZ", "AGUA", "CIUDAD" });
    source.set (rows::genSource, 2.0f);   // BOTH
    source.set (rows::generator, 13.0f);
    source.set (rows::wordsMemory, 0.7f);
    for (float mood : { 8.0f, 2.0f, 9.0f })   // YOURS, a bank, FOLLOW
    {
        source.set (rows::wordsMood, mood);
        expectNoneOfOurs ("DESCIFRE, mood " + std::to_string ((int) mood) + ", with the effects");
    }
}
