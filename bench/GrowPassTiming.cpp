// Milliseconds per frame of CATEDRAL's and MADRUGADA's full-frame passes at 1280 x 720 on the
// machine's OpenGL, over whole lives: the median, the 95th percentile and the worst frame.
// Needs a display; for the software renderer run it as
//   LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=8 xvfb-run -a grow_pass_timing [frames]
// With --pictures folder it draws each pass at fixed ages instead: the first run keeps the
// pictures there, every later run compares its own with them pixel by pixel.
#include "glimmora/generators/CatedralShader.h"
#include "glimmora/generators/CatedralUniforms.h"
#include "glimmora/generators/MadrugadaShader.h"
#include "glimmora/generators/MadrugadaUniforms.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <X11/Xlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace juce
{
// Declared by hand so that pumpUntil can run the message queue one message at a time.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using namespace oska::glimmora;
using namespace juce::gl;

// The framework prepares Xlib for threads and quiet errors only inside an application; the
// render thread and the message thread both talk to the X server, so it is done here, first.
int ignoreError (Display*, XErrorEvent*)
{
    // Xlib ignores the returned value. Returning at all is what matters, since Xlib's default
    // handler ends the process on an error.
    return 0;
}

// Initialising this constant runs the calls before main, ahead of the window and the context.
// XInitThreads has to come before other Xlib calls to take effect.
const bool xPrepared = []
{
    XInitThreads();
    XSetErrorHandler (ignoreError);
    return true;
}();

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

const char* vertexShader()
{
    // Maps the corners from -1..1 to uv 0..1, so the fragment programs see (0, 0) at the bottom
    // left and (1, 1) at the top right.
    return R"(#version 120
attribute vec2 position;
varying vec2 uv;
void main()
{
    uv = position * 0.5 + 0.5;
    gl_Position = vec4 (position, 0.0, 1.0);
}
)";
}

