// Milliseconds per frame of CATEDRAL's and MADRUGADA's full-frame passes at 1280 x 720 on the
// machine's OpenGL, over whole lives: the median, the 95th percentile and the worst frame.
// Needs a display; for the software renderer run it as
//   LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=8 xvfb-run -a grow_pass_timing [frames]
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
#include <vector>

namespace juce
{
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
    return 0;
}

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
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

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

Figures figuresOf (std::vector<double> ms)
{
    std::sort (ms.begin(), ms.end());
    if (ms.empty())
        return {};
    const auto at = [&] (double q) { return ms[(size_t) std::min ((double) ms.size() - 1.0, std::floor (q * (double) (ms.size() - 1) + 0.5))]; };
    return { at (0.5), at (0.95), ms.back() };
}

// One program over the quad into a 1280 x 720 frame buffer, timed frame by frame to the end
// of the drawing (glFinish), at ages spread over a whole life.
struct Timing
{
    juce::OpenGLContext& context;
    juce::OpenGLFrameBuffer target;
    GLuint quad = 0;

    explicit Timing (juce::OpenGLContext& c) : context (c)
    {
        target.initialise (context, kWidth, kHeight);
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

    template <typename SetUniforms>
    bool run (const char* name, const char* fragment, int frames, SetUniforms&& set)
    {
        juce::OpenGLShaderProgram program (context);
        if (! program.addVertexShader (vertexShader()) || ! program.addFragmentShader (fragment) || ! program.link())
        {
            std::printf ("%s: the program does not build: %s\n", name, program.getLastError().toRawUTF8());
            return false;
        }
        const auto id = program.getProgramID();
        const auto uniform = [id] (const char* n, float v)
        {
            const auto at = glGetUniformLocation (id, n);
            if (at >= 0)
                glUniform1f (at, v);
        };

        std::vector<double> all, cpu, quarters[4];
        for (int i = -3; i < frames; ++i) // three frames to warm up
        {
            const float age = (float) std::max (i, 0) / (float) std::max (frames - 1, 1);
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = processSeconds();
            target.makeCurrentRenderingTarget();
            glViewport (0, 0, kWidth, kHeight);
            glDisable (GL_BLEND);
            program.use();
            set (uniform, age, (float) i / 60.0f);
            glBindBuffer (GL_ARRAY_BUFFER, quad);
            const auto position = (GLuint) glGetAttribLocation (id, "position");
            glEnableVertexAttribArray (position);
            glVertexAttribPointer (position, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
            glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);
            glDisableVertexAttribArray (position);
            glBindBuffer (GL_ARRAY_BUFFER, 0);
            target.releaseAsRenderingTarget();
            glFinish();
            const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            const double cpuMs = (processSeconds() - cpuStart) * 1000.0;
            if (i >= 0)
            {
                all.push_back (ms);
                cpu.push_back (cpuMs);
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
        const double threads = std::max (1, juce::SystemStats::getEnvironmentVariable ("LP_NUM_THREADS", "1").getIntValue());
        std::printf ("\n%-28s CPU time of all threads over %d: median %7.2f ms  p95 %7.2f ms\n", "", (int) threads,
                     c.median / threads, c.p95 / threads);
        return true;
    }
};

struct Rig : juce::OpenGLRenderer
{
    juce::Component component;
    juce::OpenGLContext context;
    std::atomic<bool> created { false };

    Rig()
    {
        component.setOpaque (true);
        component.setBounds (20, 20, 160, 90);
        component.addToDesktop (0);
        component.setVisible (true);
        context.setRenderer (this);
        context.setComponentPaintingEnabled (false);
        context.setContinuousRepainting (false);
        context.attachTo (component);
        pumpUntil ([this] { return created.load(); }, 20000);
    }

    ~Rig() override
    {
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
    const int frames = argc > 1 ? std::max (8, std::atoi (argv[1])) : 240;
    juce::ScopedJuceInitialiser_GUI gui;
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        std::printf ("No display: run under X (xvfb-run -a).\n");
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
    rig.context.executeOnGLThread ([&] (juce::OpenGLContext& c)
    {
        std::printf ("%s, %s; LP_NUM_THREADS=%s\n", (const char*) glGetString (GL_RENDERER), (const char*) glGetString (GL_VERSION),
                     juce::SystemStats::getEnvironmentVariable ("LP_NUM_THREADS", "(unset)").toRawUTF8());
        Timing timing (c);
        for (float detail : { 0.5f, 1.0f })
        {
            const auto name = juce::String ("CATEDRAL  DETAIL ") + juce::String (detail, 1);
            ok = timing.run (name.toRawUTF8(), grow::catedralFragment(), frames, [detail] (auto&& set, float age, float clock)
            {
                const auto u = grow::catedralUniforms (age, clock, groove (clock), knobs (0.5f, 0.5f, detail), 0.0f);
                set ("folds", u.folds); set ("twist", u.twist); set ("push", u.push); set ("dist", u.dist);
                set ("yaw", u.yaw); set ("pitch", u.pitch); set ("fade", u.fade); set ("hats", u.hats); set ("time", u.time);
            }) && ok;
        }
        for (float density : { 0.5f, 1.0f })
        {
            const auto name = juce::String ("MADRUGADA DENSITY ") + juce::String (density, 1);
            ok = timing.run (name.toRawUTF8(), grow::madrugadaFragment(), frames, [density] (auto&& set, float age, float clock)
            {
                const auto d = groove (clock);
                const float lastHit = std::floor (clock / 0.5f) * 0.5f;
                const auto u = grow::madrugadaUniforms (age, clock, 123456u, d, knobs (density, 0.5f, 0.5f), lastHit, 0.9f);
                set ("age", u.age); set ("time", u.time); set ("seed", u.seed); set ("swell", u.swell);
                set ("snare", u.snare); set ("hats", u.hats); set ("level", u.level); set ("density", u.density);
                set ("detail", u.detail); set ("ringT", u.ringT); set ("ringHit", u.ringHit);
            }) && ok;
        }
        done = true;
    }, false);
    pumpUntil ([&] { return done.load(); }, 3600 * 1000);
    return ok ? 0 : 1;
}
