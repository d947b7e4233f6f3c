// The built-in self-checks as anyone runs them: the standalone application started with
// one variable, a home of its own, and nothing else.

#include "AppRig.h"

#include "common/PictureRig.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

using namespace apptest;

namespace
{
using Variables = std::vector<std::pair<juce::String, juce::String>>;

// Longer than the longest mode (the film: eight seconds and its finishing) on a loaded machine.
constexpr double kRunSeconds = kStartSeconds + kQuitSeconds;

juce::File checkHome (const juce::String& name)
{
    auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("checks-" + name);
    home.deleteRecursively();
    home.createDirectory();
    return home;
}

// The editor's settings, as a user who chose the skin and the help column left them.
void writeEditorSettings (const juce::File& home, int skin, bool helpOpen)
{
    const auto file = home.getChildFile (".config/Ombrel Works/OSKA GLIMMORA.settings");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"skin2\" val=\""
                          + juce::String (skin) + "\"/>\n  <VALUE name=\"help\" val=\"" + (helpOpen ? "1" : "0")
                          + "\"/>\n</PROPERTIES>\n");
}

// The lines the checks printed, without what the sound libraries say on the way.
juce::StringArray checkLines (const RunningApp& app)
{
    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines (app.output()))
        if (line.startsWith ("OSKA ") || line.startsWith ("  PASS  ") || line.startsWith ("  FAIL  ")
            || line.startsWith ("INIT CHECK "))
            lines.add (line);
    return lines;
}

// Starts the application with the variables and waits for it to end by itself. It must
// end cleanly, asserting nothing; one that hangs is killed and fails.
struct EndedRun
{
    EndedRun (const juce::File& home, const Variables& variables) : app (home, variables)
    {
        if (! app.started())
        {
            ADD_FAILURE() << "the application did not start";
            return;
        }
        ended = waitUntil ([this] { return ! app.isRunning(); }, kRunSeconds);
        EXPECT_TRUE (ended) << "still running after " << kRunSeconds << " s\n" << app.output();
        const int status = app.quit();
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "wait status " << status << "\n" << app.output();
        EXPECT_TRUE (app.assertions().isEmpty()) << app.output();
    }

    RunningApp app;
    bool ended = false;
};

// What ffprobe reads of a film: "codec width height" per stream and the duration.
juce::StringArray probe (const juce::File& film)
{
    juce::ChildProcess ffprobe;
    if (! ffprobe.start (juce::StringArray { "/usr/bin/ffprobe", "-v", "error", "-show_entries",
                                             "stream=codec_name,width,height:format=duration", "-of", "csv=p=0",
                                             film.getFullPathName() }))
        return {};
    const auto text = ffprobe.readAllProcessOutput();
    ffprobe.waitForProcessToFinish (60000);
    return juce::StringArray::fromLines (text.trim());
}

#define SKIP_WITHOUT_DISPLAY() \
    if (! haveDisplay()) \
        GTEST_SKIP() << "no display"
}

TEST (SelfCheckRun, LayoutCheckFindsNoProblem)
{
    SKIP_WITHOUT_DISPLAY();
    const auto home = checkHome ("layout");
    const auto report = home.getChildFile ("layout report.txt");
    EndedRun run (home, { { "GLIMMORA_LAYOUT_CHECK", report.getFullPathName() } });
    EXPECT_EQ (report.loadFileAsString(), "PASS  0 problems");
}

TEST (SelfCheckRun, InitPureClearsAllAndUndoBringsItBack)
{
    SKIP_WITHOUT_DISPLAY();
    const auto home = checkHome ("pure");
    const auto report = home.getChildFile ("pure.txt");
    EndedRun run (home, { { "GLIMMORA_INIT_PURE", report.getFullPathName() } });
    EXPECT_EQ (report.loadFileAsString(), "PASS  controls not default after INIT: 0  | shores/words/start cleared: yes"
                                          "  | not back after UNDO: 0  | shores/words/start back: yes");
}

TEST (SelfCheckRun, LockCheck)
{
    SKIP_WITHOUT_DISPLAY();
    EndedRun run (checkHome ("lock"), { { "GLIMMORA_LOCK_CHECK", "1" } });
    EXPECT_EQ (checkLines (run.app), juce::StringArray ("OSKA LOCK CHECK  knob back yes  step holds it yes  saved yes  undo yes"));
}