// CPU seconds of the whole process: the renderer's threads included.
double processSeconds()
{
    // The difference of two readings can exceed the elapsed time, because threads that run side by
    // side add up.
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// Keeps the message thread working while it waits for another thread, and sleeps just when no
// message is pending. The condition is tested before the deadline, so one that comes true during
// the last sleep still counts; false means the time ran out.
bool pumpUntil (const std::function<bool()>& done, int milliseconds)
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

struct Figures
{
    double median = 0.0, p95 = 0.0, worst = 0.0;
};

// Sorts its own copy and gives zeros for an empty list.
Figures figuresOf (std::vector<double> ms)
{
    std::sort (ms.begin(), ms.end());
    if (ms.empty())
        return {};
    // Nearest rank: with 240 values the median is index 120 and the 95th percentile index 227.
    const auto at = [&] (double q) { return ms[(size_t) std::min ((double) ms.size() - 1.0, std::floor (q * (double) (ms.size() - 1) + 0.5))]; };
    return { at (0.5), at (0.95), ms.back() };
}

// One program over the quad into a 1280 x 720 frame buffer, timed frame by frame to the end
// of the drawing (glFinish), at ages spread over a whole life.
struct Timing
{
    // The constructor, the drawing and the destructor all make OpenGL calls, so a Timing has to
    // live where this context is active; main keeps it inside the job it hands to the render
    // thread.
    juce::OpenGLContext& context;
    juce::OpenGLFrameBuffer target;
    GLuint quad = 0;

    explicit Timing (juce::OpenGLContext& c) : context (c)
    {
        target.initialise (context, kWidth, kHeight);
        // Bottom left, bottom right, top left, top right: the order in which a triangle strip of
        // four vertices covers the whole frame with two triangles.
        static const float corners[8] = { -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
        glGenBuffers (1, &quad);
        glBindBuffer (GL_ARRAY_BUFFER, quad);
        glBufferData (GL_ARRAY_BUFFER, sizeof (corners), corners, GL_STATIC_DRAW);
        glBindBuffer (GL_ARRAY_BUFFER, 0);
    }

    ~Timing()
    {
        glDeleteBuffers (1, &quad);
        target.release();
    }

    static bool build (juce::OpenGLShaderProgram& program, const char* name, const char* fragment)
    {
        // The chain stops at the first step that fails, so the error printed below belongs to that
        // step.
        if (program.addVertexShader (vertexShader()) && program.addFragmentShader (fragment) && program.link())
            return true;
        std::printf ("%s: the program does not build: %s\n", name, program.getLastError().toRawUTF8());
        return false;
    }

    template <typename SetUniforms>
    void draw (juce::OpenGLShaderProgram& program, SetUniforms&& set, float age, float clock)
    {
        const auto id = program.getProgramID();
        const auto uniform = [id] (const char* n, float v)
        {
            // The location is -1 for a name the linked program does not use. Skipping it lets one
            // list of uniforms serve all variants of a pass.
            const auto at = glGetUniformLocation (id, n);
            if (at >= 0)
                glUniform1f (at, v);
        };
        target.makeCurrentRenderingTarget();
        glViewport (0, 0, kWidth, kHeight);
        // The target is not cleared between frames; with blending off the quad overwrites whatever
        // the last frame left.
        glDisable (GL_BLEND);
        // The program must be in use before set runs, since glUniform1f writes to the current
        // program.
        program.use();
        set (uniform, age, clock);
        glBindBuffer (GL_ARRAY_BUFFER, quad);
        // Looked up at each draw because the linker may give the attribute another location in
        // another program.
        const auto position = (GLuint) glGetAttribLocation (id, "position");
        glEnableVertexAttribArray (position);
        // With the quad's buffer bound, the null pointer means offset zero in that buffer, so the
        // binding above has to come first.
        glVertexAttribPointer (position, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray (position);
        glBindBuffer (GL_ARRAY_BUFFER, 0);
        target.releaseAsRenderingTarget();
    }

    // Copies the target's last drawn frame into an image in main memory, without its alpha;
    // pictures calls it right after draw.
    juce::Image read()
    {
        std::vector<juce::uint8> rgba ((size_t) (kWidth * kHeight * 4));
        target.makeCurrentRenderingTarget();
        // Rows are packed without padding, as the index arithmetic below expects.
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        target.releaseAsRenderingTarget();
        juce::Image image (juce::Image::RGB, kWidth, kHeight, false, juce::SoftwareImageType());
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < kHeight; ++y)
        {
            // OpenGL delivers the bottom row first and the image starts at the top, so y = 0 reads
            // row 719.
            const auto* row = rgba.data() + (size_t) ((kHeight - 1 - y) * kWidth * 4);
            for (int x = 0; x < kWidth; ++x)
                data.setPixelColour (x, y, juce::Colour (row[x * 4], row[x * 4 + 1], row[x * 4 + 2]));
        }
        return image;
    }

    // Draws the program at the given ages and clocks and either keeps the pictures in folder
    // (when they are not there yet) or compares them with the ones kept there: how many
    // pixels differ and by how many 8-bit steps at most, so that a faster program can be
    // shown to draw what the one before it drew.
    // The programs of one pass, one per variant, and which variant draws a frame.
    struct Pass
    {
        std::vector<std::unique_ptr<juce::OpenGLShaderProgram>> programs;
        std::function<int (float age, float clock)> choose;

        juce::OpenGLShaderProgram& at (float age, float clock)
        {
            // The clamp keeps an index outside the list on the nearest variant. It needs at least
            // one program, so make has to run first.
            return *programs[(size_t) std::clamp (choose (age, clock), 0, (int) programs.size() - 1)];
        }
    };

    // Builds the programs in the order of fragments, and that order gives the index that choose
    // must return. Stops at the first that does not build; what was built until then stays in the
    // pass.
    bool make (Pass& pass, const char* name, const std::vector<const char*>& fragments)
    {
        for (auto* fragment : fragments)
        {
            pass.programs.push_back (std::make_unique<juce::OpenGLShaderProgram> (context));
            if (! build (*pass.programs.back(), name, fragment))
                return false;
        }
        return true;
    }

    template <typename SetUniforms>
    bool pictures (const char* name, Pass& pass, const juce::File& folder, SetUniforms&& set)
    {
        // A picture that differs does not end the loop, so the report covers all 26 combinations
        // of clock and age; a file that cannot be written does.
        bool same = true;
        for (float clock : { 7.3f, 61.9f })
            for (float age : { 0.0f, 0.04f, 0.12f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.95f, 0.99f })
            {
                draw (pass.at (age, clock), set, age, clock);
                const auto picture = read();
                // The name holds the pass, the clock and the age, for example
                // CATEDRAL--DETAIL-0.5-7.3-0.04.png, and is what ties a later run to the picture
                // kept here.
                const auto file = folder.getChildFile (juce::String (name).replaceCharacter (' ', '-') + "-" + juce::String (clock, 1)
                                                       + "-" + juce::String (age, 2) + ".png");
                // Decided picture by picture: deleting one file makes the next run keep a new one
                // for that age and compare the rest.
                if (! file.existsAsFile())
                {
                    juce::FileOutputStream stream (file);
                    juce::PNGImageFormat png;
                    if (! stream.openedOk() || ! png.writeImageToStream (picture, stream))
                        return false;
                    continue;
                }
                const auto kept = juce::ImageFileFormat::loadFrom (file);
                int differ = 0, most = 0, overOne = 0;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x)
                    {
                        const auto a = picture.getPixelAt (x, y), b = kept.getPixelAt (x, y);
                        // The largest difference among the three channels: (10, 20, 30) against
                        // (10, 21, 28) gives 2.
                        const int step = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                                     std::abs (a.getBlue() - b.getBlue()) });
                        differ += step > 0;
                        overOne += step > 1;
                        most = std::max (most, step);
                    }
                // A difference of one 8-bit step is reported but accepted; a single pixel further
                // off makes the result false.
                same = same && overOne == 0;
                std::printf ("%-28s clock %5.1f age %4.2f: %7d pixels differ, %6d by more than one step, at most %3d\n", name,
                             (double) clock, (double) age, differ, overOne, most);
            }
        return same;
    }

    template <typename SetUniforms>
    bool run (const char* name, Pass& pass, int frames, SetUniforms&& set)
    {
        std::vector<double> all, cpu, quarters[4];
        // The warm-up frames have negative i: they are drawn at age 0 and left out of all the
        // lists.
        for (int i = -3; i < frames; ++i) // three frames to warm up
        {
            // Dividing by frames - 1 makes the last frame land exactly on age 1; the inner max
            // avoids a division by zero for a single frame.
            const float age = (float) std::max (i, 0) / (float) std::max (frames - 1, 1);
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = processSeconds();
            const float clock = (float) i / 60.0f;
            draw (pass.at (age, clock), set, age, clock);
            // OpenGL may return before the drawing is done. Without this wait the clocks would
            // measure little more than handing over the commands.
            glFinish();
            const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            const double cpuMs = (processSeconds() - cpuStart) * 1000.0;
            if (i >= 0)
            {
                all.push_back (ms);
                cpu.push_back (cpuMs);
                // Age 1 gives 4, which the min puts into the last quarter. Of 240 frames, frame 60
                // has age 0.251 and is the first of the second quarter.
                quarters[std::min (3, (int) (age * 4.0f))].push_back (ms);
            }
        }
        const auto f = figuresOf (all);
        std::printf ("%-28s median %7.2f ms  p95 %7.2f ms  worst %7.2f ms  (%d frames)", name, f.median, f.p95, f.worst, frames);
        std::printf ("   by quarter of the life, median:");
        for (auto& q : quarters)
            std::printf (" %6.2f", figuresOf (q).median);
        // On a busy machine the renderer's threads wait for cores; their CPU time shared out
        // over LP_NUM_THREADS is about what the frame takes when they need not wait.
        const auto c = figuresOf (cpu);
        // Text that is not a number reads as 0, and the max turns that into 1 before the division.
        // 80 ms of CPU time over 8 threads is reported as 10 ms.
        const double threads = std::max (1, juce::SystemStats::getEnvironmentVariable ("LP_NUM_THREADS", "1").getIntValue());
        std::printf ("\n%-28s CPU time of all threads over %d: median %7.2f ms  p95 %7.2f ms\n", "", (int) threads,
                     c.median / threads, c.p95 / threads);
        return true;
    }
};

