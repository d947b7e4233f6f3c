// The standalone application driven by a hand from outside (xdotool, through the X
// server's test extension), fed a pulsing sound, looked at in screenshots of its window:
// the tick shows the sound moving, a knob turned and taken back with ctrl+z is kept as it
// was, ESC closes the help column before it lets QUIETO go.

#include "AppRig.h"
#include "editor/EditorRig.h"

#include "glimmora/catalogue/Rows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
namespace rows = oska::glimmora::rows;
using namespace apptest;

// What a program printed, run with its arguments (no shell); empty when it fails to start
// or is still running after ten seconds.
juce::String run (const juce::StringArray& arguments)
{
    juce::ChildProcess child;
    if (! child.start (arguments, juce::ChildProcess::wantStdOut))
        return {};
    if (! child.waitForProcessToFinish (60000))
    {
        child.kill();
        return {};
    }
    return child.readAllProcessOutput();
}

bool hand (const juce::StringArray& arguments)
{
    juce::StringArray command ("xdotool");
    command.addArray (arguments);
    juce::ChildProcess child;
    return child.start (command, 0) && child.waitForProcessToFinish (60000) && child.getExitCode() == 0;
}

// The pixels of a rectangle of the screen.
struct Shot
{
    juce::Rectangle<int> area;
    std::vector<unsigned long> pixels;

    static Shot of (juce::Rectangle<int> area)
    {
        Shot shot { area, {} };
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return shot;
        if (auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                     (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap))
        {
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    shot.pixels.push_back (XGetPixel (image, x, y));
            XDestroyImage (image);
        }
        XCloseDisplay (display);
        return shot;
    }

    // How many pixels of a region (screen coordinates) differ between two shots.
    int differences (const Shot& other, juce::Rectangle<int> region) const
    {
        region = region.getIntersection (area);
        if (pixels.size() != other.pixels.size() || pixels.empty())
            return -1;
        int count = 0;
        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
            {
                const auto i = (size_t) ((y - area.getY()) * area.getWidth() + x - area.getX());
                count += pixels[i] != other.pixels[i] ? 1 : 0;
            }
        return count;
    }
};