// Against the pad and a picture the test makes; a text file in its place still counts as
// an entry of the pool, so the check passes the same.
TEST (SelfCheckRun, InitCheckAgainstThePadAndThePool)
{
    SKIP_WITHOUT_DISPLAY();
    const auto home = checkHome ("init");
    const auto picture = home.getChildFile ("a picture.png");
    {
        juce::Image image (juce::Image::RGB, 64, 48, true);
        juce::Graphics (image).fillCheckerBoard (image.getBounds().toFloat(), 8.0f, 8.0f, juce::Colours::orange,
                                                 juce::Colours::navy);
        juce::FileOutputStream out (picture);
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out));
    }
    const auto text = home.getChildFile ("words.png");
    ASSERT_TRUE (text.replaceWithText ("no picture at all"));

    for (const auto& file : { picture, text })
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        EndedRun run (home, { { "GLIMMORA_INIT_CHECK", file.getFullPathName() } });
        const auto lines = checkLines (run.app);
        ASSERT_EQ (lines.size(), 8) << run.app.output();
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE (lines[i].startsWith ("  PASS  ")) << lines[i];
        EXPECT_EQ (lines[7], "INIT CHECK PASS");
    }
}

// A film of about six seconds through the recorder; where a folder stands at its path the
// film is refused with its reason and the run still ends by itself.
TEST (SelfCheckRun, RecCheckFilmsSixSeconds)
{
    SKIP_WITHOUT_DISPLAY();
    if (std::getenv ("OSKA_TEST_PULSE") == nullptr)
        GTEST_SKIP() << "no test sound server (OSKA_TEST_PULSE is unset)";
    const auto home = checkHome ("rec");
    {
        const auto film = home.getChildFile ("the film.mp4");
        EndedRun run (home, { { "GLIMMORA_REC_CHECK", film.getFullPathName() } });
        EXPECT_EQ (home.getChildFile ("the film.mp4.txt").loadFileAsString(), "ok  | window target lost: 0");
        const auto streams = probe (film);
        ASSERT_EQ (streams.size(), 3) << streams.joinIntoString ("\n");
        EXPECT_EQ (streams[0], "h264,1280,720");
        EXPECT_EQ (streams[1], "aac");
        // 180 ticks of 33 ms: about six seconds, more where a busy machine made ticks late.
        EXPECT_GE (streams[2].getDoubleValue(), 6.0 - 0.75);
        EXPECT_LE (streams[2].getDoubleValue(), 20.0);
    }
    {
        const auto folder = home.getChildFile ("a folder.mp4");
        ASSERT_TRUE (folder.createDirectory());
        EndedRun run (home, { { "GLIMMORA_REC_CHECK", folder.getFullPathName() } });
        EXPECT_TRUE (run.ended);
        EXPECT_EQ (home.getChildFile ("a folder.mp4.txt").loadFileAsString(), "start failed: CAN'T WRITE THE FILM");
    }
}

// The fit line whenever the editor moves on the screen; the window line belongs to the
// tick's switch of the window to the system's title bar.
TEST (SelfCheckRun, WindowCheckTellsWhereTheEditorStands)
{
    SKIP_WITHOUT_DISPLAY();
    const auto home = checkHome ("window");
    EndedRun run (home, { { "OSKA_WINDOW_CHECK", "1" }, { "GLIMMORA_LAYOUT_CHECK", home.getChildFile ("l.txt").getFullPathName() } });
    const auto lines = checkLines (run.app);
    ASSERT_FALSE (lines.isEmpty()) << run.app.output();
    EXPECT_TRUE (lines[0].startsWith ("OSKA FIT  window ")) << lines[0];
    EXPECT_TRUE (lines[0].endsWith ("  inside yes")) << lines[0];
    EXPECT_TRUE (lines[0].contains ("  editor ")) << lines[0];
    // The tick switches the window to the system's title bar once, and says so once.
    int windowLines = 0;
    for (const auto& line : lines)
        if (line.startsWith ("OSKA WINDOW  native yes"))
            ++windowLines;
    EXPECT_EQ (windowLines, 1) << lines.joinIntoString ("\n");
}

// Every mode at once, the files where none can be written: each runs by its own counter,
// the LOCK check ends the run on the first tick, and nothing is left behind or hangs.
TEST (SelfCheckRun, EveryModeAtOnceEndsWithTheFirst)
{
    SKIP_WITHOUT_DISPLAY();
    const auto home = checkHome ("all");
    const auto nowhere = home.getChildFile ("no such folder").getFullPathName() + "/";
    const auto longName = home.getFullPathName() + "/" + juce::String::repeatedString ("ñ", 5000) + ".txt";
    EndedRun run (home, { { "GLIMMORA_PAGE_SHOT", nowhere + "shot.png" },
                          { "GLIMMORA_LAYOUT_CHECK", longName },
                          { "GLIMMORA_INIT_PURE", home.getFullPathName() },
                          { "GLIMMORA_REC_CHECK", nowhere + "film.mp4" },
                          { "GLIMMORA_LOCK_CHECK", "yes" },
                          { "GLIMMORA_INIT_CHECK", nowhere + "picture.png" },
                          { "OSKA_WINDOW_CHECK", "1" } });
    const auto lines = checkLines (run.app);
    ASSERT_FALSE (lines.isEmpty()) << run.app.output();
    EXPECT_EQ (lines[lines.size() - 1], "OSKA LOCK CHECK  knob back yes  step holds it yes  saved yes  undo yes");
    EXPECT_FALSE (home.getChildFile ("no such folder").exists());
}