// Provides the OpenGL context through a small window. The passes draw into Timing's frame buffer,
// so the window's size has no bearing on the figures and renderOpenGL stays empty.
struct Rig : juce::OpenGLRenderer
{
    juce::Component component;
    juce::OpenGLContext context;
    // Set on the render thread and read on the message thread, hence atomic.
    std::atomic<bool> created { false };

    Rig()
    {
        component.setOpaque (true);
        component.setBounds (20, 20, 160, 90);
        component.addToDesktop (0);
        component.setVisible (true);
        // The renderer is set before attaching, so that the callback for the new context reaches
        // this object. Component painting and continuous repainting are off to keep the context's
        // own frames out of the measurements.
        context.setRenderer (this);
        context.setComponentPaintingEnabled (false);
        context.setContinuousRepainting (false);
        context.attachTo (component);
        // Waits up to 20 s and does not report a failure itself; main reads created afterwards.
        pumpUntil ([this] { return created.load(); }, 20000);
    }

    ~Rig() override
    {
        // The context lets go of the component while its window still exists.
        context.detach();
        component.removeFromDesktop();
    }

    void newOpenGLContextCreated() override { created.store (true); }
    void renderOpenGL() override {}
    void openGLContextClosing() override {}
};

grow::Knobs knobs (float density, float motion, float detail)
{
    grow::Knobs k;
    k.density = density;
    k.motion = motion;
    k.detail = detail;
    return k;
}