// An X server of the test's own, so that no window of a test running beside this one lies
// under the hand or in the screenshots; DISPLAY names it while it runs.
struct OwnScreen
{
    OwnScreen()
    {
        previous = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        for (int n = 170; n < 200 && pid < 0; ++n)
        {
            if (juce::File ("/tmp/.X11-unix/X" + juce::String (n)).exists() || juce::File ("/tmp/.X" + juce::String (n) + "-lock").exists())
                continue;
            std::string number = ":" + std::to_string (n);
            std::vector<std::string> words { "Xvfb", number, "-screen", "0", "1920x1080x24", "-nolisten", "tcp" };
            std::vector<char*> argv;
            for (auto& w : words)
                argv.push_back (w.data());
            argv.push_back (nullptr);
            pid_t child = -1;
            if (posix_spawnp (&child, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
                return;
            for (int tries = 0; tries < 50 && ! juce::File ("/tmp/.X11-unix/X" + juce::String (n)).exists(); ++tries)
                juce::Thread::sleep (100);
            juce::Thread::sleep (200);
            if (::waitpid (child, nullptr, WNOHANG) == child)
                continue;   // it would not start on this number
            pid = child;
            setenv ("DISPLAY", number.c_str(), 1);
        }
    }
    ~OwnScreen()
    {
        if (pid < 0)
            return;
        ::kill (pid, SIGTERM);
        ::waitpid (pid, nullptr, 0);
        setenv ("DISPLAY", previous.toRawUTF8(), 1);
    }
    bool isRunning() const { return pid >= 0; }

    pid_t pid = -1;
    juce::String previous;
};

// The application's window on the screen, as its shell shows it.
struct AppWindow
{
    juce::String id;
    juce::Rectangle<int> bounds;

    static AppWindow find()
    {
        for (int tries = 0; tries < 100; ++tries)
        {
            const auto ids = juce::StringArray::fromLines (run ({ "xdotool", "search", "--onlyvisible", "--name", "^OSKA GLIMMORA$" }).trim());
            if (ids.size() == 1 && ids[0].isNotEmpty())
            {
                AppWindow window { ids[0], {} };
                juce::StringPairArray shape;
                for (const auto& line : juce::StringArray::fromLines (run ({ "xdotool", "getwindowgeometry", "--shell", window.id })))
                    shape.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
                window.bounds = { shape["X"].getIntValue(), shape["Y"].getIntValue(), shape["WIDTH"].getIntValue(),
                                  shape["HEIGHT"].getIntValue() };
                if (! window.bounds.isEmpty())
                    return window;
            }
            juce::Thread::sleep (100);
        }
        return {};
    }
};
}

// A pulsing sound fed to the application, a hand on its window: the meter, the EARS band and
// the wave strip move between screenshots half a second apart, a knob that an LFO moves
// shows its heard mark moving, a knob dragged and taken back by ctrl+z is saved as it was,
// and ESC closes the help column first, then lets QUIETO go.
TEST (StandaloneHand, TheTickFollowsTheSoundAndTheHandIsTakenBack)
{
    SKIP_WITHOUT_DISPLAY();
    if (run ({ "xdotool", "version" }).isEmpty())
        GTEST_SKIP() << "no xdotool";

    // Where the controls are: the page's fixed layout in an editor of this process.
    EditorRig layout;
    auto& editor = *layout.editor;
    editor.setSize (1490, 900);
    const auto& content = editor.getContent();
    const auto inEditor = [&] (const juce::Component& c) { return editor.getLocalArea (&c, c.getLocalBounds()); };
    const auto onPage = [&] (juce::Rectangle<int> r) { return editor.getLocalArea (&content, r); };
    juce::Slider* glow = nullptr;
    juce::Slider* stretch = nullptr;
    for (auto& [slider, row] : editor.getHeardSliders())
    {
        glow = row == rows::glow ? slider : glow;
        stretch = row == rows::stretch ? slider : stretch;
    }
    ASSERT_TRUE (glow != nullptr && stretch != nullptr);
    editor.showPage (OskaGlimmoraEditor::look, false);
    const auto glowArea = inEditor (*glow), stretchArea = inEditor (*stretch);
    const auto lookTab = inEditor (editor.getTab (OskaGlimmoraEditor::look));
    const auto meter = onPage (editor.getMeterArea()), wave = onPage (editor.getWaveArea());
    const auto earsBand = onPage (editor.getEarsArea().withHeight (52));
    juce::Rectangle<int> quieto;
    for (auto& [key, row] : editor.getHeardButtons())
        if (row == rows::quieto)
            quieto = inEditor (*key);
    ASSERT_FALSE (quieto.isEmpty());

    const OwnScreen screen;
    if (! screen.isRunning())
        GTEST_SKIP() << "no X server of the test's own would start";

    const auto home = juce::File::createTempFile ("glimmora-hand");
    ASSERT_TRUE (home.createDirectory());
    const auto feed = makeFeed();
    // The screen of the test's own is the DISPLAY the application inherits.
    RunningApp app (home, { { "GLIMMORA_FEED", feed.getFullPathName() } },
                    { "--page", "1", "--set", "lfo1On", "1", "--set", "lfo1Rate", "7", "--set", "lfo1Depth", "1" });
    ASSERT_TRUE (app.started());
    ASSERT_TRUE (app.waitUntilListening()) << app.output();

    const auto window = AppWindow::find();
    juce::Thread::sleep (1500);   // the sound starts and the window takes its title bar
    const auto settled = AppWindow::find();
    ASSERT_FALSE (settled.bounds.isEmpty()) << "no window";
    // The editor fills the window's width; the shell's notice, when it shows, stands above it.
    const double scale = settled.bounds.getWidth() / 1490.0;
    const auto origin = settled.bounds.getPosition().translated (0, settled.bounds.getHeight() - juce::roundToInt (900 * scale));
    const auto onScreen = [&] (juce::Rectangle<int> r) { return (r.toDouble() * scale).toNearestInt() + origin; };
    const auto centre = [&] (juce::Rectangle<int> r) { return onScreen (r).getCentre(); };
    const auto move = [&] (juce::Point<int> p) { return hand ({ "mousemove", juce::String (p.x), juce::String (p.y) }); };
    const auto parked = settled.bounds.getBottomLeft().translated (4, -4);

    // The tick shows the sound: the meter, the EARS band and the wave strip move.
    ASSERT_TRUE (move (parked));
    const auto a = Shot::of (settled.bounds);
    juce::Thread::sleep (500);
    const auto b = Shot::of (settled.bounds);
    EXPECT_GT (a.differences (b, onScreen (meter)), 0) << "the meter";
    EXPECT_GT (a.differences (b, onScreen (earsBand)), 0) << "the EARS band";
    EXPECT_GT (a.differences (b, onScreen (wave)), 0) << "the wave strip";

    // On LOOK the LFO (one cycle a bar, a quarter of it between the shots) moves STRETCH as
    // heard: its mark moves; GLOW, unmoved, stays.
    ASSERT_TRUE (move (centre (lookTab)) && hand ({ "click", "1" }) && move (parked));
    juce::Thread::sleep (300);
    const auto c = Shot::of (settled.bounds);
    juce::Thread::sleep (500);
    const auto d = Shot::of (settled.bounds);
    EXPECT_GT (c.differences (d, onScreen (stretchArea)), 0) << "the heard mark on STRETCH";
    EXPECT_EQ (c.differences (d, onScreen (glowArea)), 0) << "GLOW";

    // GLOW dragged up, then ctrl+z.
    const auto knob = centre (glowArea);
    ASSERT_TRUE (move (knob) && hand ({ "mousedown", "1" }));
    for (int up = 10; up <= 80; up += 10)
        ASSERT_TRUE (move (knob.translated (0, -up)));
    ASSERT_TRUE (hand ({ "mouseup", "1" }) && move (parked));
    juce::Thread::sleep (300);
    const auto turned = Shot::of (settled.bounds);
    const auto glowOnScreen = onScreen (glowArea);
    EXPECT_GT (d.differences (turned, glowOnScreen), 0) << "GLOW turned";
    ASSERT_TRUE (hand ({ "key", "ctrl+z" }));
    juce::Thread::sleep (2200);   // the knob's value bubble has gone by then
    // Back as it was, but for the odd pixel of a mark or a glow still settling.
    const auto back = Shot::of (settled.bounds);
    EXPECT_LT (d.differences (back, glowOnScreen) * 4, turned.differences (back, glowOnScreen)) << "GLOW back";

    // QUIETO on; ESC closes the help column (the window narrows) and leaves QUIETO on; the
    // next ESC lets it go. The key is told lit or not by which of the two it is nearer.
    const auto key = onScreen (quieto);
    ASSERT_TRUE (move (centre (quieto)) && hand ({ "click", "1" }) && move (parked));
    juce::Thread::sleep (300);
    const auto lit = Shot::of (settled.bounds);
    EXPECT_GT (back.differences (lit, key), 0) << "QUIETO lit";
    ASSERT_TRUE (hand ({ "key", "Escape" }));
    juce::Thread::sleep (500);
    const auto narrowed = AppWindow::find();
    EXPECT_LT (narrowed.bounds.getWidth(), settled.bounds.getWidth()) << "the help column closed";
    const auto afterOne = Shot::of (settled.bounds);
    EXPECT_LT (lit.differences (afterOne, key), back.differences (afterOne, key)) << "QUIETO still on";
    ASSERT_TRUE (hand ({ "key", "Escape" }));
    juce::Thread::sleep (400);
    const auto afterTwo = Shot::of (settled.bounds);
    EXPECT_LT (back.differences (afterTwo, key), lit.differences (afterTwo, key)) << "QUIETO let go";

    EXPECT_EQ (app.quit(), 0) << app.output();
    EXPECT_TRUE (app.assertions().isEmpty()) << app.output();

    const auto state = keptState (home);
    ASSERT_NE (state, nullptr);
    const auto valueOf = [&] (const char* id)
    {
        for (auto* param : state->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == id)
                return param->getDoubleAttribute ("value");
        return -1.0;
    };
    EXPECT_NEAR (valueOf ("glow"), 0.4, 1e-6) << "the turn taken back";
    EXPECT_NEAR (valueOf ("quieto"), 0.0, 1e-6) << "QUIETO let go";
    EXPECT_NEAR (valueOf ("lfo1On"), 1.0, 1e-6) << "the command line's values kept";
    (void) window;
    home.deleteRecursively();
    feed.deleteFile();
}