// A report that can't be written is lost without a word, and the run ends on its
// schedule; blanks and accents in a path are no bad input, nor is a folder not made yet.
TEST (SelfCheckRun, ABadPathLosesTheReportOnly)
{
    SKIP_WITHOUT_DISPLAY();
    const auto home = checkHome ("paths");
    struct Case
    {
        const char* variable;
        juce::String path;
        bool written;
    };
    const Case cases[] {
        { "GLIMMORA_LAYOUT_CHECK", home.getFullPathName() + "/informe del diseño ñ.txt", true },
        { "GLIMMORA_LAYOUT_CHECK", home.getFullPathName() + "/" + juce::String::repeatedString ("ñ", 5000), false },
        { "GLIMMORA_LAYOUT_CHECK", home.getFullPathName() + "/a new folder/layout.txt", true },
        { "GLIMMORA_INIT_PURE", home.getChildFile ("a folder").getFullPathName(), false },
    };
    ASSERT_TRUE (home.getChildFile ("a folder").createDirectory());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.variable) + " " + c.path.substring (0, 80));
        EndedRun run (home, { { c.variable, c.path } });
        EXPECT_TRUE (run.ended);
        EXPECT_EQ (juce::File (c.path).existsAsFile(), c.written);
        if (c.written)
        {
            EXPECT_EQ (juce::File (c.path).loadFileAsString(), "PASS  0 problems");
        }
    }
    EXPECT_TRUE (home.getChildFile ("a folder").isDirectory());
}

namespace
{
// PAGE SHOT of every page, and of page 3 with PAD on, in a skin: the page with the help
// column beside it, two seconds after the start; the application goes on until it is
// quit. A few of the 24 are held against references, all are kept for the eye.
void shootEveryPage (int skin)
{
    struct Case
    {
        const char* name;
        juce::StringArray arguments;
    };
    const Case cases[] {
        { "page0", { "--page", "0" } }, { "page1", { "--page", "1" } }, { "page2", { "--page", "2" } },
        { "page3", { "--page", "3" } }, { "page4", { "--page", "4" } }, { "page5", { "--page", "5" } },
        { "page6", { "--page", "6" } }, { "page3-pad", { "--set", "vaivenPad", "1", "--page", "3" } },
    };
    const juce::StringArray referenced { "pageshot-abisal-page0", "pageshot-oska-page3-pad", "pageshot-nocturno-page5" };

    for (const auto& c : cases)
    {
        const auto name = juce::String ("pageshot-") + looktest::kSkins[skin].name + "-" + c.name;
        SCOPED_TRACE (name.toStdString());
        const auto home = checkHome ("shot");
        writeEditorSettings (home, skin, true);
        const auto shot = home.getChildFile ("the page.png");
        RunningApp app (home, { { "GLIMMORA_PAGE_SHOT", shot.getFullPathName() } }, c.arguments);
        ASSERT_TRUE (app.started());
        ASSERT_TRUE (waitUntil ([&] { return shot.existsAsFile() || ! app.isRunning(); }, kRunSeconds)) << app.output();
        EXPECT_TRUE (app.isRunning()) << "PAGE SHOT never ends the run\n" << app.output();
        EXPECT_EQ (app.quit(), 0) << app.output();
        EXPECT_TRUE (app.assertions().isEmpty()) << app.output();

        const auto picture = juce::ImageFileFormat::loadFrom (shot);
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 1490, 900));
        looktest::keep (picture, name);
        if (referenced.contains (name))
        {
            EXPECT_TRUE (looktest::matchesReference (picture, name));
        }
    }
}

}

TEST (SelfCheckRun, PageShotInOska) { SKIP_WITHOUT_DISPLAY(); shootEveryPage (0); }
TEST (SelfCheckRun, PageShotInNocturno) { SKIP_WITHOUT_DISPLAY(); shootEveryPage (1); }
TEST (SelfCheckRun, PageShotInAbisal) { SKIP_WITHOUT_DISPLAY(); shootEveryPage (2); }

// With the help column closed the picture is the page alone.
TEST (SelfCheckRun, PageShotWithTheHelpColumnClosed)
{
    SKIP_WITHOUT_DISPLAY();
    const auto home = checkHome ("shot");
    writeEditorSettings (home, 2, false);
    const auto shot = home.getChildFile ("the page.png");
    RunningApp app (home, { { "GLIMMORA_PAGE_SHOT", shot.getFullPathName() } });
    ASSERT_TRUE (waitUntil ([&] { return shot.existsAsFile() || ! app.isRunning(); }, kRunSeconds)) << app.output();
    EXPECT_EQ (app.quit(), 0) << app.output();
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (shot).getBounds(), juce::Rectangle<int> (0, 0, 1240, 900));
}