// The drive of a steady groove: a kick every half second, hats between.
Drive groove (float clock)
{
    Drive d;
    // The position within the half second, from 0 to 1. At clock 0.75 it is 0.5, so the hit is
    // exp(-4), about 0.018, and the snare is the same because the clock is in the second half of
    // its second.
    const float beat = std::fmod (clock, 0.5f) / 0.5f;
    d.hit = std::exp (-8.0f * beat);
    d.swell = 0.3f;
    d.snare = std::fmod (clock, 1.0f) > 0.5f ? std::exp (-8.0f * (beat)) : 0.0f;
    d.hats = 0.5f + 0.5f * std::sin (40.0f * clock);
    d.level = 0.6f;
    return d;
}
} // namespace

int main (int argc, char** argv)
{
    int frames = 240;
    juce::File folder;
    juce::String only;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        // An option given last, without its value, falls through to the usage text and exit code
        // 2. A relative folder is taken from the working directory, and a frame count below 8 is
        // raised to 8.
        if (arg == "--pictures" && i + 1 < argc)
            folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (arg == "--only" && i + 1 < argc)
            only = juce::String (argv[++i]).toUpperCase();
        else if (arg.containsOnly ("0123456789"))
            frames = std::max (8, arg.getIntValue());
        else
        {
            std::printf ("usage: grow_pass_timing [frames] [--pictures folder] [--only CATEDRAL|MADRUGADA]\n");
            return 2;
        }
    }
    // Must exist before the rig creates a component. Declared first, it is also destroyed after
    // the rig.
    juce::ScopedJuceInitialiser_GUI gui;
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        std::printf ("No display: run under X (xvfb-run -a).\n");
        return 1;
    }
    if (folder != juce::File() && ! folder.createDirectory())
    {
        std::printf ("Cannot make the folder %s.\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }
    Rig rig;
    if (! rig.created.load())
    {
        std::printf ("No OpenGL context.\n");
        return 1;
    }

    std::atomic<bool> done { false };
    std::atomic<bool> ok { true };
    // The false at the end of this call makes it return at once: the job runs on the render thread
    // while main goes on pumping messages below. Both flags are atomic because the job writes them
    // and main reads them.
    rig.context.executeOnGLThread ([&] (juce::OpenGLContext& c)
    {
        std::printf ("%s, %s; LP_NUM_THREADS=%s\n", (const char*) glGetString (GL_RENDERER), (const char*) glGetString (GL_VERSION),
                     juce::SystemStats::getEnvironmentVariable ("LP_NUM_THREADS", "(unset)").toRawUTF8());
        Timing timing (c);
        const auto measure = [&] (const juce::String& name, const std::vector<const char*>& fragments, auto&& choose, auto&& set)
        {
            // A pass left out by --only counts as a success. The match is on the start of the
            // name, so "cat" is enough for CATEDRAL.
            if (only.isNotEmpty() && ! name.startsWith (only))
                return true;
            Timing::Pass pass;
            pass.choose = choose;
            if (! timing.make (pass, name.toRawUTF8(), fragments))
                return false;
            return folder != juce::File() ? timing.pictures (name.toRawUTF8(), pass, folder, set)
                                          : timing.run (name.toRawUTF8(), pass, frames, set);
        };
        std::vector<const char*> catedralPrograms;
        // Variant n goes to index n, the index at which Pass::at looks up the result of
        // catedralFoldCount.
        for (int n = 0; n < grow::kCatedralVariants; ++n)
            catedralPrograms.push_back (grow::catedralFragment (n));
        for (float detail : { 0.5f, 1.0f })
        {
            const auto name = juce::String ("CATEDRAL  DETAIL ") + juce::String (detail, 1);
            // Both the choice of variant and the setter below call this with the same age and
            // clock, so the program drawn matches the folds value it receives.
            const auto uniforms = [detail] (float age, float clock)
            {
                return grow::catedralUniforms (age, clock, groove (clock), knobs (0.5f, 0.5f, detail), 0.0f);
            };
            // measure stands to the left of && so that it runs even when an earlier pass has
            // failed; the failure is still carried along in ok.
            ok = measure (name, catedralPrograms,
                          [uniforms] (float age, float clock) { return grow::catedralFoldCount (uniforms (age, clock).folds); },
                          [uniforms] (auto&& set, float age, float clock)
            {
                const auto u = uniforms (age, clock);
                set ("folds", u.folds); set ("twist", u.twist); set ("push", u.push); set ("dist", u.dist);
                set ("yaw", u.yaw); set ("pitch", u.pitch); set ("fade", u.fade); set ("hats", u.hats); set ("time", u.time);
            }) && ok;
        }
        for (float density : { 0.5f, 1.0f })
        {
            const auto name = juce::String ("MADRUGADA DENSITY ") + juce::String (density, 1);
            // The order matters: index 1 is the program built with true, chosen at the ages where
            // madrugadaRains holds.
            ok = measure (name, { grow::madrugadaFragment (false), grow::madrugadaFragment (true) },
                          [] (float age, float) { return grow::madrugadaRains (age) ? 1 : 0; },
                          [density] (auto&& set, float age, float clock)
            {
                const auto d = groove (clock);
                // The start of the current half second, where groove places its kick: clock 7.3
                // gives 7.0.
                const float lastHit = std::floor (clock / 0.5f) * 0.5f;
                // The seed is a constant, so that pictures from different runs can be compared.
                const auto u = grow::madrugadaUniforms (age, clock, 123456u, d, knobs (density, 0.5f, 0.5f), lastHit, 0.9f);
                set ("age", u.age); set ("time", u.time); set ("seed", u.seed); set ("swell", u.swell);
                set ("snare", u.snare); set ("hats", u.hats); set ("level", u.level); set ("density", u.density);
                set ("detail", u.detail); set ("ringT", u.ringT); set ("ringHit", u.ringHit);
            }) && ok;
        }
        done = true;
    }, false);
    // Waits up to an hour, since the software renderer can be slow over many frames.
    pumpUntil ([&] { return done.load(); }, 3600 * 1000);
    return ok ? 0 : 1;
}
